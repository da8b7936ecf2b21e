/*
 * Registers a maker with each of the four view factories: the main report window, the parameter
 * dialog, the summary view and the detailed view. Each maker creates the window and a new
 * interactor. It binds the interactor to the presenter and that window through install, passes
 * ownership of the interactor to the window, and returns the window as the factory's interface
 * type.
 */
#include "quenbar/view/quenbar_views.h"

#include "quenbar/interactor/detayli_interactor.h"
#include "quenbar/interactor/ozet_interactor.h"
#include "quenbar/interactor/parametre_interactor.h"
#include "quenbar/interactor/quenbar_interactor.h"
#include "quenbar/view/detayli_view.h"
#include "quenbar/view/ozet_view.h"
#include "quenbar/view/parametre_view.h"
#include "quenbar/view/quenbar_view.h"

namespace zozere {

// Each maker builds the window and its interactor, bound to the presenter; the
// window owns the interactor.
void installQuenbarViews()
{
    QuenbarViewFactory::install([](QuenbarPresenter& p, const std::string& programIsmi) -> IQuenbarView* {
        auto* v = new QuenbarView(programIsmi);
        auto i = std::make_unique<QuenbarInteractor>();
        // install runs while `i` still holds the interactor; after the move on the next line `i`
        // is empty.
        i->install(p, *v);
        v->setInteractor(std::move(i));
        return v;
    });
    ParametreViewFactory::install([](ParametrePresenter& p, wxWindow* parent, const std::vector<Parametre>& params,
                                     const KomboFiltre& filtre) -> IParametreView* {
        // The parameter list and the combo filter come straight from the factory's call.
        auto* v = new ParametreView(parent, params, filtre);
        auto i = std::make_unique<ParametreInteractor>();
        i->install(p, *v);
        v->setInteractor(std::move(i));
        return v;
    });
    OzetViewFactory::install([](OzetPresenter& p, wxWindow* parent) -> IOzetView* {
        auto* v = new OzetView(parent);
        auto i = std::make_unique<OzetInteractor>();
        i->install(p, *v);
        v->setInteractor(std::move(i));
        return v;
    });
    DetayliViewFactory::install([](DetayliPresenter& p, wxWindow* parent) -> IDetayliView* {
        auto* v = new DetayliView(parent);
        auto i = std::make_unique<DetayliInteractor>();
        i->install(p, *v);
        v->setInteractor(std::move(i));
        return v;
    });
}

}  // namespace zozere
