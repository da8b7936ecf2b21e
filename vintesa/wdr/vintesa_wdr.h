// Layouts of the operator program's main window and its login dialog. Ids are
// counted from 10000 in this module's namespace.
#pragma once

#include "view/wxcompat.h"

class wxFlexGridSizer;

namespace zozere::vintesa_wdr {

inline constexpr int ID_MAIN_PANEL = 10000;
inline constexpr int ID_LOGO = 10001;
inline constexpr int ID_INDIKATOR = 10002;         // the indicator button
inline constexpr int ID_GOSTERGE_PANEL = 10003;    // the display panel
inline constexpr int ID_SIFIRLA = 10004;
inline constexpr int ID_DARA_AL = 10005;
inline constexpr int ID_DARA_SIL = 10006;
inline constexpr int ID_T1 = 10007;
inline constexpr int ID_T2 = 10008;
inline constexpr int ID_SD = 10009;
inline constexpr int ID_M = 10010;
inline constexpr int ID_NET = 10011;
inline constexpr int ID_SIFIR = 10012;
inline constexpr int ID_DURGUNLUK = 10013;
inline constexpr int ID_SEGMENT = 10014;
inline constexpr int ID_TEST_MODU = 10015;
inline constexpr int ID_BIRIM = 10016;
inline constexpr int ID_INDIKATOR_PANEL = 10017;   // the overlay
inline constexpr int ID_ANIMASYON = 10018;
inline constexpr int ID_INDIKATOR_TEXT = 10019;
inline constexpr int ID_INDIKATOR_ARA = 10020;     // Search Indicator and the overlay's Search
inline constexpr int ID_BAGLANTILARI_DURDUR = 10021;
inline constexpr int ID_INDIKATOR_SEC = 10022;     // Select Indicator
inline constexpr int ID_TEKRAR_FIS = 10023;
inline constexpr int ID_KLAVUZ = 10024;
inline constexpr int ID_HAKKINDA = 10025;
inline constexpr int ID_CIKIS = 10026;
inline constexpr int ID_GIRIS_LOGO = 10027;
inline constexpr int ID_GIRIS_PROGRAM = 10028;
inline constexpr int ID_GIRIS_BASLIK = 10029;
inline constexpr int ID_GIRIS_OPERATOR = 10030;
inline constexpr int ID_GIRIS_SIFRE = 10031;
inline constexpr int ID_TEXT = 10032;

// One column holding the main panel.
wxSizer* MainFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
// The main panel's content; `menuAlani`, when given, receives the panel area.
wxSizer* MainPanelFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true,
                       wxFlexGridSizer** menuAlani = nullptr);
// The overlay's content: search animation, text and the Search button.
wxSizer* IndikatorPanelFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxMenuBar* MenuBarFunc();
// The login dialog's content; the label "%s Software" is filled by the view.
wxSizer* OperatorGirisDialogFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);

}  // namespace zozere::vintesa_wdr
