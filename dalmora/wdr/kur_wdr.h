// Generated-style layouts of the setup wizard's pages and of the
// change-indicator and indicator-information dialogs.
#pragma once

#include "view/wxcompat.h"

namespace zozere {
// Declared only so that indikatorListesi can return the pointer without including the control's
// header.
class MyCheckListCtrl;
}

namespace zozere::kur_wdr {

// The ids run one by one from 10000 to 10030, the same start as dalmora_wdr, whose equal values
// name other controls.
inline constexpr int ID_SIHIRBAZ = 10000;
inline constexpr int ID_METIN = 10001;
inline constexpr int ID_YENI = 10002;
inline constexpr int ID_ITHAL = 10003;
inline constexpr int ID_ARA = 10004;
// Used by both the page-2 list and the change-indicator dialog's list.
inline constexpr int ID_INDIKATORLER = 10005;
inline constexpr int ID_SIFRE = 10006;
inline constexpr int ID_SIFRE_TEKRAR = 10007;
inline constexpr int ID_KOD_PANEL = 10008;
inline constexpr int ID_EKLE = 10009;
inline constexpr int ID_SIL = 10010;
// Shared by the Yes/No pairs of pages 6, 7 and 9.
inline constexpr int ID_EVET = 10011;
inline constexpr int ID_HAYIR = 10012;
// Shared by the file rows of pages 8 and 10.
inline constexpr int ID_DOSYA = 10013;
inline constexpr int ID_GOZAT = 10014;
inline constexpr int ID_TARTILAR = 10015;
inline constexpr int ID_PLAKALAR = 10016;
inline constexpr int ID_OPERATORLER = 10017;
inline constexpr int ID_KOD_ALANLAR = 10018;
inline constexpr int ID_KOD_ALAN_DEGERLERI = 10019;
// dalmora_wdr also has an ID_YONETICI_SIFRESI, with the value 10040, so code that sees both
// namespaces must qualify the name.
inline constexpr int ID_YONETICI_SIFRESI = 10020;
inline constexpr int ID_BASLIK = 10021;
inline constexpr int ID_SIRADAKI_FIS_NO = 10022;
inline constexpr int ID_SABIT_DARALAR = 10023;
inline constexpr int ID_TARTI_KACIRMA = 10024;
inline constexpr int ID_YAZICI_SECENEKLERI = 10025;
inline constexpr int ID_INDIKATOR_SECENEKLERI = 10026;
// The picture id of both indicator dialogs.
inline constexpr int ID_RESIM = 10027;
inline constexpr int ID_INDIKATOR_NO = 10028;
inline constexpr int ID_INDIKATOR = 10029;
inline constexpr int ID_TAKMA_ISIM = 10030;

// The found-indicator list of page 2 and of the change-indicator dialog: a
// report list in which a click toggles a row's selection.
MyCheckListCtrl* indikatorListesi(wxWindow* parent, wxWindowID id, const wxSize& size);

// Defaults of true make the parent take the sizer and fit its size hints; the definitions do not
// repeat them.
wxSizer* Kur0Func(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* Kur1Func(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* Kur2Func(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* Kur3Func(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* Kur4Func(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* Kur5Func(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* Kur6Func(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* Kur7Func(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* Kur8Func(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* Kur9Func(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* Kur10Func(wxWindow* parent, bool call_fit = true, bool set_sizer = true);

wxSizer* IndikatorDegistirFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* IndikatorBilgisiFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);

}  // namespace zozere::kur_wdr
