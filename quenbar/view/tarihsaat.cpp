#include "quenbar/view/tarihsaat.h"

#include <wx/spinbutt.h>

#include "presenter/uitrace.h"
#include "quenbar/view/saatctrl.h"
#include "quenbar/view/tarihctrl.h"
#include "view/windowtrace.h"

namespace zozere {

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
