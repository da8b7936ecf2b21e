/*
 * Lays out the administration window's pages for printers, indicators, indicator search,
 * ticket-format variables, the two ticket templates, and information import and export. Each page
 * opens with SayfaBasligi's headline, adds its controls in a column or box sizer, and ends in
 * bitir, which attaches the tree to the parent only when set_sizer is true. Buttons and choices
 * come from dugme and liste, so each of them also gets a name. sablonSayfasi builds both template
 * pages from one flag, giving them the same ids and names that differ by a prefix.
 */
#include "dalmora/wdr/sayfa_wdr.h"

#include <initializer_list>
#include <wx/listbox.h>

#include "dalmora/presenter/dalmora_presenter.h"
#include "dalmora/view/mylistctrl.h"
#include "dalmora/wdr/dalmora_wdr.h"
#include "model/translation.h"
#include "view/staticwraptext.h"
#include "view/util.h"

namespace zozere::dalmora_wdr {

namespace {

// With set_sizer false the sizer is returned unattached and call_fit has no effect. With it true
// the parent owns the sizer, and SetSizeHints fits the parent's minimum size.
wxSizer* bitir(wxWindow* parent, wxSizer* top, bool call_fit, bool set_sizer)
{
    if (set_sizer) {
        parent->SetSizer(top);
        if (call_fit)
            top->SetSizeHints(parent);
    }
    return top;
}

wxButton* dugme(wxWindow* parent, int id, const wxString& etiket, const std::string& ad)
{
    auto* b = new wxButton(parent, id, etiket);
    b->SetName(ad);
    return b;
}

wxChoice* liste(wxWindow* parent, int id, const char* ad, long style = 0, wxSize size = wxDefaultSize)
{
    // The choice starts empty; YaziciFunc fills the two printer choices but leaves the
    // paper-length one empty.
    auto* c = new wxChoice(parent, id, wxDefaultPosition, size, wxArrayString(), style);
    c->SetName(ad);
    return c;
}

wxFlexGridSizer* sutun(int buyuyenSatir)
{
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    // A negative index means no growable row, and the check keeps a negative value from turning
    // into a huge size_t index. The index counts the rows SayfaBasligi adds first, so adding a row
    // above the growing one means raising it.
    if (buyuyenSatir >= 0)
        top->AddGrowableRow(static_cast<std::size_t>(buyuyenSatir));
    return top;
}

wxSizer* sablonSayfasi(wxWindow* parent, bool cikis, bool call_fit, bool set_sizer)
{
    auto* top = sutun(2);
    SayfaBasligi(parent, top, wxs(cikis ? _("2. Weighing Ticket Format") : _("1. Weighing Ticket Format")));
    auto* metin = new wxTextCtrl(parent, ID_SABLON, wxEmptyString, wxDefaultPosition, wxSize(100, 100),
                                 wxTE_MULTILINE | wxHSCROLL);
    // With cikis true the names start with cikis, as in cikisTartiFisiFormati and
    // cikisFisiVarsayilanFormatA5; with false they start with giris. The ids stay the same on both
    // pages.
    metin->SetName(cikis ? "cikisTartiFisiFormati" : "girisTartiFisiFormati");
    // A fixed-width font keeps the template's characters lined up in columns.
    metin->SetFont(view::getMonoFont());
    top->Add(metin, 0, wxGROW | wxALL, 5);
    // Two rows, so that the buttons fit the page's width in either language.
    const std::string onek = cikis ? "cikis" : "giris";
    top->Add(dugme(parent, ID_DENEME_FISI, wxs(_("&Print Trial Ticket")), onek + "DenemeFisiYazdir"), 0,
             wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(dugme(parent, ID_VARSAYILAN_FORMAT, wxs(_("&Default Format")), onek + "FisiVarsayilanFormat"), 0,
             wxALL, 5);
    // " A5" is appended after translation, so only the Default Format part is translated, and both
    // default buttons carry the same mnemonic D.
    row->Add(dugme(parent, ID_VARSAYILAN_FORMAT_A5, wxs(_("&Default Format") + std::string(" A5")),
                   onek + "FisiVarsayilanFormatA5"),
             0, wxALL, 5);
    top->Add(row, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    return bitir(parent, top, call_fit, set_sizer);
}

}  // namespace

wxSizer* YaziciFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SayfaBasligi(parent, top, wxs(_("Printer")));
    auto* genel = new wxStaticBoxSizer(wxVERTICAL, parent, wxs(_("General")));
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    wxChoice* fis = liste(parent, ID_FIS_YAZICISI, "fisYazicisi");
    wxChoice* rapor = liste(parent, ID_RAPOR_YAZICISI, "raporYazicisi");
    // Both choices get the same three entries in the same order, so an index means the same
    // printer kind in either; the entries are added without tr.
    for (wxChoice* c : {fis, rapor})
        for (const char* etiket : {YAZICI_KULLANILMIYOR, YAZICI_SISTEM_ESCP, YAZICI_HTML})
            c->Append(wxs(etiket));
    grid->Add(new wxStaticText(parent, wxID_ANY, wxs(_("Ticket Printer:"))), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(fis, 0, wxGROW | wxALL, 5);
    grid->Add(new wxStaticText(parent, wxID_ANY, wxs(_("Report Printer:"))), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(rapor, 0, wxGROW | wxALL, 5);
    genel->Add(grid, 0, wxGROW | wxALL, 0);
    top->Add(genel, 0, wxGROW | wxALL, 5);

    // The port controls are never shown: the direct port stays as the options hold it.
    auto* diger = new wxStaticBoxSizer(wxVERTICAL, parent, wxEmptyString);
    auto* grid2 = new wxFlexGridSizer(2, 0, 0);
    auto* portEtiket = new wxStaticText(parent, wxID_ANY, wxs(_("Port:")));
    wxChoice* port = liste(parent, ID_EPSON_PORT, "epsonPort", 0, wxSize(100, -1));
    grid2->Add(portEtiket, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid2->Add(port, 0, wxALL, 5);
    // Hidden windows take no room in a sizer, so the grid shows only the paper-length row.
    portEtiket->Hide();
    port->Hide();
    // wxCB_SORT keeps the entries in sorted order, so an entry's index may differ from the order
    // in which it was appended.
    wxChoice* kagit = liste(parent, ID_EPSON_KAGIT_BOYU, "epsonKagitBoyu", wxCB_SORT, wxSize(100, -1));
    grid2->Add(new wxStaticText(parent, wxID_ANY, wxs(_("Paper Length (inch):"))), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid2->Add(kagit, 0, wxALL, 5);
    diger->Add(grid2, 0, wxGROW | wxALL, 0);
    top->Add(diger, 0, wxGROW | wxALL, 5);
    return bitir(parent, top, call_fit, set_sizer);
}

wxSizer* IndikatorFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun(3);
    SayfaBasligi(parent, top, wxs(_("Indicator")));
    top->Add(new StaticWrapText(parent, wxID_ANY, wxs(_("Indicators that are being used with the program:"))), 0,
             wxGROW | wxALL, 5);
    auto* liste = new MyListCtrl(parent, ID_INDIKATOR_LIST, wxDefaultPosition, wxSize(50, 120),
                                 wxLC_REPORT | wxLC_SINGLE_SEL | wxSUNKEN_BORDER);
    liste->SetName("indikatorler");
    // The minimum matches the start size, so the list never shrinks below 50 by 120 pixels.
    liste->SetMinSize(wxSize(50, 120));
    top->Add(liste, 0, wxGROW | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(dugme(parent, ID_INDIKATOR_DEGISTIR, wxs(_("&Change...")), "indikatorDegistir"), 0, wxALL, 5);
    row->Add(dugme(parent, ID_INDIKATOR_DUZENLE, wxs(_("&Edit...")), "indikatorDuzenle"), 0, wxALL, 5);
    top->Add(row, 0, wxALIGN_CENTER | wxALL, 5);
    return bitir(parent, top, call_fit, set_sizer);
}

wxSizer* IndikatorAramaFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun(3);
    SayfaBasligi(parent, top, wxs(_("Indicator Search")));
    auto* surekli = new wxCheckBox(parent, ID_SUREKLI_ARA, wxs(_("Always Searc&h Indicators")));
    surekli->SetName("surekliIndikatorAra");
    top->Add(surekli, 0, wxALL, 5);
    auto* kutuSizer = new wxStaticBoxSizer(wxHORIZONTAL, parent, wxs(_("Addresses To Search Indicators")));
    // Extended selection lets several addresses be picked at once; wxLB_SORT keeps each box
    // ordered, so an entry can change position as others are added.
    const long stil = wxLB_EXTENDED | wxLB_SORT | wxLB_ALWAYS_SB;
    // Builds one labelled list-box column. It captures parent and stil by reference and runs only
    // inside this function.
    auto sutunu = [&](const char* baslik, int id, const char* ad) {
        auto* s = new wxBoxSizer(wxVERTICAL);
        s->Add(new StaticWrapText(parent, wxID_ANY, wxs(tr(baslik))), 0, wxGROW | wxALL, 5);
        auto* kutu = new wxListBox(parent, id, wxDefaultPosition, wxSize(100, 100), wxArrayString(), stil);
        kutu->SetName(ad);
        s->Add(kutu, 1, wxGROW | wxALL, 5);
        return s;
    };
    // Both list columns have proportion 1 and share the width equally; the Add and Remove buttons
    // between them keep their own size, centred vertically.
    kutuSizer->Add(sutunu(N_("Addresses not to be searched:"), ID_ARANMAYACAK, "indikatorAranmayacakAdresler"), 1,
                   wxGROW | wxALL, 0);
    auto* orta = new wxBoxSizer(wxVERTICAL);
    orta->Add(dugme(parent, ID_ADRES_EKLE, wxs(_("&Add ->")), "indikatorAranacakAdresEkle"), 0, wxALL, 5);
    orta->Add(dugme(parent, ID_ADRES_CIKAR, wxs(_("<- &Remove")), "indikatorAranacakAdresCikar"), 0, wxALL, 5);
    kutuSizer->Add(orta, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0);
    kutuSizer->Add(sutunu(N_("Addresses to be searched:"), ID_ARANACAK, "indikatorAranacakAdresler"), 1,
                   wxGROW | wxALL, 0);
    top->Add(kutuSizer, 0, wxGROW | wxALL, 5);
    return bitir(parent, top, call_fit, set_sizer);
}

wxSizer* FisFormatiFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun(3);
    SayfaBasligi(parent, top, wxs(_("Ticket Format")));
    top->Add(new wxStaticText(parent, wxID_ANY, wxs(_("User defined variables:"))), 0, wxALL, 5);
    auto* liste = new MyListCtrl(parent, ID_DEGISKEN_LIST, wxDefaultPosition, wxSize(160, 100),
                                 wxLC_REPORT | wxLC_SINGLE_SEL | wxSUNKEN_BORDER);
    liste->SetName("degiskenler");
    top->Add(liste, 0, wxGROW | wxALL, 5);
    // Two rows, so that the buttons fit the page's width in either language.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(dugme(parent, ID_DEGISKEN_EKLE, wxs(_("&Add...")), "degiskenEkle"), 0, wxALL, 5);
    row->Add(dugme(parent, ID_DEGISKEN_CIKAR, wxs(_("&Remove")), "degiskenCikar"), 0, wxALL, 5);
    row->Add(dugme(parent, ID_DEGISKEN_DUZENLE, wxs(_("&Edit...")), "degiskenDuzenle"), 0, wxALL, 5);
    top->Add(row, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT | wxTOP, 5);
    top->Add(dugme(parent, ID_VARSAYILAN_DEGISKENLER, wxs(_("&Default Variables")), "varsayilanDegiskenler"), 0,
             wxALIGN_CENTER | wxALL, 5);
    return bitir(parent, top, call_fit, set_sizer);
}

wxSizer* GirisTartiFisFormatiFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return sablonSayfasi(parent, false, call_fit, set_sizer);
}

wxSizer* CikisTartiFisFormatiFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return sablonSayfasi(parent, true, call_fit, set_sizer);
}

wxSizer* BilgiAktarmaFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SayfaBasligi(parent, top, wxs(_("Information Import/Export")));
    // One button's id, its N_-marked label and its name.
    struct Dugme {
        int id;
        const char* etiket;
        const char* ad;
    };
    // Adds a boxed column with one full-width button per entry, in list order, and appends it to
    // top at once, so the import box comes above the export box.
    auto kutu = [&](const char* baslik, std::initializer_list<Dugme> dugmeler) {
        auto* s = new wxStaticBoxSizer(wxVERTICAL, parent, wxs(tr(baslik)));
        for (const Dugme& d : dugmeler)
            s->Add(dugme(parent, d.id, wxs(tr(d.etiket)), d.ad), 0, wxGROW | wxALL, 5);
        top->Add(s, 0, wxGROW | wxALL, 5);
    };
    kutu(N_("Import Information"),
         {{ID_IMPORT_DB, N_("&Import Information From Another Database..."), "importDb"},
          {ID_IMPORT_CFG, N_("I&mport Program Options From File..."), "importCfg"},
          {ID_IMPORT_FIS_FORMAT, N_("Import &Ticket Format From File..."), "importFisFormat"}});
    kutu(N_("Export Information"),
         {{ID_EXPORT_DB, N_("&Export Database..."), "exportDb"},
          {ID_EXPORT_CFG, N_("Export &Program Options..."), "exportCfg"},
          {ID_EXPORT_FIS_FORMAT, N_("Export Ticket F&ormat..."), "exportFisFormat"}});
    return bitir(parent, top, call_fit, set_sizer);
}

}  // namespace zozere::dalmora_wdr
