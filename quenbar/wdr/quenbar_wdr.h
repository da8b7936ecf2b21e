// Layouts of the report program: the main window and its three pages, the menu
// bar, the parameter, summary and detail dialogs. Ids count from 10000.
#pragma once

#include "view/wxcompat.h"

namespace zozere::quenbar_wdr {

inline constexpr int ID_TREEBOOK = 10000;
inline constexpr int ID_BASLIK_RESIM = 10001;
inline constexpr int ID_BASLIK = 10002;
inline constexpr int ID_LINE = 10003;
inline constexpr int ID_GENEL_BITMIS = 10004;
inline constexpr int ID_GENEL_BEKLEYEN = 10005;
inline constexpr int ID_CABUK_BITMIS = 10006;
inline constexpr int ID_CABUK_PLAKA = 10007;
inline constexpr int ID_CABUK_OPERATOR = 10008;
inline constexpr int ID_BASLANGIC_CHECK = 10009;
inline constexpr int ID_BASLANGIC_TARIH = 10010;
inline constexpr int ID_BASLANGIC_SAAT = 10011;
inline constexpr int ID_BASLANGIC_SPIN = 10012;
inline constexpr int ID_BITIS_CHECK = 10013;
inline constexpr int ID_BITIS_TARIH = 10014;
inline constexpr int ID_BITIS_SAAT = 10015;
inline constexpr int ID_BITIS_SPIN = 10016;
inline constexpr int ID_UZMAN_PLAKA = 10017;
inline constexpr int ID_UZMAN_OPERATOR = 10018;
inline constexpr int ID_UZMAN_VARSAYILAN = 10019;
inline constexpr int ID_UZMAN_RAPOR = 10020;
inline constexpr int ID_MENU_CIKIS = 10021;
inline constexpr int ID_MENU_KLAVUZ = 10022;
inline constexpr int ID_MENU_HAKKINDA = 10023;
inline constexpr int ID_TEXT = 10024;
inline constexpr int ID_BUGUN = 10025;
inline constexpr int ID_BUHAFTA = 10026;
inline constexpr int ID_BUAY = 10027;
inline constexpr int ID_BUYIL = 10028;
inline constexpr int ID_MANUEL = 10029;
inline constexpr int ID_RAPOR_VER = 10030;
inline constexpr int ID_RAPOR_ADI = 10031;
inline constexpr int ID_RAPOR_TARIH = 10032;
inline constexpr int ID_SAY_ETIKET = 10033;
inline constexpr int ID_SAY = 10034;
inline constexpr int ID_NET_ETIKET = 10035;
inline constexpr int ID_NET = 10036;
inline constexpr int ID_TABLO = 10037;
inline constexpr int ID_YAZDIR = 10038;
inline constexpr int ID_DETAY = 10039;
inline constexpr int ID_KOPYALA = 10040;
inline constexpr int ID_COKLU_SAY_ETIKET = 10041;
inline constexpr int ID_COKLU_SAY = 10042;
inline constexpr int ID_COKLU_NET_ETIKET = 10043;
inline constexpr int ID_COKLU_NET = 10044;
inline constexpr int ID_GRID = 10045;
inline constexpr int ID_FIS_YAZDIR = 10046;

wxSizer* MainFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* GenelFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* CabukFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
// Rows of the Expert page's grid: a border at the sides only and a small gap
// between rows (code-field rows added at run time use the same).
inline constexpr int UZMAN_KENAR = wxLEFT | wxRIGHT;
inline constexpr int UZMAN_ARALIK = 4;
wxSizer* UzmanFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxMenuBar* MenuBarFunc();
wxSizer* ParametreFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* OzetFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
// The parent's report grid is made by the layout (MyGrid).
wxSizer* DetayliFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);

}  // namespace zozere::quenbar_wdr
