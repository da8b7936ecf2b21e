// A check box with its date picker and time field, read and written as one
// date-time (nothing while the box is cleared).
#pragma once

#include <optional>

#include "model/datetime.h"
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
    void setDeger(const DateTime& t);
    // Sets the box and enables or disables the three controls with it.
    void isaretle(bool x);
    // Enables the three controls as the box stands.
    void guncelle();
};

}  // namespace zozere
