// A 24-hour HH:MM time field with its vertical spin button, which steps the
// hour or the minute under the caret and wraps around.
#pragma once

#include <wx/spinbutt.h>

#include "view/wxcompat.h"

namespace zozere {

class SaatCtrl : public wxTextCtrl {
public:
    SaatCtrl(wxWindow* parent, wxWindowID id, const wxString& name = "SaatCtrl");

    // The spin button that steps this field.
    void bindSpin(wxSpinButton* spin);
    int hour() const { return saat_; }
    int minute() const { return dakika_; }
    // The field's text is a time.
    bool gecerli() const;
    void setTime(int hour, int minute);

private:
    void adim(int yon);
    void onText(wxCommandEvent& e);
    void onKey(wxKeyEvent& e);
    void goster();

    int saat_ = 0;
    int dakika_ = 0;
    bool yaziyor_ = false;
};

}  // namespace zozere
