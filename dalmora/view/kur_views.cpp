// Makers of the setup wizard's and the indicator dialogs' windows.
#include "dalmora/view/kur_views.h"

#include "dalmora/presenter/indikatorbilgi_presenter.h"
#include "dalmora/presenter/indikatordegistir_presenter.h"
#include "dalmora/presenter/kur_presenter.h"
#include "dalmora/view/indikatorbilgi_view.h"
#include "dalmora/view/indikatordegistir_view.h"
#include "dalmora/view/kur_view.h"

namespace zozere {

void installKurViews()
{
    KurViewFactory::install(
        [](KurPresenter& p, const std::string& programIsmi) -> IKurView* { return new KurView(p, programIsmi); });
    IndikatorDegistirViewFactory::install([](IndikatorDegistirPresenter& p, wxWindow* parent) -> IIndikatorDegistirView* {
        return new IndikatorDegistirView(p, parent);
    });
    IndikatorBilgiViewFactory::install([](IndikatorBilgiPresenter& p, wxWindow* parent) -> IIndikatorBilgiView* {
        return new IndikatorBilgiView(p, parent);
    });
}

}  // namespace zozere
