// Installs the makers of every view of the administration program.
#include "dalmora/interactor/dalmora_interactor.h"
#include "dalmora/interactor/dialog_interactors.h"
#include "dalmora/presenter/dalmora_presenter.h"
#include "dalmora/view/aktarma_view.h"
#include "dalmora/view/dalmora_view.h"
#include "dalmora/view/dialog_views.h"
#include "dalmora/view/kur_views.h"
#include "model/zozereapp.h"
#include "presenter/hakkinda_presenter.h"
#include "presenter/viewfactory.h"

namespace zozere {

namespace {

// A dialog view over the presenter's parent window, with its interactor bound.
template <class Interface, class View, class Interactor, class P, class... Args>
void dialogKur(Args... args)
{
    // Registers a maker for one dialog type. The extra constructor arguments are copied into the
    // lambda. Each call creates a View over the presenter's parent window and binds a fresh,
    // temporary Interactor to the presenter and the view. It then returns the raw view pointer to
    // the factory's caller.
    ViewFactory<Interface, P&>::install([args...](P& p) -> Interface* {
        auto* v = new View(p.parentWindow(), args...);
        Interactor().install(p, *v);
        return v;
    });
}

}  // namespace

// Registers one view maker per presenter type. It also calls the installers for the setup and
// data-transfer views, so a single call covers the whole program.
void installDalmoraViews()
{
    installKurViews();
    ViewFactory<IDalmoraView, DalmoraPresenter&>::install([](DalmoraPresenter& p) -> IDalmoraView* {
        // The main window is built with the application's program name and has no parent.
        auto* v = new DalmoraView(ZozereApp::getInstance().programIsmi());
        v->interactor().install(p, *v);
        return v;
    });
    // The admin login view also has no parent window, so this maker is written out instead of
    // going through dialogKur.
    ViewFactory<IYoneticiGirisView, YoneticiGirisPresenter&>::install(
        [](YoneticiGirisPresenter& p) -> IYoneticiGirisView* {
            auto* v = new YoneticiGirisView(ZozereApp::getInstance().programIsmi());
            YoneticiGirisInteractor().install(p, *v);
            return v;
        });
    dialogKur<IOperatorEkleView, OperatorEkleView, OkCancelInteractor<OperatorEklePresenter>, OperatorEklePresenter>();
    dialogKur<IOperatorDuzenleView, OperatorDuzenleView, OkCancelInteractor<OperatorDuzenlePresenter>,
              OperatorDuzenlePresenter>();
    dialogKur<ISifreDegistirView, SifreDegistirView, OkCancelInteractor<SifreDegistirPresenter>,
              SifreDegistirPresenter>();
    dialogKur<IKodDuzenleView, KodDuzenleView, KodDuzenleInteractor, KodDuzenlePresenter>();
    // Adding a code and renaming a code share KodEkleView; only the title passed to the view
    // differs.
    ViewFactory<IKodEkleView, KodEklePresenter&>::install([](KodEklePresenter& p) -> IKodEkleView* {
        auto* v = new KodEkleView(p.parentWindow(), _("Add Code"));
        OkCancelInteractor<KodEklePresenter>().install(p, *v);
        return v;
    });
    ViewFactory<IKodEkleView, KodAdDuzenlePresenter&>::install([](KodAdDuzenlePresenter& p) -> IKodEkleView* {
        auto* v = new KodEkleView(p.parentWindow(), _("Edit Code"));
        OkCancelInteractor<KodEklePresenter>().install(p, *v);
        return v;
    });
    dialogKur<ITartiDuzenleFisNoSorView, TartiDuzenleFisNoSorView, OkCancelInteractor<TartiDuzenleFisNoSorPresenter>,
              TartiDuzenleFisNoSorPresenter>();
    dialogKur<ITartiDuzenleView, TartiDuzenleView, OkCancelInteractor<TartiDuzenlePresenter>,
              TartiDuzenlePresenter>();
    dialogKur<IDegiskenEkleView, DegiskenEkleView, OkCancelInteractor<DegiskenEklePresenter>,
              DegiskenEklePresenter>();
    dialogKur<IDegiskenDuzenleView, DegiskenDuzenleView, OkCancelInteractor<DegiskenDuzenlePresenter>,
              DegiskenDuzenlePresenter>();
    dialogKur<ITartiKacirmaBilgiView, TartiKacirmaBilgiView, CloseInteractor<TartiKacirmaBilgiPresenter>,
              TartiKacirmaBilgiPresenter>();
    installAktarmaViews();
    // The about-box presenter is a local object, so it is destroyed when this lambda returns.
    DalmoraPresenter::setHakkindaGosterici([](Presenter& p) { HakkindaPresenter hakkinda(&p); });
}

}  // namespace zozere
