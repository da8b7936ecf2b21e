#include "quenbar/view/tarihsaat.h"

#include <wx/checkbox.h>
#include <wx/spinbutt.h>
#include <wx/toplevel.h>

#include "presenter/uitrace.h"
#include "quenbar/view/saatctrl.h"
#include "quenbar/view/tarihctrl.h"
#include "view/windowtrace.h"

namespace zozere {

namespace {

// The box's mnemonic letter, upper-cased; 0 without one.
wxChar kisayol(const wxString& etiket)
{
    for (size_t i = 0; i + 1 < etiket.length(); ++i) {
        if (etiket[i] != '&')
            continue;
        if (etiket[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<wxChar>(wxToupper(etiket[i + 1]));
    }
    return 0;
}

// Ticks or clears the box now, as a click does. The toolkit's own keyboard
// press holds the box down a quarter of a second before it changes; keys
// typed meanwhile found its date and time fields still disabled.
void cevir(wxCheckBox* check)
{
    check->SetValue(!check->GetValue());
    wxCommandEvent e(wxEVT_CHECKBOX, check->GetId());
    e.SetEventObject(check);
    e.SetInt(check->GetValue());
    check->ProcessWindowEvent(e);
}

// Space on the box and its mnemonic change it at once.
void hemenCevir(wxCheckBox* check)
{
    check->Bind(wxEVT_KEY_DOWN, [check](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_SPACE && e.GetModifiers() == wxMOD_NONE)
            cevir(check);
        else
            e.Skip();
    });
    const wxChar harf = kisayol(check->GetLabel());
    wxWindow* top = wxGetTopLevelParent(check);
    if (!harf || !top)
        return;
    top->Bind(wxEVT_CHAR_HOOK, [check, harf](wxKeyEvent& e) {
        const wxChar tus = e.GetUnicodeKey() != WXK_NONE ? e.GetUnicodeKey() : static_cast<wxChar>(e.GetKeyCode());
        if (e.GetModifiers() == wxMOD_ALT && static_cast<wxChar>(wxToupper(tus)) == harf &&
            check->IsShownOnScreen() && check->IsEnabled()) {
            check->SetFocus();
            cevir(check);
            return;
        }
        e.Skip();
    });
}

}  // namespace

TarihSaatGrubu TarihSaatGrubu::bul(wxWindow* parent, int check, int tarih, int saat, int spin)
{
    TarihSaatGrubu g;
    g.check = wxDynamicCast(parent->FindWindow(check), wxCheckBox);
    g.tarih = dynamic_cast<TarihCtrl*>(parent->FindWindow(tarih));
    g.saat = dynamic_cast<SaatCtrl*>(parent->FindWindow(saat));
    g.spin = wxDynamicCast(parent->FindWindow(spin), wxSpinButton);
    // The date and the time field go by the box's label, both as date fields,
    // and so does the spin button of the time.
    const std::string etiket = uitrace::withoutMnemonics(utf8(g.check->GetLabel()));
    view::windowtrace::describeFocus(g.tarih, "date", etiket);
    view::windowtrace::describeFocus(g.saat, "date", etiket);
    view::windowtrace::describeFocus(g.spin, "other", etiket);
    hemenCevir(g.check);
    return g;
}

std::optional<DateTime> TarihSaatGrubu::deger(int saniye) const
{
    if (!check || !check->GetValue())
        return std::nullopt;
    const wxDateTime d = tarih->tarih();
    if (!d.IsValid())
        return std::nullopt;
    return DateTime{d.GetYear(), static_cast<int>(d.GetMonth()) + 1, d.GetDay(), saat->hour(), saat->minute(), saniye};
}

std::optional<quenbar::GecersizAlan> TarihSaatGrubu::gecersizAlan(int ilkNo) const
{
    if (!check || !check->GetValue())
        return std::nullopt;
    std::string ad = uitrace::withoutMnemonics(utf8(check->GetLabel()));
    while (!ad.empty() && (ad.back() == ':' || ad.back() == ' '))
        ad.pop_back();
    if (!tarih->gecerli())
        return quenbar::GecersizAlan{ad, false, ilkNo};
    if (!saat->gecerli())
        return quenbar::GecersizAlan{ad, true, ilkNo + 1};
    return std::nullopt;
}

bool TarihSaatGrubu::odakla(int ilkNo, int no) const
{
    if (no == ilkNo)
        tarih->SetFocus();
    else if (no == ilkNo + 1)
        saat->SetFocus();
    else
        return false;
    return true;
}

void TarihSaatGrubu::setDeger(const DateTime& t)
{
    tarih->setTarih(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(t.day), static_cast<wxDateTime::Month>(t.month - 1),
                               t.year));
    saat->setTime(t.hour, t.minute);
}

void TarihSaatGrubu::isaretle(bool x)
{
    check->SetValue(x);
    guncelle();
}

void TarihSaatGrubu::guncelle()
{
    const bool x = check->GetValue();
    tarih->Enable(x);
    saat->Enable(x);
    spin->Enable(x);
}

}  // namespace zozere
