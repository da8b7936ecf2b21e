/*
 * Registers the factories that create each weighing panel's view and holds the panelview helpers
 * those views share. Views are parented under the main window's main panel, and a label is
 * rewritten only when its text differs. Code rows are inserted into the generated grid, and then
 * the weighing buttons are recreated at the end of the children so they follow the new combos in
 * keyboard order. A combo's minimum width is the larger of the shared size rule and the toolkit's
 * own measure for the text.
 */
#include "vintesa/view/menu_view.h"

#include <wx/sizer.h>

#include "view/mycombobox.h"
#include "view/util.h"
#include "vintesa/view/ikincitartim_view.h"
#include "vintesa/view/manueltarti_view.h"
#include "vintesa/view/sabitdaralitarti_view.h"
#include "vintesa/view/tarti1_view.h"
#include "vintesa/view/tarti2_view.h"
#include "vintesa/wdr/vintesa_panels_wdr.h"
#include "vintesa/wdr/vintesa_wdr.h"

namespace zozere {

void installVintesaPanelViews()
{
    // Each factory creates a view from its presenter and the main window and returns it as the
    // panel's interface pointer.
    Tarti1ViewFactory::install(
        [](Tarti1Presenter& p, wxWindow* ana) -> ITarti1View* { return new Tarti1View(p, ana); });
    IkinciTartimViewFactory::install([](IkinciTartimPresenter& p, wxWindow* ana) -> IIkinciTartimView* {
        return new IkinciTartimView(p, ana);
    });
    Tarti2ViewFactory::install(
        [](Tarti2Presenter& p, wxWindow* ana) -> ITarti2View* { return new Tarti2View(p, ana); });
    SabitDaraliTartiViewFactory::install([](SabitDaraliTartiPresenter& p, wxWindow* ana) -> ISabitDaraliTartiView* {
        return new SabitDaraliTartiView(p, ana);
    });
    ManuelTartiViewFactory::install(
        [](ManuelTartiPresenter& p, wxWindow* ana) -> IManuelTartiView* { return new ManuelTartiView(p, ana); });
}

namespace panelview {

wxWindow* anaPanel(wxWindow* anaPencere)
{
    if (!anaPencere)
        return nullptr;
    wxWindow* panel = anaPencere->FindWindow(vintesa_wdr::ID_MAIN_PANEL);
    // Falls back to the main window itself when it has no main panel.
    return panel ? panel : anaPencere;
}

void sekmeSirasiniYenile(wxWindow* panel)
{
    // Moving a child to where it already is makes the toolkit build the
    // keyboard focus chain again, now with the controls enabled as they are.
    if (!panel)
        return;
    const wxWindowList& c = panel->GetChildren();
    // With fewer than two children there is nothing to reorder.
    if (c.size() >= 2)
        (*std::next(c.begin()))->MoveAfterInTabOrder(*c.begin());
}

void sonaTasi(wxWindow* panel, int id)
{
    // A window that is not a button, or a button outside any sizer, is left as it is.
    auto* eski = dynamic_cast<wxButton*>(panel->FindWindow(id));
    if (!eski || !eski->GetContainingSizer())
        return;
    // The new button is created last, so it becomes the last child; it copies the old one's label,
    // name and enabled state.
    auto* yeni = new wxButton(panel, id, eski->GetLabel(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              eski->GetName());
    yeni->Enable(eski->IsEnabled());
    eski->GetContainingSizer()->Replace(eski, yeni);
    // Destroyed only after Replace, so the sizer no longer holds the old button.
    eski->Destroy();
}

bool butonDurumu(wxButton* b, bool etkin)
{
    if (!b || b->IsEnabled() == etkin)
        return false;
    // Focus moves on to the next control first, so it is not left on a disabled button.
    if (!etkin && wxWindow::FindFocus() == b)
        b->Navigate();
    b->Enable(etkin);
    // The set of enabled controls changed, so the tab chain is rebuilt.
    sekmeSirasiniYenile(b->GetParent());
    return true;
}

bool etiketYaz(wxWindow* w, const std::string& metin)
{
    if (!w)
        return false;
    wxString yeni = wxs(metin);
    // Returning false here lets callers skip layout and tracing.
    if (w->GetLabel() == yeni)
        return false;
    w->SetLabel(yeni);
    vintesa_panels_wdr::etiketGenisligi(w);
    return true;
}

void comboDoldur(MyComboBox* c, const std::vector<std::string>& liste)
{
    if (c)
        c->setItems(liste);
}

namespace {

void metinIcinGenislet(wxComboBox* combo, int length, int metinGenisligi)
{
    view::sizeCombo(combo, length);
    // GetSizeFromTextSize gives the control width needed for a text width, including the entry
    // padding and the drop-down button.
    const int gereken = combo->GetSizeFromTextSize(metinGenisligi).x;
    // Only widens: a smaller result keeps the minimum set by sizeCombo.
    if (gereken > combo->GetMinSize().x)
        combo->SetMinSize(wxSize(gereken, -1));
}

}  // namespace

void plakaGenisligi(wxComboBox* combo, int length)
{
    if (!combo || length <= 0)
        return;
    // A plate is measured as `length` capital Ws; for example, length 8 measures "WWWWWWWW".
    metinIcinGenislet(combo, length, combo->GetTextExtent(wxString('W', static_cast<std::size_t>(length))).x);
}

void kodGenisligi(wxComboBox* combo, int length)
{
    if (!combo || length <= 0)
        return;
    // A code is measured as `length` times the average character width.
    metinIcinGenislet(combo, length, length * combo->GetCharWidth());
}

void kodSatiriEkle(wxWindow* panel, const vintesa_panels_wdr::PanelGrid& grid, int sira, wxWindow* etiket,
                   wxWindow* combo)
{
    // Each code row takes two grid cells. For example, with kodSatiriBasi 4, row 1 puts the label
    // at 6 and the combo at 7.
    const std::size_t yer = static_cast<std::size_t>(grid.kodSatiriBasi + 2 * sira);
    grid.grid->Insert(yer, etiket, 0, wxALIGN_CENTER_VERTICAL);
    grid.grid->Insert(yer + 1, combo, 0, wxALIGN_CENTER_VERTICAL);
    // The three buttons are recreated after the combos so Tab reaches the new combos before them.
    for (int id : {vintesa_panels_wdr::ID_FISLI, vintesa_panels_wdr::ID_FISSIZ, vintesa_panels_wdr::ID_IPTAL})
        sonaTasi(panel, id);
    panel->InvalidateBestSize();
    panel->Layout();
}

}  // namespace panelview
}  // namespace zozere
