// A check box with its date picker and time field, read and written as one
// date-time (nothing while the box is cleared).
#pragma once

#include <optional>

#include "model/datetime.h"
#include "quenbar/presenter/tarih_metni.h"
#include "view/wxcompat.h"

class wxCheckBox;
class wxSpinButton;

namespace zozere {

class SaatCtrl;
class TarihCtrl;

struct TarihSaatGrubu {
    wxCheckBox* check = nullptr;
    TarihCtrl* tarih = nullptr;
    SaatCtrl* saat = nullptr;
    wxSpinButton* spin = nullptr;

    // The controls with these ids inside `parent`.
    static TarihSaatGrubu bul(wxWindow* parent, int check, int tarih, int saat, int spin);
    // The day at the field's hour and minute, with `saniye`; nothing when cleared.
    std::optional<DateTime> deger(int saniye) const;
    // While the box is ticked: its date field, else its time field, when its
    // text is no date (or time). The field's `no` is `ilkNo` for the date and
    // `ilkNo` + 1 for the time.
    std::optional<quenbar::GecersizAlan> gecersizAlan(int ilkNo) const;
    // Gives the keyboard to the field `no` names, when it is one of the group's.
    bool odakla(int ilkNo, int no) const;
    void setDeger(const DateTime& t);
    // Sets the box and enables or disables the three controls with it.
    void isaretle(bool x);
    // Enables the three controls as the box stands.
    void guncelle();
};

}  // namespace zozere
