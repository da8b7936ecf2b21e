// Layouts of the administration program: the main window and its first seven
// pages, the login and the dialogs. Ids count from 10000 in this module.
#pragma once

#include "view/wxcompat.h"

// Declared only so that MenuBarFunc can return a pointer to it; code that uses the bar's members
// needs the full header.
class wxMenuBar;

namespace zozere::dalmora_wdr {

// The ids in kur_wdr also begin at 10000, so an id here is unique only among the windows that this
// module lays out, not across both modules.
inline constexpr int ID_TREEBOOK = 10000;
inline constexpr int ID_MANUAL_MENU = 10001;
inline constexpr int ID_BASLIK_RESIM = 10002;
inline constexpr int ID_BASLIK_YAZI = 10003;

// Each block below starts on a multiple of ten. The block at 10110 runs up to 10121, which is why
// the block after it starts at 10130.
inline constexpr int ID_VERITABANI_TEXT = 10010;
inline constexpr int ID_KOD_DUZENLE = 10011;
inline constexpr int ID_TARTI_DUZENLE = 10012;

inline constexpr int ID_OPERATOR_LIST = 10020;
inline constexpr int ID_OPERATOR_EKLE = 10021;
inline constexpr int ID_OPERATOR_SIL = 10022;
inline constexpr int ID_TUM_OPERATORLERI_SIL = 10023;
inline constexpr int ID_OPERATOR_SIFRE = 10024;
inline constexpr int ID_OPERATOR_DUZENLE = 10025;

inline constexpr int ID_SATIRLAR = 10030;
inline constexpr int ID_SATIR_EKLE = 10031;
inline constexpr int ID_SATIR_SIL = 10032;

inline constexpr int ID_YONETICI_SIFRESI = 10040;
inline constexpr int ID_YONETICI_SIFRESI_TEKRAR = 10041;
inline constexpr int ID_YONETICI_SIFRE_DEGISTIR = 10042;

inline constexpr int ID_SIRADAKI_FISNO = 10050;

inline constexpr int ID_HAFIZA_NO = 10060;
inline constexpr int ID_TARTI_IPTAL = 10061;
inline constexpr int ID_TUM_BIRINCI_SIL = 10062;
inline constexpr int ID_TUM_TAMAMLANMIS_SIL = 10063;
inline constexpr int ID_TUM_SIL = 10064;

inline constexpr int ID_TARTI_KACIRMA_AKTIF = 10070;
inline constexpr int ID_BELIRLEYICI_AGIRLIK = 10071;
inline constexpr int ID_BELIRLEYICI_BIRIM = 10072;
inline constexpr int ID_SUPHELI_LIST = 10073;
inline constexpr int ID_SUPHELI_SIL = 10074;
inline constexpr int ID_SUPHELI_GOSTER = 10075;

inline constexpr int ID_GIRIS_LOGO = 10080;
inline constexpr int ID_GIRIS_PROGRAM = 10081;
inline constexpr int ID_GIRIS_SIFRE = 10082;

inline constexpr int ID_OP_RESIM = 10090;
inline constexpr int ID_OP_AD = 10091;
inline constexpr int ID_OP_SIFRE = 10092;
inline constexpr int ID_OP_SIFRE_TEKRAR = 10093;
inline constexpr int ID_OP_HAK = 10094;

inline constexpr int ID_TD_FISNO = 10110;
inline constexpr int ID_TD_PLAKA = 10111;
// Label i of the five sits at ID_TD_ETIKET + i, from 10112 up to 10116, which ends just below
// ID_TD_KOD.
inline constexpr int ID_TD_ETIKET = 10112;  // five labels from here
// Field i sits at ID_TD_KOD + i, from 10117 to 10121, still below ID_DG_RESIM at 10130.
inline constexpr int ID_TD_KOD = 10117;     // five fields from here

inline constexpr int ID_DG_RESIM = 10130;
inline constexpr int ID_DG_AD = 10131;
inline constexpr int ID_DG_DEGER = 10132;

inline constexpr int ID_TKB_RESIM = 10140;
inline constexpr int ID_TKB_TARIH = 10141;
inline constexpr int ID_TKB_OPERATOR = 10142;
inline constexpr int ID_TKB_AGIRLIK = 10143;
inline constexpr int ID_TKB_ACIKLAMA = 10144;

// Controls of pages 7 to 13 (built by their page classes).
inline constexpr int ID_FIS_YAZICISI = 10200;
// From 10200 each page takes a block of ten: printer 10200, indicator 10210, indicator search
// 10220, ticket-format variables 10230, both ticket templates 10240 and import/export 10250.
inline constexpr int ID_RAPOR_YAZICISI = 10201;
// YaziciFunc creates the control with this id hidden, together with its label.
inline constexpr int ID_EPSON_PORT = 10202;
inline constexpr int ID_EPSON_KAGIT_BOYU = 10203;
inline constexpr int ID_INDIKATOR_LIST = 10210;
inline constexpr int ID_INDIKATOR_DEGISTIR = 10211;
inline constexpr int ID_INDIKATOR_DUZENLE = 10212;
inline constexpr int ID_SUREKLI_ARA = 10220;
inline constexpr int ID_ARANMAYACAK = 10221;
inline constexpr int ID_ARANACAK = 10222;
inline constexpr int ID_ADRES_EKLE = 10223;
inline constexpr int ID_ADRES_CIKAR = 10224;
inline constexpr int ID_DEGISKEN_LIST = 10230;
inline constexpr int ID_DEGISKEN_EKLE = 10231;
inline constexpr int ID_DEGISKEN_CIKAR = 10232;
inline constexpr int ID_DEGISKEN_DUZENLE = 10233;
inline constexpr int ID_VARSAYILAN_DEGISKENLER = 10234;
// Both ticket-format pages use ID_SABLON and the three ids after it. Their controls differ only by
// name, which starts with giris on one page and cikis on the other.
inline constexpr int ID_SABLON = 10240;
inline constexpr int ID_DENEME_FISI = 10241;
inline constexpr int ID_VARSAYILAN_FORMAT = 10242;
inline constexpr int ID_VARSAYILAN_FORMAT_A5 = 10243;
// The first three ids are the import buttons and the last three the export buttons, each group in
// its own box on the import/export page.
inline constexpr int ID_IMPORT_DB = 10250;
inline constexpr int ID_IMPORT_CFG = 10251;
inline constexpr int ID_IMPORT_FIS_FORMAT = 10252;
inline constexpr int ID_EXPORT_DB = 10253;
inline constexpr int ID_EXPORT_CFG = 10254;
inline constexpr int ID_EXPORT_FIS_FORMAT = 10255;

// The centred picture and bold title of every page, then a line across it.
void SayfaBasligi(wxWindow* parent, wxSizer* sizer, const wxString& title);

wxSizer* MainFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxMenuBar* MenuBarFunc();

// Pages 0 to 6; each leaves the headline's picture control (ID_BASLIK_RESIM) empty.
wxSizer* VeritabaniFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* OperatorlerFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* BaslikFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* YoneticiSifresiFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* SiradakiFisNoFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* TartiIptalFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* TartiKacirmaFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);

wxSizer* YoneticiGirisFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* OperatorEkleFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* OperatorDuzenleFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* OperatorSifreDegistirFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* TartiDuzenleFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* DegiskenEkleFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* DegiskenDuzenleFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);
wxSizer* TartiKacirmaBilgisiFunc(wxWindow* parent, bool call_fit = true, bool set_sizer = true);

}  // namespace zozere::dalmora_wdr
