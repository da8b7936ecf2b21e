/*
 * The main window: it builds the menu bar, the display panel and the weighing buttons, lays a
 * black overlay over the display for every indicator mode but working, and hosts one weighing
 * panel at a time in menuAlani_. Calls from any thread (readings, indicator states, errors) first
 * pass shadow copies under golgeMutex_, which drop repeats and unknown indices. They then post the
 * change to the GUI thread, which owns kayitlar_, menuIdleri_ and gosterilen_. An indicator must
 * be added with indikatorEkle before setIndikator or setGosterge can reach it. Errors wait on
 * timers while a modal loop runs.
 */
#include "vintesa/view/vintesa_view.h"

#include <algorithm>

#include <wx/dcscreen.h>
#include <wx/evtloop.h>

#include "model/log.h"
#include "presenter/hakkinda_presenter.h"
#include "presenter/uitrace.h"
#include "vintesa/view/menu_view.h"
#include "presenter/viewfactory.h"
#include "view/image/image.h"
#include "view/myanimationctrl.h"
#include "view/windowtrace.h"
#include "view/mystaticbitmap.h"
#include "vintesa/interactor/vintesa_interactor.h"
#include "vintesa/view/mybitmapbutton.h"
#include "vintesa/view/mysegment.h"
#include "vintesa/view/operatorgiris_view.h"
#include "vintesa/wdr/vintesa_wdr.h"

namespace zozere {

using namespace vintesa_wdr;

namespace {

// Mode names for the trace; a value outside the four cases gives an empty name.
const char* modAdi(IndikatorModu mod)
{
    switch (mod) {
    case IndikatorModu::calisiyor: return "calisiyor";
    case IndikatorModu::ariyor: return "ariyor";
    case IndikatorModu::bulunamadi: return "bulunamadi";
    case IndikatorModu::mesaj: return "mesaj";
    }
    return "";
}

void indikatorIzi(int i, const IndikatorGosterimi& k)
{
    uitrace::write("indicator", {{"index", i}, {"text", k.aciklama}, {"mode", modAdi(k.mod)}});
}

}  // namespace

// Registers the factories for the main window and the login dialog; each creates its view only
// when asked, after initApp.
void installVintesaViews()
{
    ViewFactory<IVintesaView, VintesaPresenter&>::install([](VintesaPresenter& p) -> IVintesaView* {
        view::initApp();
        return new VintesaView(&p);
    });
    ViewFactory<IOperatorGirisView, OperatorGirisPresenter&, std::string>::install(
        [](OperatorGirisPresenter& p, std::string programIsmi) -> IOperatorGirisView* {
            view::initApp();
            view::getLocale();
            return new OperatorGirisView(&p, programIsmi);
        });
    // panels: the weighing panels' views.
    installVintesaPanelViews();
}

// The style drops the resize border and the maximize box; the code sets the size itself from
// defaultClientSize_ and the open panel.
VintesaView::VintesaView(VintesaPresenter* presenter)
    : FrameView(nullptr, TITLE, wxDEFAULT_FRAME_STYLE & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX))
{
    SetIcon(image::catalog().at("zozereicon_16").getIcon());
    MainFunc(this, false, true);
    mainPanel_ = FindWindow(ID_MAIN_PANEL);

    wxMenuBar* bar = MenuBarFunc();
    if (wxMenuItem* item = bar->FindItem(ID_HAKKINDA))
        item->SetItemLabel(wxString::FromUTF8(HAKKINDA));
    SetMenuBar(bar);

    // Fills the main panel and returns in menuAlani_ the sizer that weighing panels are added to.
    MainPanelFunc(mainPanel_, false, true, &menuAlani_);
    gostergePanel_ = mainPanel_->FindWindow(ID_GOSTERGE_PANEL);
    indikatorButonu_ = static_cast<MyBitmapButton3*>(mainPanel_->FindWindow(ID_INDIKATOR));
    segment_ = static_cast<MySegment*>(mainPanel_->FindWindow(ID_SEGMENT));
    birim_ = static_cast<wxStaticText*>(mainPanel_->FindWindow(ID_BIRIM));
    // The order matters: tartiButonlari treats indices 0 to 3 as T1, T2, SD and M.
    for (int id : {ID_T1, ID_T2, ID_SD, ID_M})
        tartiButonlari_.push_back(mainPanel_->FindWindow(id));

    // A child of the display panel at its origin, hidden until an indicator leaves the working
    // mode; refreshIndikator stretches it over the whole panel.
    overlay_ = new wxPanel(gostergePanel_, ID_INDIKATOR_PANEL, wxPoint(0, 0), wxDefaultSize, wxCLIP_CHILDREN,
                           "overlay");
    overlay_->SetBackgroundColour(*wxBLACK);
    overlay_->SetForegroundColour(*wxWHITE);
    IndikatorPanelFunc(overlay_, false, true);
    animasyon_ = static_cast<MyAnimationCtrl*>(overlay_->FindWindow(ID_ANIMASYON));
    overlayText_ = static_cast<wxStaticText*>(overlay_->FindWindow(ID_INDIKATOR_TEXT));
    araButonu_ = static_cast<MyBitmapButton*>(overlay_->FindWindow(ID_INDIKATOR_ARA));
    overlay_->Hide();

    // The indicator list: indikatorEkle fills it and popupIndikatorMenu shows it.
    indikatorMenu_ = std::make_unique<wxMenu>();
    // The indicator list on screen, for tests that choose from it by keys.
    mainPanel_->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
        if (e.GetMenu() == indikatorMenu_.get())
            uitrace::write("menu", {{"name", "indicators"}, {"open", true}});
        e.Skip();
    });
    // A menu of the menu bar on screen, named by its title.
    Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& e) {
        if (wxMenuBar* bar = GetMenuBar())
            for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
                if (bar->GetMenu(i) == e.GetMenu())
                    uitrace::write("menu", {{"name", utf8(bar->GetMenuLabelText(i))}, {"open", true}});
        e.Skip();
    });
    // The window coming back after a dialog or message box: GTK gives the
    // focus to a control it remembers, a button of the main panel when no
    // weighing panel is open. The main panel itself takes it back.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& e) {
        e.Skip();
        // Acts only when no weighing panel is open and the main panel lacks the focus.
        if (e.GetActive() && !menuView_ && wxWindow::FindFocus() != mainPanel_)
            anaPaneliOdakla();
    });
    // indikatorSecimId_ tags the menu event that indikatorSecildi sends; escapeId_ gives Escape an
    // accelerator entry of its own.
    indikatorSecimId_ = wxWindow::NewControlId();
    escapeId_ = wxWindow::NewControlId();

    // Each key sends its id as a menu command, the same way as the button or menu item with that
    // id.
    const std::pair<int, int> tuslar[] = {{WXK_F1, ID_T1},         {WXK_F2, ID_T2},       {WXK_F3, ID_SD},
                                          {WXK_F4, ID_M},          {WXK_F5, ID_SIFIRLA},  {WXK_F6, ID_DARA_AL},
                                          {WXK_F7, ID_DARA_SIL},   {WXK_F8, ID_INDIKATOR_SEC},
                                          {WXK_ESCAPE, escapeId_}};
    std::vector<wxAcceleratorEntry> girisler;
    for (const auto& [tus, id] : tuslar)
        girisler.emplace_back(wxACCEL_NORMAL, tus, id);
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(girisler.size()), girisler.data()));

    // Size hints are set from the inner panel outwards before any size is read, so defaultSize_
    // and defaultClientSize_ describe the window with no weighing panel.
    mainPanel_->GetSizer()->SetSizeHints(mainPanel_);
    GetSizer()->SetSizeHints(this);
    Layout();
    defaultSize_ = GetSize();
    // The panel area is sized by the client area: where GTK draws the title bar
    // and its shadow inside the window (Wayland), the outer size counts them
    // only once the window is on screen.
    defaultClientSize_ = GetClientSize();
    anaPaneliOdakla();

    olumculZamanlayici_.is = [this] { olumculGoster(olumculMesaj_); };
    uyariZamanlayici_.is = [this] { uyariGoster(uyariMesaji_); };
    // gosterge_ starts as what the segment shows, so gostergeUygula skips a first reading equal to
    // it.
    gosterge_.agirlik = segment_->value();
    // Without a presenter no interactor is installed.
    if (presenter) {
        interactor_ = std::make_unique<VintesaInteractor>();
        interactor_->install(*presenter, *this);
    }
    escapeHook_ = std::make_unique<EscapeHook>(this, [this](wxKeyEvent&) {
        if (onEscapeFunc)
            onEscapeFunc();
    });
}

// The hook is removed first and both timers are stopped, so their callbacks no longer fire on a
// window being destroyed.
VintesaView::~VintesaView()
{
    escapeHook_.reset();
    olumculZamanlayici_.Stop();
    uyariZamanlayici_.Stop();
}

// ---------------------------------------------------------------- any thread

void VintesaView::setGosterge(int indikator, const Gosterge& gosterge)
{
    {
        // a steady reading is not posted again and again
        std::lock_guard l(golgeMutex_);
        // The shadows grow only in indikatorEkle, so an index not yet added is dropped.
        if (indikator < 0 || indikator >= static_cast<int>(gostergeGolge_.size()))
            return;
        if (gostergeGolge_[indikator] == gosterge)
            return;
        gostergeGolge_[indikator] = gosterge;
    }
    // The call is posted with its own copy of the reading and applies it only if this indicator is
    // still the shown one when the call runs.
    poster()([this, indikator, gosterge] {
        if (indikator == gosterilen_)
            gostergeUygula(gosterge);
    });
}

// Runs on the GUI thread. Each part changes the window only where it differs: the label only for a
// new unit, and a mark only when its shown state is not the one wanted.
void VintesaView::gostergeUygula(const Gosterge& g)
{
    if (g == gosterge_)
        return;
    gosterge_ = g;
    segment_->setValue(g.agirlik);
    segment_->setTakim(g.yesil ? MySegment::YESIL : MySegment::KIRMIZI);
    if (utf8(birim_->GetLabel()) != g.birim)
        birim_->SetLabel(wxs(g.birim));
    const std::pair<int, bool> isaretler[] = {
        {ID_NET, g.net}, {ID_SIFIR, g.zero}, {ID_DURGUNLUK, g.stability}, {ID_TEST_MODU, g.testModu}};
    for (const auto& [id, acik] : isaretler)
        if (wxWindow* w = gostergePanel_->FindWindow(id); w && w->IsShown() != acik)
            w->Show(acik);
    uitrace::write("display", {{"value", g.agirlik},
                               {"colour", g.yesil ? "green" : "red"},
                               {"unit", g.birim},
                               {"net", g.net},
                               {"zero", g.zero},
                               {"stable", g.stability},
                               {"test", g.testModu}});
}

// The shadow compares only the short text and the mode, so a change in uzunAciklama alone is not
// posted.
void VintesaView::setIndikator(int i, const std::string& aciklama, IndikatorModu mod,
                               const std::string& uzunAciklama)
{
    {
        std::lock_guard l(golgeMutex_);
        if (i < 0 || i >= static_cast<int>(golge_.size()))
            return;
        if (golge_[i].first == aciklama && golge_[i].second == mod)
            return;
        golge_[i] = {aciklama, mod};
    }
    poster()([this, i, kayit = IndikatorGosterimi{aciklama, mod, uzunAciklama}] {
        // kayitlar_ is checked again here, on the GUI thread that owns it.
        if (i >= static_cast<int>(kayitlar_.size()))
            return;
        kayitlar_[i] = kayit;
        if (wxMenuItem* item = indikatorMenu_->FindItem(menuIdleri_[i]))
            item->SetItemLabel(wxs(kayit.aciklama));
        // Redrawn only when this indicator is the shown one.
        if (i == gosterilen_)
            refreshIndikator();
        indikatorIzi(i, kayit);
    });
}

void VintesaView::closeWithError(const std::string& mesaj)
{
    poster()([this, mesaj] { olumculGoster(mesaj); });
}

bool VintesaView::modalVar() const
{
    // A modal dialog (a print job's included) runs a loop of its own.
    wxEventLoopBase* etkin = wxEventLoopBase::GetActive();
    // Any active loop other than the main one means a modal dialog is running.
    return etkin && !etkin->IsMain();
}

void VintesaView::olumculGoster(const std::string& mesaj)
{
    // Only the first fatal error is shown; later ones are dropped.
    if (olumculGosteriliyor_)
        return;
    // A modal dialog or a print job first ends; then the error takes effect.
    if (modalVar()) {
        // While waiting, a newer message replaces the older one; the timer retries every 100 ms
        // through olumculZamanlayici_.is.
        olumculMesaj_ = mesaj;
        if (!olumculZamanlayici_.IsRunning())
            olumculZamanlayici_.Start(100);
        return;
    }
    olumculZamanlayici_.Stop();
    olumculGosteriliyor_ = true;
    showError(mesaj);
    // A forced close: a close handler cannot veto it.
    Close(true);
}

void VintesaView::showErrorLater(const std::string& mesaj)
{
    poster()([this, mesaj] { uyariGoster(mesaj); });
}

void VintesaView::uyariGoster(const std::string& mesaj)
{
    // No warning is shown once the fatal error has been shown.
    if (olumculGosteriliyor_)
        return;
    if (modalVar()) {
        // Only the latest warning is kept while a modal loop runs; an earlier one still waiting is
        // replaced.
        uyariMesaji_ = mesaj;
        if (!uyariZamanlayici_.IsRunning())
            uyariZamanlayici_.Start(100);
        return;
    }
    uyariZamanlayici_.Stop();
    showError(mesaj);
}

// ---------------------------------------------------------------- GUI thread

void VintesaView::indikatorEkle(const std::string& aciklama, IndikatorModu mod, const std::string& uzunAciklama)
{
    {
        // The shadows grow with kayitlar_, so index i is valid in all three; the reading shadow
        // starts as a default Gosterge.
        std::lock_guard l(golgeMutex_);
        golge_.emplace_back(aciklama, mod);
        gostergeGolge_.emplace_back();
    }
    kayitlar_.push_back({aciklama, mod, uzunAciklama});
    // A fresh id per indicator; menuIdleri_[i] maps a menu choice back to index i.
    const int id = wxWindow::NewControlId();
    menuIdleri_.push_back(id);
    indikatorMenu_->Append(id, wxs(aciklama));
    indikatorIzi(static_cast<int>(kayitlar_.size()) - 1, kayitlar_.back());
}

void VintesaView::setAktifIndikator(int i)
{
    // An index not yet added is ignored.
    if (i < 0 || i >= static_cast<int>(kayitlar_.size()))
        return;
    gosterilen_ = i;
    refreshIndikator();
    uitrace::write("active", {{"index", i}});
}

void VintesaView::refreshIndikator()
{
    if (gosterilen_ < 0 || gosterilen_ >= static_cast<int>(kayitlar_.size()))
        return;
    const IndikatorGosterimi& k = kayitlar_[gosterilen_];
    const wxString uzun = wxs(k.uzunAciklama.empty() ? k.aciklama : k.uzunAciklama);
    // The overlay is on screen before its text changes, so the text is measured.
    if (k.mod != IndikatorModu::calisiyor)
        overlay_->Show();
    switch (k.mod) {
    // Working: the overlay is removed and the reading shows.
    case IndikatorModu::calisiyor:
        animasyon_->Stop();
        overlay_->Hide();
        segment_->Show();
        break;
    // Searching: the text and the running animation, with no search button.
    case IndikatorModu::ariyor:
        segment_->Hide();
        overlayText_->SetLabel(uzun);
        araButonu_->Hide();
        animasyon_->Show();
        animasyon_->Start();
        break;
    // Not found: the text and the search button.
    case IndikatorModu::bulunamadi:
        segment_->Hide();
        animasyon_->Stop();
        animasyon_->Hide();
        overlayText_->SetLabel(uzun);
        araButonu_->Show();
        break;
    // Message: the text alone.
    case IndikatorModu::mesaj:
        segment_->Hide();
        animasyon_->Stop();
        animasyon_->Hide();
        overlayText_->SetLabel(uzun);
        araButonu_->Hide();
        break;
    }
    // The overlay covers the display panel's whole client area.
    overlay_->SetSize(0, 0, gostergePanel_->GetClientSize().x, gostergePanel_->GetClientSize().y);
    indikatorButonu_->SetLabel(wxs(k.aciklama));
    // Measured with the text's own font: the toolkit measures a label that has
    // not been on screen with the font it had before, and its best size never
    // goes below an earlier, longer text's minimum.
    wxScreenDC dc;
    dc.SetFont(overlayText_->GetFont());
    const wxSize yazi = dc.GetMultiLineTextExtent(overlayText_->GetLabelText());
    overlayText_->SetMinSize(yazi);
    overlayText_->SetSize(yazi);
    overlay_->Layout();
    // The button's new label may change its width, so its row is laid out again.
    if (wxSizer* ust = indikatorButonu_->GetContainingSizer())
        ust->Layout();
    // Refreshed after the current event has been handled.
    CallAfter([this] { indikatorButonu_->Refresh(); });
}

void VintesaView::tartiButonlari(int secili)
{
    // Frozen so that the shows and hides appear as one change.
    mainPanel_->Freeze();
    for (int i = 0; i < static_cast<int>(tartiButonlari_.size()); ++i) {
        wxWindow* b = tartiButonlari_[i];
        // With secili 1, T2 stays on screen but disabled while T1, SD and M are hidden; with -1
        // all four are enabled and shown.
        if (secili < 0) {
            b->Enable();
            b->Show();
        } else if (i == secili) {
            b->Disable();
            b->Show();
        } else {
            b->Hide();
        }
    }
    // The first button's sizer is laid out again to close up the hidden ones.
    if (wxSizer* satir = tartiButonlari_.front()->GetContainingSizer())
        satir->Layout();
    mainPanel_->Thaw();
}

void VintesaView::hideAllButTarti1() { tartiButonlari(0); }
void VintesaView::hideAllButTarti2() { tartiButonlari(1); }
void VintesaView::hideAllButSabitDaraliTarti() { tartiButonlari(2); }
void VintesaView::hideAllButManuelTarti() { tartiButonlari(3); }
void VintesaView::showAllMenus() { tartiButonlari(-1); }

// The width is never below that of the window with no panel, and the height is that window's plus
// the panel's best height: with 640 x 200 and a best size of 500 x 300, the client area becomes
// 640 x 500.
void VintesaView::showMenuView(IView& panel)
{
    wxWindow* w = panel.window();
    // A view with no window is ignored.
    if (!w)
        return;
    menuView_ = w;
    menuAlani_->Add(w, 1, wxGROW);
    const wxSize best = w->GetBestSize();
    SetClientSize(std::max(best.x, defaultClientSize_.x), best.y + defaultClientSize_.y);
    Layout();
    mainPanel_->Layout();
    w->SetFocus();
}

void VintesaView::hideMenuView(IView& panel)
{
    wxWindow* w = panel.window();
    if (!w)
        return;
    // Hidden and detached first, so the layout below no longer counts it.
    w->Hide();
    menuAlani_->Detach(w);
    if (menuView_ == w)
        menuView_ = nullptr;
    // The panel may be inside one of its own handlers: it goes after them.
    wxTheApp->ScheduleForDestruction(w);
    // Back to the size measured with no panel.
    SetClientSize(defaultClientSize_);
    Layout();
    mainPanel_->Layout();
    anaPaneliOdakla();
}

void VintesaView::anaPaneliOdakla()
{
    auto* panel = static_cast<wxPanel*>(mainPanel_);
    // A panel with controls only passes the focus on; adding or removing a
    // weighing panel takes this back, so it is set each time.
    panel->SetCanFocus(true);
    panel->SetFocusIgnoringChildren();
}

void VintesaView::setMenuDegisiyor(bool degisiyor)
{
    if (degisiyor) {
        // Nested calls are counted: true, true, false leaves one freeze, and a false with no
        // freeze pending is ignored.
        ++donma_;
        Freeze();
    } else if (donma_ > 0) {
        --donma_;
        Thaw();
    }
}

// The presenter exists only for the length of this call.
void VintesaView::hakkindaGoster(Presenter& parent) { HakkindaPresenter hakkinda(&parent); }

std::vector<wxWindow*> VintesaView::panelDuraklari() const
{
    std::vector<wxWindow*> duraklar;
    // With no panel open there are no stops.
    if (!menuView_)
        return duraklar;
    // The panel's controls are its own children, in keyboard order.
    for (wxWindow* c : menuView_->GetChildren())
        if (c->IsShown() && c->IsEnabled() && c->CanAcceptFocusFromKeyboard())
            duraklar.push_back(c);
    return duraklar;
}

bool VintesaView::panelOdakla()
{
    // False when no panel is open. Otherwise the first stop gets the focus, or the panel itself
    // when it has no stops.
    if (!menuView_)
        return false;
    const std::vector<wxWindow*> duraklar = panelDuraklari();
    (duraklar.empty() ? menuView_ : duraklar.front())->SetFocus();
    return true;
}

bool VintesaView::paneldeGezin(bool ileri)
{
    if (!menuView_)
        return false;
    const std::vector<wxWindow*> duraklar = panelDuraklari();
    // A panel with no stops still counts as handled.
    if (duraklar.empty())
        return true;
    wxWindow* odak = wxWindow::FindFocus();
    // An inner part of a composite control (the entry of a combo box) counts as it.
    auto it = std::find_if(duraklar.begin(), duraklar.end(),
                           [odak](wxWindow* d) { return odak && (odak == d || d->IsDescendant(odak)); });
    // When the focus is outside every stop, it goes to the first one.
    if (it == duraklar.end()) {
        duraklar.front()->SetFocus();
        return true;
    }
    const std::size_t n = duraklar.size();
    const std::size_t i = static_cast<std::size_t>(it - duraklar.begin());
    // Wraps both ways: with 3 stops, forward from 2 gives (2 + 1) % 3 = 0 and back from 0 gives (0
    // + 3 - 1) % 3 = 2.
    duraklar[ileri ? (i + 1) % n : (i + n - 1) % n]->SetFocus();
    return true;
}

void VintesaView::popupIndikatorMenu()
{
    // The menu opens just below the indicator button's lower left corner.
    const wxPoint alt = indikatorButonu_->GetPosition() + wxPoint(0, indikatorButonu_->GetSize().y);
    // A cancelled menu returns an id that no entry has, so no indicator is chosen.
    const int secim = mainPanel_->GetPopupMenuSelectionFromUser(*indikatorMenu_, alt);
    for (int i = 0; i < static_cast<int>(menuIdleri_.size()); ++i)
        if (menuIdleri_[i] == secim)
            indikatorSecildi(i);
}

void VintesaView::indikatorSecildi(int i)
{
    CallAfter([this] { indikatorButonu_->Refresh(); });
    // A menu event carrying indikatorSecimId_ and the index in its int, processed at once by the
    // window's handlers.
    wxCommandEvent e(wxEVT_MENU, indikatorSecimId_);
    e.SetInt(i);
    e.SetEventObject(this);
    ProcessWindowEvent(e);
}

MyStaticBitmap* VintesaView::isaret(int id) const
{
    // The marks are looked up by id inside the display panel.
    return static_cast<MyStaticBitmap*>(gostergePanel_->FindWindow(id));
}

void VintesaView::start()
{
    CentreOnScreen();
    const wxPoint p = GetPosition();
    // Centred first; then pencereY sets the height on screen from the centred y.
    Move(p.x, VintesaPresenter::pencereY(p.y));
    // The first idle after the window is on screen.
    view::windowtrace::whenOnScreen(this, [this] { CallAfter([] { uitrace::write("ready"); }); });
    FrameView::start();
}

}  // namespace zozere
