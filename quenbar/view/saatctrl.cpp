/*
 * Holds the hour and minute as two integers beside the field's text. A typed valid time updates
 * them in onText, while the spin button and the Up and Down keys step them in adim, which rewrites
 * the text and sends a text event. goster writes with yaziyor_ set, so onText leaves the values
 * alone during that write.
 */
#include "quenbar/view/saatctrl.h"

#include <cstdio>

#include "quenbar/presenter/tarih_metni.h"

namespace zozere {

SaatCtrl::SaatCtrl(wxWindow* parent, wxWindowID id, const wxString& name)
    : wxTextCtrl(parent, id, "00:00", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER, wxDefaultValidator, name)
{
    SetMaxLength(5);
    SetMinSize(wxSize(GetTextExtent("000:000").GetWidth() + 12, -1));
    Bind(wxEVT_TEXT, &SaatCtrl::onText, this);
    Bind(wxEVT_KEY_DOWN, &SaatCtrl::onKey, this);
    // A valid time shows as HH:MM; any other text stays as typed, for a
    // report to refuse.
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        if (gecerli())
            goster();
        e.Skip();
    });
}

void SaatCtrl::bindSpin(wxSpinButton* spin)
{
    spin->SetRange(-1000000, 1000000);
    spin->SetValue(0);
    spin->Bind(wxEVT_SPIN_UP, [this](wxSpinEvent&) { adim(+1); });
    spin->Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent&) { adim(-1); });
}

bool SaatCtrl::gecerli() const { return quenbar::saatOku(utf8(GetValue())).has_value(); }

void SaatCtrl::setTime(int hour, int minute)
{
    // The double modulo also wraps negatives: hour -1 gives ((-1 % 24) + 24) % 24 = 23; minute 75
    // gives 15.
    saat_ = ((hour % 24) + 24) % 24;
    dakika_ = ((minute % 60) + 60) % 60;
    goster();
}

void SaatCtrl::adim(int yon)
{
    const long pos = GetInsertionPoint();
    // Caret positions 0 to 2 are in or right after the hour digits; e.g. 23:59 with the caret at 1
    // and yon +1 becomes 00:59.
    if (pos <= 2)
        saat_ = (saat_ + yon + 24) % 24;
    else
        dakika_ = (dakika_ + yon + 60) % 60;
    goster();
    SetInsertionPoint(pos);
    // ChangeValue sends no text event, so one is raised here for whatever listens for a change.
    wxCommandEvent changed(wxEVT_TEXT, GetId());
    changed.SetEventObject(this);
    ProcessWindowEvent(changed);
}

void SaatCtrl::goster()
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d:%02d", saat_, dakika_);
    yaziyor_ = true;
    ChangeValue(buf);
    yaziyor_ = false;
}

void SaatCtrl::onText(wxCommandEvent& e)
{
    // A text that does not parse as a time leaves the last valid hour and minute in place.
    if (!yaziyor_) {
        if (const auto hm = quenbar::saatOku(utf8(GetValue()))) {
            saat_ = hm->first;
            dakika_ = hm->second;
        }
    }
    e.Skip();
}

void SaatCtrl::onKey(wxKeyEvent& e)
{
    if (e.GetKeyCode() == WXK_UP)
        adim(+1);
    else if (e.GetKeyCode() == WXK_DOWN)
        adim(-1);
    else
        e.Skip();
}

}  // namespace zozere
