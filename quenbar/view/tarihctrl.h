// A date picker showing its day as the program writes dates (day/month/year,
// whatever the toolkit's locale): typed in the field, or chosen from a calendar
// that drops down below it (Alt+Down, F4 or the button).
#pragma once

#include <wx/combo.h>
#include <wx/datetime.h>

#include "view/wxcompat.h"

namespace zozere {

class TarihCtrl : public wxComboCtrl {
public:
    TarihCtrl(wxWindow* parent, wxWindowID id, const wxString& name = "TarihCtrl");

    // The day shown; a typed text that is no date leaves the last valid one.
    wxDateTime tarih() const { return tarih_; }
    // The field's text is a date.
    bool gecerli() const { return oku(GetValue()).IsValid(); }
    // Shows `d` (not notified).
    void setTarih(const wxDateTime& d);

    // "16/12/2026"; nothing for an invalid date.
    static wxString yaz(const wxDateTime& d);
    // A typed date (quenbar::tarihOku); invalid for anything else.
    static wxDateTime oku(const wxString& s);

private:
    void onText(wxCommandEvent& e);
    void onKillFocus(wxFocusEvent& e);

    wxDateTime tarih_;
    bool yaziliyor_ = false;
};

}  // namespace zozere
