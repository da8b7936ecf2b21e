// Layouts of the three import dialogs. Ids count from 10000 in this module.
#pragma once

#include "view/wxcompat.h"

namespace zozere::aktarma_wdr {

inline constexpr int ID_RESIM = 10000;
inline constexpr int ID_ACIKLAMA = 10001;
inline constexpr int ID_DOSYA = 10002;
inline constexpr int ID_GOZAT = 10003;
// The check boxes, in the order of each dialog's table.
inline constexpr int ID_KUTU = 10010;

// Picture and explanation, the path with "&Browse...", the check boxes, OK and Cancel.
wxSizer* ImportOtherFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* ImportDatabaseFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* ImportFisFormatFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);

}  // namespace zozere::aktarma_wdr
