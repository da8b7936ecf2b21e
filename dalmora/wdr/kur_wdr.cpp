/*
 * Builds the setup wizard's eleven pages and its two indicator dialogs as sizer trees of controls.
 * Every wizard page goes through sayfa, which puts the sihirbaz picture in a fixed left column
 * beside a growing right column; metinli starts that column with the page's wrapped text and the
 * page function then fills it. The two dialogs build their own single column instead. Each builder
 * ends in finish, which attaches the tree to the parent only when set_sizer is true. Controls take
 * their ids from kur_wdr.h and the inputs also get names through SetName; radio pairs and
 * checkboxes start set, so a fresh page always has a choice made.
 */
#include "dalmora/wdr/kur_wdr.h"

#include <wx/listctrl.h>

#include "dalmora/view/mychecklistctrl.h"
#include "view/image/image.h"
#include "view/mystaticbitmap.h"
#include "view/staticwraptext.h"

namespace zozere::kur_wdr {

namespace {

// With set_sizer false the sizer comes back unattached and call_fit is ignored, so the caller must
// place it itself. With set_sizer true the parent owns the sizer, and SetSizeHints makes the
// parent's minimum size fit the content.
wxSizer* finish(wxWindow* parent, wxSizer* top, bool call_fit, bool set_sizer)
{
    if (set_sizer) {
        parent->SetSizer(top);
        if (call_fit)
            top->SetSizeHints(parent);
    }
    return top;
}

// The picture column and the growing content column every page has.
wxSizer* sayfa(wxWindow* parent, wxSizer* icerik, bool call_fit, bool set_sizer)
{
    // Two columns, where column 1 and row 0 grow, so the content takes all extra width and height
    // while the picture keeps its own size at the top left.
    auto* top = new wxFlexGridSizer(2, 0, 0);
    top->AddGrowableCol(1);
    top->AddGrowableRow(0);
    // Every page uses ID_SIHIRBAZ for its picture; ids repeat from page to page, so they are
    // unique only within one page's parent.
    top->Add(new MyStaticBitmap(parent, ID_SIHIRBAZ, image::bitmap("sihirbaz")), 0, wxALIGN_TOP | wxALL, 5);
    top->Add(icerik, 1, wxGROW | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* metinli(wxWindow* parent, const char* metin)
{
    // Callers append their own controls below the text in this column, so the text is always its
    // first item.
    auto* col = new wxBoxSizer(wxVERTICAL);
    auto* t = new StaticWrapText(parent, ID_METIN, wxs(tr(metin)));
    // The unwrapped text, for whoever names the page.
    t->wxControl::SetLabel(wxs(tr(metin)));
    col->Add(t, 0, wxGROW | wxALL, 5);
    return col;
}

// wxRB_GROUP starts a new radio group, and the buttons created after it join that group, so the
// second button of a pair must be made right after the first. The first is also checked, leaving
// one option of each group always selected.
wxRadioButton* secenek(wxWindow* parent, int id, const char* etiket, const char* ad, bool ilk)
{
    auto* r = new wxRadioButton(parent, id, wxs(tr(etiket)), wxDefaultPosition, wxDefaultSize, ilk ? wxRB_GROUP : 0);
    r->SetName(ad);
    if (ilk)
        r->SetValue(true);
    return r;
}

// Question text and a Yes/No pair (pages 6, 7 and 9).
wxSizer* evetHayir(wxWindow* parent, const char* soru, bool call_fit, bool set_sizer)
{
    wxSizer* col = metinli(parent, soru);
    col->Add(secenek(parent, ID_EVET, N_("&Yes"), "evet", true), 0, wxALL, 5);
    col->Add(secenek(parent, ID_HAYIR, N_("&No"), "hayir", false), 0, wxALL, 5);
    return sayfa(parent, col, call_fit, set_sizer);
}

wxCheckBox* kutu(wxWindow* parent, int id, const char* etiket, const char* ad)
{
    // Every checkbox built here starts ticked, so on pages 8 and 10 each kind of information
    // begins chosen for import.
    auto* c = new wxCheckBox(parent, id, wxs(tr(etiket)));
    c->SetName(ad);
    c->SetValue(true);
    return c;
}

// Label, file field and browse button in a row.
wxSizer* dosyaSatiri(wxWindow* parent, const char* etiket)
{
    // Three columns, of which only the file field's column grows; the field starts 200 pixels
    // wide, and the label and button keep their own size.
    auto* row = new wxFlexGridSizer(3, 0, 0);
    row->AddGrowableCol(1);
    row->Add(new wxStaticText(parent, wxID_ANY, wxs(tr(etiket))), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Pages 8 and 10 both use ID_DOSYA and the name dosya for this field.
    auto* dosya = new wxTextCtrl(parent, ID_DOSYA, wxEmptyString, wxDefaultPosition, wxSize(200, -1));
    dosya->SetName("dosya");
    row->Add(dosya, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxButton(parent, ID_GOZAT, wxs(_("Br&owse..."))), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return row;
}

void sutunlar(MyListCtrl* liste, const std::initializer_list<std::pair<const char*, int>>& sutun)
{
    // Columns are appended in list order. Each pair holds an N_-marked title, which tr translates
    // here, and a width in pixels.
    for (const auto& [baslik, genislik] : sutun)
        liste->sutunEkle(wxs(tr(baslik)), wxLIST_FORMAT_LEFT, genislik);
}

// "Indicators Found:" on the left, the search button on the right.
wxSizer* aramaSatiri(wxWindow* parent)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(parent, wxID_ANY, wxs(_("Indicators Found:"))), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The stretch spacer takes all free width, pushing the search button to the right edge.
    row->AddStretchSpacer(1);
    auto* ara = new wxButton(parent, ID_ARA, wxs(_("Click here to &search")));
    ara->SetName("ara");
    row->Add(ara, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return row;
}

}  // namespace

// size.y sets both the start height and the minimum height, 160 on page 2 and in the dialog. The
// minimum width is 100 whatever size.x is.
MyCheckListCtrl* indikatorListesi(wxWindow* parent, wxWindowID id, const wxSize& size)
{
    auto* liste = new MyCheckListCtrl(parent, id, wxDefaultPosition, size, wxLC_REPORT | wxBORDER_SUNKEN);
    liste->SetName("indikatorler");
    // The columns may be wider than the window; the list scrolls.
    liste->SetMinSize(wxSize(100, size.y));
    return liste;
}

wxSizer* Kur0Func(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return sayfa(parent, metinli(parent, N_("Welcome to the Setup Wizard. This wizard will guide you through setup.")),
                 call_fit, set_sizer);
}

wxSizer* Kur1Func(wxWindow* parent, bool call_fit, bool set_sizer)
{
    wxSizer* col = metinli(parent, N_("You can make a new setup or you can make a setup by importing information from "
                                      "old setups.\nPlease choose what you want to do."));
    // The new-setup option is made first, so it starts selected.
    col->Add(secenek(parent, ID_YENI, N_("Make a &new setup"), "yeni", true), 0, wxALL, 5);
    col->Add(secenek(parent, ID_ITHAL, N_("Make setup by &importing information"), "ithal", false), 0, wxALL, 5);
    return sayfa(parent, col, call_fit, set_sizer);
}

wxSizer* Kur2Func(wxWindow* parent, bool call_fit, bool set_sizer)
{
    wxSizer* col = metinli(parent, N_("Select the indicators that you will use with the program."));
    col->Add(aramaSatiri(parent), 0, wxGROW | wxALL, 0);
    MyCheckListCtrl* liste = indikatorListesi(parent, ID_INDIKATORLER, wxSize(-1, 160));
    // Five columns of 100 pixels, 500 in all, are wider than the list's 100-pixel minimum, so the
    // list scrolls sideways when the page is narrow.
    sutunlar(liste, {{N_("Indicator"), 100},
                     {N_("Address"), 100},
                     {N_("Serial Number"), 100},
                     {N_("Capacity"), 100},
                     {N_("Interval"), 100}});
    // Proportion 1 gives the list the column's spare height above its 160-pixel minimum.
    col->Add(liste, 1, wxGROW | wxALL, 5);
    return sayfa(parent, col, call_fit, set_sizer);
}

wxSizer* Kur3Func(wxWindow* parent, bool call_fit, bool set_sizer)
{
    wxSizer* col = metinli(parent, N_("Enter the administrator password."));
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    // Column 1 grows, so both password fields widen with the page; wxTE_PASSWORD hides what is
    // typed in either.
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(parent, wxID_ANY, wxs(_("Choose a password:"))), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* sifre = new wxTextCtrl(parent, ID_SIFRE, wxEmptyString, wxDefaultPosition, wxSize(150, -1), wxTE_PASSWORD);
    sifre->SetName("sifre");
    grid->Add(sifre, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(new wxStaticText(parent, wxID_ANY, wxs(_("Re-enter password:"))), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* tekrar =
        new wxTextCtrl(parent, ID_SIFRE_TEKRAR, wxEmptyString, wxDefaultPosition, wxSize(150, -1), wxTE_PASSWORD);
    tekrar->SetName("sifreTekrar");
    grid->Add(tekrar, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    col->Add(grid, 0, wxGROW | wxALL, 5);
    return sayfa(parent, col, call_fit, set_sizer);
}

wxSizer* Kur4Func(wxWindow* parent, bool call_fit, bool set_sizer)
{
    wxSizer* col = metinli(parent, N_("Enter the code fields."));
    auto* row = new wxFlexGridSizer(2, 0, 0);
    // Column 0 holds the code-field panel and grows; the Add and Remove buttons keep their size in
    // column 1, aligned to the top.
    row->AddGrowableCol(0);
    // The rows "Code Field %d:" are added to this panel by the page.
    auto* panel = new wxPanel(parent, ID_KOD_PANEL);
    panel->SetName("kodAlanlar");
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    // The panel's grid starts empty, with its second column growable.
    panel->SetSizer(grid);
    row->Add(panel, 1, wxGROW | wxALL, 0);
    auto* dugmeler = new wxBoxSizer(wxVERTICAL);
    // The buttons are children of the page, not of the panel, so destroying the panel's children
    // does not touch them.
    dugmeler->Add(new wxButton(parent, ID_EKLE, wxs(_("&Add"))), 0, wxGROW | wxALL, 5);
    dugmeler->Add(new wxButton(parent, ID_SIL, wxs(_("&Remove"))), 0, wxGROW | wxALL, 5);
    row->Add(dugmeler, 0, wxALIGN_TOP | wxALL, 0);
    col->Add(row, 1, wxGROW | wxALL, 5);
    return sayfa(parent, col, call_fit, set_sizer);
}

wxSizer* Kur5Func(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return sayfa(parent, metinli(parent, N_("You have successfully completed the setup wizard.")), call_fit, set_sizer);
}

wxSizer* Kur6Func(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return evetHayir(parent, N_("A previously made setup detected.\nDo you want to use this setup?"), call_fit,
                     set_sizer);
}

wxSizer* Kur7Func(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return evetHayir(parent, N_("Do you want to import information from another database?"), call_fit, set_sizer);
}

wxSizer* Kur8Func(wxWindow* parent, bool call_fit, bool set_sizer)
{
    wxSizer* col = metinli(parent, N_("Select the database file and choose the information you want to import."));
    col->Add(dosyaSatiri(parent, N_("Database File:")), 0, wxGROW | wxALL, 0);
    auto* kutular = new wxFlexGridSizer(2, 0, 0);
    // Both columns grow, so the two groups of five checkboxes share the width equally.
    kutular->AddGrowableCol(0);
    kutular->AddGrowableCol(1);
    auto* sol = new wxBoxSizer(wxVERTICAL);
    sol->Add(kutu(parent, ID_TARTILAR, N_("&Weighings"), "tartilar"), 0, wxALL, 3);
    sol->Add(kutu(parent, ID_PLAKALAR, N_("&License Plates"), "plakalar"), 0, wxALL, 3);
    sol->Add(kutu(parent, ID_OPERATORLER, N_("O&perators"), "operatorler"), 0, wxALL, 3);
    sol->Add(kutu(parent, ID_KOD_ALANLAR, N_("Code &Fields"), "kodAlanlar"), 0, wxALL, 3);
    sol->Add(kutu(parent, ID_KOD_ALAN_DEGERLERI, N_("Code Field &Values"), "kodAlanDegerleri"), 0, wxALL, 3);
    auto* sag = new wxBoxSizer(wxVERTICAL);
    // These are kur_wdr's own ids, not the dalmora_wdr constants of the same names.
    sag->Add(kutu(parent, ID_YONETICI_SIFRESI, N_("&Admin Password"), "yoneticiSifresi"), 0, wxALL, 3);
    sag->Add(kutu(parent, ID_BASLIK, N_("&Header"), "baslik"), 0, wxALL, 3);
    sag->Add(kutu(parent, ID_SIRADAKI_FIS_NO, N_("Next Ticket N&umber"), "siradakiFisNo"), 0, wxALL, 3);
    sag->Add(kutu(parent, ID_SABIT_DARALAR, N_("Constant &Tares"), "sabitDaralar"), 0, wxALL, 3);
    sag->Add(kutu(parent, ID_TARTI_KACIRMA, N_("U&nsaved Weighings Settings"), "tartiKacirma"), 0, wxALL, 3);
    kutular->Add(sol, 0, wxGROW | wxALL, 5);
    kutular->Add(sag, 0, wxGROW | wxALL, 5);
    col->Add(kutular, 0, wxGROW | wxALL, 0);
    return sayfa(parent, col, call_fit, set_sizer);
}

wxSizer* Kur9Func(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return evetHayir(parent, N_("Do you want to import program options?"), call_fit, set_sizer);
}

wxSizer* Kur10Func(wxWindow* parent, bool call_fit, bool set_sizer)
{
    wxSizer* col = metinli(parent, N_("Select a program options file and choose the information you want to import."));
    col->Add(dosyaSatiri(parent, N_("Program Options File:")), 0, wxGROW | wxALL, 0);
    col->Add(kutu(parent, ID_YAZICI_SECENEKLERI, N_("&Printer Options"), "yaziciSecenekleri"), 0, wxALL, 5);
    col->Add(kutu(parent, ID_INDIKATOR_SECENEKLERI, N_("&Indicator Options"), "indikatorSecenekleri"), 0, wxALL, 5);
    return sayfa(parent, col, call_fit, set_sizer);
}

wxSizer* IndikatorDegistirFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    // One column of four rows: picture and text (0), search row (1), list (2) and buttons (3).
    // Only row 2 grows, so resizing the dialog resizes just the list.
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    top->AddGrowableRow(2);
    auto* ust = new wxFlexGridSizer(2, 0, 0);
    ust->AddGrowableCol(1);
    ust->Add(new MyStaticBitmap(parent, ID_RESIM, image::bitmap("indikator_degistir")), 0,
             wxALIGN_CENTER | wxALL, 5);
    ust->Add(new StaticWrapText(parent, ID_METIN, wxs(_("Select the indicators that you will use with the program."))),
             0, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(ust, 0, wxGROW | wxALL, 5);
    top->Add(aramaSatiri(parent), 0, wxGROW | wxALL, 0);
    MyCheckListCtrl* liste = indikatorListesi(parent, ID_INDIKATORLER, wxSize(-1, 160));
    // These columns are wider than on page 2: 150+100+150+100+100 = 600 pixels, so the list
    // scrolls when the dialog is narrower than that.
    sutunlar(liste, {{N_("Indicator"), 150},
                     {N_("Address"), 100},
                     {N_("Serial Number"), 150},
                     {N_("Capacity"), 100},
                     {N_("Interval"), 100}});
    top->Add(liste, 1, wxGROW | wxALL, 5);
    auto* dugmeler = new wxBoxSizer(wxHORIZONTAL);
    // wxID_OK and wxID_CANCEL are the standard ids that a wxDialog parent answers by closing with
    // that code. SetDefault lets Enter press OK.
    auto* tamam = new wxButton(parent, wxID_OK, wxs(_("&OK")));
    tamam->SetDefault();
    dugmeler->Add(tamam, 0, wxALL, 5);
    dugmeler->Add(new wxButton(parent, wxID_CANCEL, wxs(_("&Cancel"))), 0, wxALL, 5);
    top->Add(dugmeler, 0, wxALIGN_RIGHT | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* IndikatorBilgisiFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    // No row is growable here, so the dialog keeps its fitted height and only the column widens.
    top->Add(new MyStaticBitmap(parent, ID_RESIM, image::bitmap("indikator_degistir")), 0, wxALIGN_CENTER | wxALL, 5);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(parent, wxID_ANY, wxs(_("Indicator Number:"))), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The number and the indicator are read-only texts left empty; only the nickname field can be
    // edited.
    auto* no = new wxStaticText(parent, ID_INDIKATOR_NO, wxEmptyString);
    no->SetName("indikatorNo");
    grid->Add(no, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(new wxStaticText(parent, wxID_ANY, wxs(_("Indicator:"))), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* ind = new wxStaticText(parent, ID_INDIKATOR, wxEmptyString);
    ind->SetName("indikator");
    grid->Add(ind, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(new wxStaticText(parent, wxID_ANY, wxs(_("Nickname:"))), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* isim = new wxTextCtrl(parent, ID_TAKMA_ISIM, wxEmptyString);
    isim->SetName("indikatorTakmaIsim");
    grid->Add(isim, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(grid, 0, wxGROW | wxALL, 5);
    auto* dugmeler = new wxBoxSizer(wxHORIZONTAL);
    auto* tamam = new wxButton(parent, wxID_OK, wxs(_("&OK")));
    tamam->SetDefault();
    dugmeler->Add(tamam, 0, wxALL, 5);
    dugmeler->Add(new wxButton(parent, wxID_CANCEL, wxs(_("&Cancel"))), 0, wxALL, 5);
    top->Add(dugmeler, 0, wxALIGN_RIGHT | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

}  // namespace zozere::kur_wdr
