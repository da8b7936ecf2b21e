// The main presenter's operations on the weighing panels: opening, replacing
// and closing them, and printing tickets.
#include "model/database.h"
#include "model/log.h"
#include "model/printer.h"
#include "model/secenekler.h"
#include "presenter/yazdir_presenter.h"
#include "vintesa/presenter/manueltarti_presenter.h"
#include "vintesa/presenter/sabitdaralitarti_presenter.h"
#include "vintesa/presenter/tarti1_presenter.h"
#include "vintesa/presenter/tarti2_presenter.h"
#include "vintesa/presenter/vintesa_presenter.h"

namespace zozere {
namespace {

template <typename P>
void panelAc(VintesaPresenter& p)
{
    if (p.showingMenu)
        return;
    std::shared_ptr<MenuPresenter> m = std::make_shared<P>(p);
    if (m->error()) {
        p.view().showError(*m->error());
        return;
    }
    p.view().setMenuDegisiyor(true);
    struct Coz {
        VintesaPresenter& p;
        ~Coz() { p.view().setMenuDegisiyor(false); }
    } coz{p};
    p.showingMenu = true;
    p.menu = m;
    m->butonlariGizle();
    m->start();
}

}  // namespace

void VintesaPresenter::showTarti1() { panelAc<Tarti1Presenter>(*this); }
void VintesaPresenter::showTarti2()
{
    if (!bekleyenler.empty()) {
        panelAc<Tarti2Presenter>(*this);
        return;
    }
    // The station holds no waiting weighing, but another station may have
    // stored some: the list is read off the GUI thread, behind the please-wait
    // dialog once the file keeps it waiting, before the panel is refused.
    if (showingMenu || bekleyenlerOkunuyor_)
        return;
    std::optional<std::vector<CiftTarti>> liste;
    bekleyenlerOkunuyor_ = true;
    try {
        liste = Tarti2Presenter::bekleyenleriOku(view());
    } catch (const std::exception& e) {
        bekleyenlerOkunuyor_ = false;
        util::logException(e, "Bekleyen tartılar okunamadı");
        view().showError(e.what());
        return;
    }
    bekleyenlerOkunuyor_ = false;
    // Cancel: nothing opens.
    if (!liste)
        return;
    // A weighing this station saved meanwhile is in its own list.
    if (bekleyenler.empty())
        bekleyenler = std::move(*liste);
    panelAc<Tarti2Presenter>(*this);
}
void VintesaPresenter::showSabitDaraliTarti() { panelAc<SabitDaraliTartiPresenter>(*this); }
void VintesaPresenter::showManuelTarti() { panelAc<ManuelTartiPresenter>(*this); }

void VintesaPresenter::closeTartiMenu()
{
    if (auto m = menu)
        m->close();
}

void VintesaPresenter::menuClosed()
{
    if (changingMenu) {
        changingMenu = false;
        return;
    }
    showingMenu = false;
    menu.reset();
    view().showAllMenus();
}

void VintesaPresenter::changeMenu(std::shared_ptr<MenuPresenter> yeniMenu)
{
    if (!showingMenu || !yeniMenu)
        return;
    changingMenu = true;
    // The old panel may be the caller: it stays alive until its handler returns.
    if (auto eski = menu)
        eski->close();
    changingMenu = false;
    menu = yeniMenu;
    view().setMenuDegisiyor(true);
    yeniMenu->start();
    view().setMenuDegisiyor(false);
}

void VintesaPresenter::fisYazdir(const CiftTarti& ciftTarti, bool tekrar)
{
    try {
        auto printer = YaziciSecenekleri::getInstance()->fisYazicisi();
        if (!printer)
            throw ZozereException(_("Printer Error"));
        printer->isReady();
        std::unique_ptr<PrintJob> job = printer->fis(ciftTarti, tekrar);
        if (!job)
            throw ZozereException(_("Printer Error"));
        YazdirPresenter yazdir(this, *job, _(YazdirPresenter::FIS_MESAJ));
        if (!yazdir.error().empty())
            throw ZozereException(yazdir.error());
    } catch (const std::exception& e) {
        util::logException(e, "Fiş yazdırılamadı");
        view().showError(e.what());
    }
}

void VintesaPresenter::tekrarFisYazdir()
{
    // A weighing cancelled since it was saved has no ticket to print again.
    if (!enSonTarti || enSonTarti->silinmis())
        return;
    CiftTarti c = *enSonTarti;
    fisYazdir(c, true);
}

}  // namespace zozere
