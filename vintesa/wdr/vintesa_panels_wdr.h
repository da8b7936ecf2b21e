// Layouts of the operator program's weighing panels. Ids are counted from
// 10000 in this module's namespace; a panel resolves them within itself.
#pragma once

#include "view/wxcompat.h"

class wxFlexGridSizer;

namespace zozere::vintesa_panels_wdr {

inline constexpr int ID_PLAKA = 10000;      // plate combo
inline constexpr int ID_OPERATOR = 10001;   // operator label
inline constexpr int ID_FIS_NO = 10002;     // ticket-number label
inline constexpr int ID_FISLI = 10003;      // With Ticket
inline constexpr int ID_FISSIZ = 10004;     // Without Ticket
inline constexpr int ID_IPTAL = 10005;      // Cancel
inline constexpr int ID_PLAKA_TEXT = 10006; // plate label of the second step
inline constexpr int ID_TARIH = 10007;
inline constexpr int ID_AGIRLIK = 10008;
inline constexpr int ID_SEC = 10009;        // Select
inline constexpr int ID_SIL = 10010;        // Delete
inline constexpr int ID_TAMAMLA = 10011;    // "Tamamla"
inline constexpr int ID_KAYDET = 10012;     // Save
inline constexpr int ID_TUMUNU_SIL = 10013; // Delete All
inline constexpr int ID_TAMAM = 10014;      // OK
inline constexpr int ID_BIRIM = 10015;      // unit label of the typed tare
inline constexpr int ID_BRUT = 10016;
inline constexpr int ID_DARA = 10017;
inline constexpr int ID_NET = 10018;
inline constexpr int ID_AGIRLIK_CIZGISI = 10019;  // the line above Net
inline constexpr int ID_KOD = 10100;        // code combos: ID_KOD + position

// The grid that receives the code rows: the layouts leave a pointer here when given.
struct PanelGrid {
    wxFlexGridSizer* grid = nullptr;
    int kodSatiriBasi = 0;  // item index where the first code row goes
};

// A label's minimum width from its text in its own font. The toolkit measures
// a label that has not been on screen yet with the font it had before (a bold
// label then comes out too narrow), and never below an earlier minimum.
void etiketGenisligi(wxWindow* etiket);

wxSizer* Tarti1Func(wxWindow* parent, bool call_fit = true, bool set_sizer = true, PanelGrid* grid = nullptr);
wxSizer* IkinciTartimFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true,
                          PanelGrid* grid = nullptr);
// The Gross, Tare and Net grid the second step adds below its frame.
wxFlexGridSizer* AgirliklarFunc(wxWindow* parent);
wxSizer* Tarti2Func(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* SabitDaraliFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* ManuelTartiFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);

}  // namespace zozere::vintesa_panels_wdr
