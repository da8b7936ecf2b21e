#include "quenbar/view/tarihctrl.h"

#include <wx/calctrl.h>
#include <wx/dateevt.h>

#include "model/datetime.h"
#include "model/util.h"
#include "quenbar/presenter/tarih_metni.h"

namespace zozere {

namespace {

// The calendar below the field; a double click or Enter takes its day, and
// Escape closes it with the field as it was. The combo control leaves Escape
// to its popup: without this the calendar stayed open, holding the keyboard.
class TakvimPopup : public wxCalendarCtrl, public wxComboPopup {
public:
    bool Create(wxWindow* parent) override
    {
        if (!wxCalendarCtrl::Create(parent, wxID_ANY, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize,
                                    wxCAL_MONDAY_FIRST | wxCAL_SHOW_SURROUNDING_WEEKS))
            return false;
        Bind(wxEVT_CALENDAR_DOUBLECLICKED, [this](wxCalendarEvent&) { Dismiss(); });
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            if (e.GetKeyCode() == WXK_RETURN || e.GetKeyCode() == WXK_NUMPAD_ENTER)
                Dismiss();
            else if (e.GetKeyCode() == WXK_ESCAPE && !e.HasModifiers())
                vazgec();
            else
                e.Skip();
        });
        return true;
    }
    // Closing hands the calendar's day to the field: it is put back to the
    // field's own day first, and the field's text as it was afterwards.
    void vazgec()
    {
        wxComboCtrl* alan = GetComboCtrl();
        const wxString onceki = alan->GetValue();
        SetStringValue(onceki);
        Dismiss();
        if (alan->GetValue() != onceki)
            alan->ChangeValue(onceki);
    }
    // The calendar is made when it first drops down.
    bool LazyCreate() override { return true; }
    wxWindow* GetControl() override { return this; }
    void SetStringValue(const wxString& s) override
    {
        // Before the calendar is made: it takes the field's text when it drops down.
        if (!IsCreated())
            return;
        // A half-typed text opens the calendar on the day in force.
        wxDateTime d = TarihCtrl::oku(s);
        if (!d.IsValid())
            if (auto* owner = dynamic_cast<TarihCtrl*>(GetComboCtrl()))
                d = owner->tarih();
        SetDate(d.IsValid() ? d : wxDateTime::Today());
    }
    wxString GetStringValue() const override { return TarihCtrl::yaz(GetDate()); }
    wxSize GetAdjustedSize(int minWidth, int, int) override
    {
        const wxSize best = GetBestSize();
        return {std::max(minWidth, best.x), best.y};
    }
};

}  // namespace

TarihCtrl::TarihCtrl(wxWindow* parent, wxWindowID id, const wxString& name)
    : wxComboCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name)
{
    SetPopupControl(new TakvimPopup);
    // Wide enough for "88/88/8888" and the button.
    SetMinSize(wxSize(GetTextExtent("88/88/88888").x + GetButtonSize().x + 12, -1));
    Bind(wxEVT_TEXT, &TarihCtrl::onText, this);
    if (GetTextCtrl())
        GetTextCtrl()->Bind(wxEVT_KILL_FOCUS, &TarihCtrl::onKillFocus, this);
    setTarih(wxDateTime::Today());
}

wxString TarihCtrl::yaz(const wxDateTime& d)
{
    if (!d.IsValid())
        return {};
    return wxs(util::tarihStr(DateTime{d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay(), 0, 0, 0}));
}

wxDateTime TarihCtrl::oku(const wxString& s)
{
    const std::optional<DateTime> d = quenbar::tarihOku(utf8(s));
    if (!d)
        return wxDefaultDateTime;
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(d->day), static_cast<wxDateTime::Month>(d->month - 1),
                      d->year);
}

void TarihCtrl::setTarih(const wxDateTime& d)
{
    tarih_ = d;
    yaziliyor_ = true;
    ChangeValue(yaz(d));
    yaziliyor_ = false;
}

void TarihCtrl::onText(wxCommandEvent& e)
{
    e.Skip();
    if (yaziliyor_)
        return;
    const wxDateTime d = oku(GetValue());
    if (!d.IsValid() || (tarih_.IsValid() && d.IsSameDate(tarih_)))
        return;
    tarih_ = d;
    wxDateEvent changed(this, tarih_, wxEVT_DATE_CHANGED);
    ProcessWindowEvent(changed);
}

void TarihCtrl::onKillFocus(wxFocusEvent& e)
{
    e.Skip();
    // A short form shows as the day it was read as. A text that is no date
    // stays as typed: a report refuses it rather than run from another day.
    if (oku(GetValue()).IsValid())
        CallAfter([this] {
            if (oku(GetValue()).IsValid())
                setTarih(oku(GetValue()));
        });
}

}  // namespace zozere
