/*
 * Wires the report program's main window to its presenter: the close box and menu items on the
 * window, and the report buttons of the general, quick and expert pages, each to one presenter
 * method. The quick page also gets a handler with no id that asks the view which quick report was
 * clicked.
 */
#include "quenbar/interactor/quenbar_interactor.h"

#include "interactor/interactor.h"
#include "quenbar/presenter/quenbar_presenter.h"
#include "quenbar/view/quenbar_view.h"
#include "quenbar/wdr/quenbar_wdr.h"

namespace zozere {

using namespace quenbar_wdr;

void QuenbarInteractor::install(QuenbarPresenter& presenter, QuenbarView& view)
{
    presenter_ = &presenter;
    QuenbarPresenter* p = presenter_;
    // Binds one button id on a page to a presenter member function; p and op are copied into the
    // handler, so only the handler outlives this call.
    auto button = [&](wxWindow* page, int id, void (QuenbarPresenter::*op)()) {
        interactor::bindGuarded(*page, wxEVT_BUTTON, &view, [p, op](wxCommandEvent&) { (p->*op)(); }, id);
    };
    interactor::bindGuarded(view, wxEVT_CLOSE_WINDOW, &view, [p](wxCloseEvent&) { p->close(); });
    button(view.genelPage(), ID_GENEL_BITMIS, &QuenbarPresenter::genelBitmisRaporuVer);
    button(view.genelPage(), ID_GENEL_BEKLEYEN, &QuenbarPresenter::genelBekleyenRaporuVer);
    button(view.cabukPage(), ID_CABUK_BITMIS, &QuenbarPresenter::cabukBitmisRaporuVer);
    button(view.cabukPage(), ID_CABUK_PLAKA, &QuenbarPresenter::cabukPlakaRaporuVer);
    button(view.cabukPage(), ID_CABUK_OPERATOR, &QuenbarPresenter::cabukOperatorRaporuVer);
    QuenbarView* v = &view;
    // Bound with no id, so any button event from the quick page reaches it.
    interactor::bindGuarded(*view.cabukPage(), wxEVT_BUTTON, &view, [p, v](wxCommandEvent& e) {
        const int i = v->cabukRaporIndex(e.GetEventObject());
        // A negative index marks a button that is not a quick report; Skip passes the event on.
        if (i >= 0)
            p->cabukRaporVer(i);
        else
            e.Skip();
    });
    button(view.uzmanPage(), ID_UZMAN_RAPOR, &QuenbarPresenter::uzmanRaporuVer);
    button(view.uzmanPage(), ID_UZMAN_VARSAYILAN, &QuenbarPresenter::uzmanVarsayilanDegerlereDon);
    interactor::bindGuarded(view, wxEVT_MENU, &view, [p](wxCommandEvent&) { p->close(); }, ID_MENU_CIKIS);
    interactor::bindGuarded(view, wxEVT_MENU, &view, [p](wxCommandEvent&) { p->klavuzGoster(); }, ID_MENU_KLAVUZ);
    interactor::bindGuarded(view, wxEVT_MENU, &view, [p](wxCommandEvent&) { p->hakkindaGoster(); },
                            ID_MENU_HAKKINDA);
}

}  // namespace zozere
