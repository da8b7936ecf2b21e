// The base of the weighing panels' windows: a panel inside the main window's
// main panel, its first control, the posting setters driven by indicator
// readings and the panel's UI trace.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "presenter/uitrace.h"
#include "view/klavye.h"
#include "view/windowview.h"
#include "vintesa/presenter/menu_presenter.h"
#include "vintesa/view/sondeger.h"

class wxButton;
class wxComboBox;

namespace zozere {

class MyComboBox;

namespace vintesa_panels_wdr {
struct PanelGrid;
}

// The makers of the weighing panels' views.
void installVintesaPanelViews();

namespace panelview {

// The main window's main panel, the panels' window parent.
wxWindow* anaPanel(wxWindow* anaPencere);
// Enables or disables a button; a button that has the focus passes it on first.
// True when the state changed.
bool butonDurumu(wxButton* b, bool etkin);
// Makes the button `id` the last child of `panel` (a new one in its place), so
// that it comes after controls added later in the keyboard order.
void sonaTasi(wxWindow* panel, int id);
// The keyboard focus chain of `panel` is built again at the next idle time.
void sekmeSirasiniYenile(wxWindow* panel);
// A label's text, only when it differs; true when it changed.
bool etiketYaz(wxWindow* w, const std::string& metin);
void comboDoldur(MyComboBox* c, const std::vector<std::string>& liste);
// Minimum widths of the plate and code combos: the shared rule for `length`
// characters, widened to what this toolkit's combo takes around its text
// (entry padding and button, asked of the combo itself). A plate's room is
// `length` of the widest plate character, a code's `length` average ones.
void plakaGenisligi(wxComboBox* combo, int length);
void kodGenisligi(wxComboBox* combo, int length);
// Puts a code field's label and combo into code row `sira` of the panel's grid,
// ahead of the weighing buttons in the keyboard order, and lays the panel out.
void kodSatiriEkle(wxWindow* panel, const vintesa_panels_wdr::PanelGrid& grid, int sira, wxWindow* etiket,
                   wxWindow* combo);

}  // namespace panelview

template <class I>
class MenuView : public view::WindowView<wxPanel, I> {
public:
    MenuView(wxWindow* anaPencere, const char* presenterAdi) : ad_(presenterAdi)
    {
        this->Create(panelview::anaPanel(anaPencere), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxCLIP_CHILDREN | wxTAB_TRAVERSAL | wxWANTS_CHARS, "menu_view");
        this->SetFont(view::getDefaultFont());
    }

    // Shown inside the main window: the first control takes the focus.
    void start() override
    {
        basladi_ = true;
        // A key that was down as the panel appeared does not act in it.
        view::Klavye::acildi();
        if (ilkControl_)
            ilkControl_->SetFocus();
        std::string no = izFisNo();
        if (no.empty())
            uitrace::write("panel", {{"name", ad_}, {"open", true}});
        else
            uitrace::write("panel", {{"name", ad_}, {"open", true}, {"fisNo", no}});
        izButonlar();
    }

    // The main window destroys the panel next; posted updates do nothing now.
    void stop() override
    {
        if (kapandi_)
            return;
        kapandi_ = true;
        uitrace::write("panel", {{"name", ad_}, {"open", false}});
    }

    wxWindow* ilkControl() const { return ilkControl_; }

protected:
    void setIlkControl(wxWindow* w) { ilkControl_ = w; }
    bool kapandi() const { return kapandi_; }
    // Shown in the main window and not closed: changes go to the UI trace.
    bool izde() const { return basladi_ && !kapandi_; }
    // The panel presenter's class, as the trace names the panel.
    const char* izAdi() const { return ad_; }
    // The ticket-number label for the trace, when the panel shows one.
    virtual std::string izFisNo() const { return {}; }
    // Writes the `buttons` event of the panel's current button states.
    virtual void izButonlar() {}

private:
    const char* ad_;
    wxWindow* ilkControl_ = nullptr;
    bool basladi_ = false;
    bool kapandi_ = false;
};

}  // namespace zozere
