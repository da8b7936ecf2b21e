/*
 * Builds the layouts of the settings window: the main frame with its treebook, the menu bar, each
 * settings page, and the small dialogs for operators, weighing edits, variables and
 * unsaved-weighing details. Every layout function creates its controls as children of `parent` and
 * arranges them in the one-column flex grid from sutun. It then hands that grid to finish, which
 * may attach it to `parent`. Controls get the ids from the header and, mostly, window names, so
 * view code finds them after the layout runs. Settings pages start with SayfaBasligi, which adds
 * two rows; that is why their growable row indices count from 2.
 */
#include "dalmora/wdr/dalmora_wdr.h"

#include <algorithm>

#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/treebook.h>

#include "dalmora/view/mylistctrl.h"
#include "presenter/uitrace.h"
#include "view/mystaticbitmap.h"
#include "view/staticwraptext.h"
#include "view/util.h"

namespace zozere::dalmora_wdr {

namespace {

// The sizer is attached to `parent` only when `set_sizer` is true, and `call_fit` has effect only
// in that case. The sizer is returned either way, so a caller can place it inside another sizer.
wxSizer* finish(wxWindow* parent, wxSizer* top, bool call_fit, bool set_sizer)
{
    if (set_sizer) {
        parent->SetSizer(top);
        if (call_fit)
            top->SetSizeHints(parent);
    }
    return top;
}

// The label is translated through tr when the button is built, so callers pass N_-marked keys. The
// name lets code find the button by name as well as by id.
wxButton* button(wxWindow* parent, int id, const char* label, const char* name)
{
    auto* b = new wxButton(parent, id, wxs(tr(label)));
    b->SetName(name);
    return b;
}

// The id defaults to wxID_ANY, for labels that code never needs to find again.
wxStaticText* label(wxWindow* parent, const char* text, int id = wxID_ANY)
{
    return new wxStaticText(parent, id, wxs(tr(text)));
}

// Starts empty. `style` passes flags such as wxTE_PASSWORD, which masks what is typed.
wxTextCtrl* text(wxWindow* parent, int id, const char* name, long style = 0)
{
    auto* t = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, style);
    t->SetName(name);
    return t;
}

// "&OK" (the default button) and "&Cancel", at the right.
void okCancel(wxWindow* parent, wxSizer* top)
{
    // This adds one row to `top`, which callers must count when they choose growable rows.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(parent, wxID_OK, wxs(_("&OK")));
    ok->SetDefault();
    row->Add(ok, 0, wxALL, 5);
    row->Add(new wxButton(parent, wxID_CANCEL, wxs(_("&Cancel"))), 0, wxALL, 5);
    top->Add(row, 0, wxALIGN_RIGHT | wxALL, 5);
}

// One column that grows with the window's width. No row grows unless the caller adds one.
wxFlexGridSizer* sutun()
{
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    return top;
}

// An empty static text that view code fills in later, found by its id or name.
wxStaticText* deger(wxWindow* parent, int id, const char* name)
{
    auto* t = new wxStaticText(parent, id, wxEmptyString);
    t->SetName(name);
    return t;
}

}  // namespace

// Adds two rows to `sizer`: a centred picture with the title in 12-point bold, then a horizontal
// line. The page's own rows therefore start at index 2.
void SayfaBasligi(wxWindow* parent, wxSizer* sizer, const wxString& title)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new MyStaticBitmap(parent, ID_BASLIK_RESIM), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* yazi = new wxStaticText(parent, ID_BASLIK_YAZI, title);
    yazi->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    row->Add(yazi, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizer->Add(row, 0, wxALIGN_CENTER | wxALL, 0);
    sizer->Add(new wxStaticLine(parent, wxID_ANY), 0, wxGROW | wxALL, 5);
}

wxSizer* MainFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun();
    // Row 0 is the top line and row 1 the treebook, so the treebook takes all the extra height.
    top->AddGrowableRow(1);
    top->Add(new wxStaticLine(parent, wxID_ANY), 0, wxGROW | wxALL, 0);
    auto* book = new wxTreebook(parent, ID_TREEBOOK);
    book->SetName("ayarlar");
    top->Add(book, 0, wxGROW | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

wxMenuBar* MenuBarFunc()
{
    auto* bar = new wxMenuBar;
    auto* dosya = new wxMenu;
    // The accelerator is appended after translation, so a translated label still keeps "Ctrl-S".
    dosya->Append(wxID_SAVE, wxs(_("&Save Changes") + std::string("\tCtrl-S")));
    dosya->AppendSeparator();
    dosya->Append(wxID_EXIT, wxs(_("E&xit") + std::string("\tCtrl-Q")));
    bar->Append(dosya, wxs(_("&File")));
    auto* yardim = new wxMenu;
    yardim->Append(ID_MANUAL_MENU, wxs(_("Setup &Manual") + std::string("\tF12")));
    yardim->AppendSeparator();
    yardim->Append(wxID_ABOUT, wxs(_("&About Program")));
    bar->Append(yardim, wxs(_("&Help")));
    return bar;
}

wxSizer* VeritabaniFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun();
    SayfaBasligi(parent, top, wxs(_("Database")));
    // Created empty for the view to fill; it wraps to the page width.
    auto* metin = new StaticWrapText(parent, ID_VERITABANI_TEXT, wxEmptyString);
    metin->SetName("veritabani");
    top->Add(metin, 0, wxGROW | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(button(parent, ID_KOD_DUZENLE, N_("&Edit Codes..."), "kodDuzenle"), 0, wxALL, 10);
    auto* tarti = new wxButton(parent, ID_TARTI_DUZENLE, wxs("Tartı Düzenle..."));
    tarti->SetName("tartiDuzenle");
    row->Add(tarti, 0, wxALL, 10);
    top->Add(row, 0, wxALIGN_LEFT | wxALL, 0);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* OperatorlerFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun();
    // Row 2, right after the header's two rows, is the operator list, so the list takes the extra
    // height.
    top->AddGrowableRow(2);
    SayfaBasligi(parent, top, wxs(_("Operators")));
    auto* list = new MyListCtrl(parent, ID_OPERATOR_LIST, wxDefaultPosition, wxSize(160, 120),
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxSUNKEN_BORDER);
    list->SetName("operatorler");
    top->Add(list, 0, wxGROW | wxALL, 5);
    // With three columns, the five buttons fill one row of three and a second row of two.
    auto* grid = new wxFlexGridSizer(3, 2, 2);
    grid->Add(button(parent, ID_OPERATOR_EKLE, N_("&Add..."), "operatorEkle"), 0, wxGROW | wxALL, 2);
    grid->Add(button(parent, ID_OPERATOR_SIL, N_("&Remove"), "operatorSil"), 0, wxGROW | wxALL, 2);
    grid->Add(button(parent, ID_TUM_OPERATORLERI_SIL, N_("Re&move All"), "tumOperatorleriSil"), 0, wxGROW | wxALL, 2);
    grid->Add(button(parent, ID_OPERATOR_SIFRE, N_("&Change Password..."), "operatorSifreDegistir"), 0,
              wxGROW | wxALL, 2);
    grid->Add(button(parent, ID_OPERATOR_DUZENLE, N_("&Edit..."), "operatorDuzenle"), 0, wxGROW | wxALL, 2);
    top->Add(grid, 0, wxALIGN_CENTER | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* BaslikFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun();
    SayfaBasligi(parent, top, wxs(_("Header")));
    // The rows are added by the view, one per header line, in a pane that
    // scrolls so that the buttons stay in reach however many lines come in.
    auto* alan = new wxScrolledWindow(parent, ID_SATIRLAR, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
    alan->SetName("satirlar");
    // Scrolls vertically in steps of 10 pixels and never horizontally.
    alan->SetScrollRate(0, 10);
    // Each header line takes three cells, and only column 0 grows with the pane's width.
    auto* satirlar = new wxFlexGridSizer(3, 0, 0);
    satirlar->AddGrowableCol(0);
    alan->SetSizer(satirlar);
    top->Add(alan, 1, wxGROW | wxALL, 5);
    top->AddGrowableRow(2);  // after the headline's two rows
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(button(parent, ID_SATIR_EKLE, N_("&Add Line"), "satirEkle"), 0, wxALL, 5);
    row->Add(button(parent, ID_SATIR_SIL, N_("&Delete Line"), "satirSil"), 0, wxALL, 5);
    top->Add(row, 0, wxALIGN_CENTER | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* YoneticiSifresiFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun();
    SayfaBasligi(parent, top, wxs(_("Administrator Password")));
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    // Column 1 grows, so the password fields widen with the page while the labels keep their
    // width.
    grid->AddGrowableCol(1);
    grid->Add(label(parent, N_("Choose a password:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(text(parent, ID_YONETICI_SIFRESI, "yoneticiSifresi", wxTE_PASSWORD), 0, wxGROW | wxALL, 5);
    grid->Add(label(parent, N_("Re-enter password:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(text(parent, ID_YONETICI_SIFRESI_TEKRAR, "yoneticiSifresiTekrar", wxTE_PASSWORD), 0, wxGROW | wxALL,
              5);
    top->Add(grid, 0, wxGROW | wxALL, 5);
    top->Add(button(parent, ID_YONETICI_SIFRE_DEGISTIR, N_("&Change Password"), "yoneticiSifresiDegistir"), 0,
             wxALIGN_CENTER | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* SiradakiFisNoFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun();
    SayfaBasligi(parent, top, wxs(_("Ticket Number")));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(label(parent, N_("Next Ticket Number:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Accepts 1 to 99999 and starts at 1. With wxSP_WRAP, stepping up from 99999 goes to 1 and
    // stepping down from 1 goes to 99999.
    auto* spin = new wxSpinCtrl(parent, ID_SIRADAKI_FISNO, wxEmptyString, wxDefaultPosition, wxSize(100, -1),
                                wxSP_ARROW_KEYS | wxSP_WRAP, 1, 99999, 1);
    spin->SetName("siradakiFisno");
    // 100 pixels, or what the toolkit's field needs to show five digits and its buttons.
    spin->SetMinSize(wxSize(-1, -1));
    // If the best width is 120 the minimum becomes 120; if it is 80 the minimum stays at 100.
    spin->SetMinSize(wxSize(std::max(100, spin->GetBestSize().GetWidth()), -1));
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(row, 0, wxALIGN_CENTER | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* TartiIptalFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun();
    SayfaBasligi(parent, top, wxs(_("Cancel Weighing")));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(label(parent, N_("Memory Number:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The memory number is typed as free text into a field 100 pixels wide.
    auto* no = new wxTextCtrl(parent, ID_HAFIZA_NO, wxEmptyString, wxDefaultPosition, wxSize(100, -1));
    no->SetName("hafizaNo");
    row->Add(no, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(button(parent, ID_TARTI_IPTAL, N_("&Cancel Weighing"), "tartiIptalEt"), 0, wxALL, 5);
    top->Add(row, 0, wxALIGN_CENTER | wxALL, 5);
    top->Add(new wxStaticLine(parent, wxID_ANY), 0, wxGROW | wxALL, 5);
    // The three delete buttons stand apart from the cancel row, below a separating line.
    top->Add(button(parent, ID_TUM_BIRINCI_SIL, N_("Delete All Firs&t Weighings"), "tumBirinciSil"), 0,
             wxALIGN_CENTER | wxALL, 10);
    top->Add(button(parent, ID_TUM_TAMAMLANMIS_SIL, N_("Delete All Com&plete Weighings"), "tumTamamlanmisSil"), 0,
             wxALIGN_CENTER | wxALL, 10);
    top->Add(button(parent, ID_TUM_SIL, N_("Delete &All Weighings"), "tumSil"), 0, wxALIGN_CENTER | wxALL, 10);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* TartiKacirmaFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun();
    // Rows: 0 and 1 the header, 2 the check box, 3 the weight row, 4 the spacer, 5 the label and 6
    // the list. Row 6 is therefore the list, which takes the extra height.
    top->AddGrowableRow(6);
    SayfaBasligi(parent, top, wxs(_("Unsaved Weighings")));
    auto* aktif = new wxCheckBox(parent, ID_TARTI_KACIRMA_AKTIF, wxs(_("&Control unsaved weighings")));
    aktif->SetName("tartiKacirmaAktif");
    top->Add(aktif, 0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(label(parent, N_("Determinative Weight:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Accepts 1 to 999999, starts at 400, and wraps at both ends.
    auto* spin = new wxSpinCtrl(parent, ID_BELIRLEYICI_AGIRLIK, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS | wxSP_WRAP, 1, 999999, 400);
    spin->SetName("belirleyiciAgirlik");
    row->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // An empty label next to the spin control that the view fills with the weight unit.
    row->Add(deger(parent, ID_BELIRLEYICI_BIRIM, "belirleyiciAgirlikBirim"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(row, 0, wxALL, 0);
    // A fixed 20 by 20 spacer that takes row 4.
    top->Add(20, 20, 0, wxALL, 0);
    top->Add(label(parent, N_("Suspicious circumstances:")), 0, wxALL, 5);
    auto* list = new MyListCtrl(parent, ID_SUPHELI_LIST, wxDefaultPosition, wxSize(160, 100),
                                wxLC_REPORT | wxLC_SINGLE_SEL | wxSUNKEN_BORDER);
    list->SetName("supheliDurumlar");
    top->Add(list, 0, wxGROW | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(button(parent, ID_SUPHELI_SIL, N_("&Delete All"), "tumSupheliDurumlariSil"), 0, wxALL, 5);
    buttons->Add(button(parent, ID_SUPHELI_GOSTER, N_("&Show In Window"), "supheliDurumGoster"), 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* YoneticiGirisFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun();
    // This login layout has no page header. The logo is sized 150 by 67 and the program name is
    // created empty for the view to fill.
    top->Add(new MyStaticBitmap(parent, ID_GIRIS_LOGO, wxNullBitmap, wxDefaultPosition, wxSize(150, 67)), 0,
             wxALIGN_CENTER | wxALL, 5);
    auto* program = new wxStaticText(parent, ID_GIRIS_PROGRAM, wxEmptyString);
    program->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    top->Add(program, 0, wxALIGN_CENTER | wxALL, 5);
    auto* baslik = label(parent, N_("Administrator Login"));
    baslik->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    top->Add(baslik, 0, wxALIGN_CENTER | wxALL, 5);
    // A 300 by 5 spacer that keeps the dialog's single column at least 300 pixels wide.
    top->Add(300, 5, 0, wxALIGN_CENTER | wxALL, 0);
    auto* row = new wxFlexGridSizer(2, 0, 0);
    row->AddGrowableCol(1);
    row->Add(label(parent, N_("Password:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(text(parent, ID_GIRIS_SIFRE, "sifre", wxTE_PASSWORD), 0, wxGROW | wxALL, 5);
    top->Add(row, 0, wxGROW | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(parent, wxID_OK, wxs(_("&OK")));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 5);
    buttons->Add(new wxButton(parent, wxID_CANCEL, wxs(_("&Cancel"))), 0, wxALL, 5);
    top->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

namespace {

// Index 0 is "Yes" and index 1 "No", and the selection starts at "No". Every dialog that uses this
// gets the same id and name, so each dialog may hold only one such control.
wxChoice* hakSecimi(wxWindow* parent)
{
    wxArrayString secenekler;
    secenekler.Add(wxs(_("Yes")));
    secenekler.Add(wxs(_("No")));
    auto* c = new wxChoice(parent, ID_OP_HAK, wxDefaultPosition, wxDefaultSize, secenekler);
    c->SetName("birinciTartiSilebilir");
    c->SetSelection(1);
    return c;
}

// With a null `yazi` the row holds only the picture.
wxSizer* resimSatiri(wxWindow* parent, int id, const char* yazi)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new MyStaticBitmap(parent, id), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    if (yazi)
        row->Add(label(parent, yazi), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return row;
}

}  // namespace

wxSizer* OperatorEkleFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun();
    // Row 1 is the field grid, the only row that grows.
    top->AddGrowableRow(1);
    top->Add(resimSatiri(parent, ID_OP_RESIM, N_("Add operator.")), 0, wxALL, 5);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(label(parent, N_("Operator Name:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* ad = text(parent, ID_OP_AD, "ad");
    // The operator name is limited to 24 characters as it is typed.
    ad->SetMaxLength(24);
    grid->Add(ad, 0, wxGROW | wxALL, 5);
    grid->Add(label(parent, N_("Choose a password:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(text(parent, ID_OP_SIFRE, "sifre", wxTE_PASSWORD), 0, wxGROW | wxALL, 5);
    grid->Add(label(parent, N_("Re-enter password:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(text(parent, ID_OP_SIFRE_TEKRAR, "sifreTekrar", wxTE_PASSWORD), 0, wxGROW | wxALL, 5);
    grid->Add(label(parent, N_("Can delete 1. weighing:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(hakSecimi(parent), 0, wxALL, 5);
    top->Add(grid, 0, wxGROW | wxALL, 5);
    okCancel(parent, top);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* OperatorDuzenleFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun();
    top->AddGrowableRow(1);
    // Picture only and no password fields; the name is shown, not edited.
    top->Add(resimSatiri(parent, ID_OP_RESIM, nullptr), 0, wxALL, 5);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(label(parent, N_("Operator Name:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // ID_OP_AD is a wxTextCtrl in the add dialog but a wxStaticText here and in the password
    // dialog, so code that finds it must cast to the right type.
    grid->Add(deger(parent, ID_OP_AD, "ad"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(label(parent, N_("Can delete 1. weighing:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(hakSecimi(parent), 0, wxALL, 5);
    top->Add(grid, 0, wxGROW | wxALL, 5);
    okCancel(parent, top);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* OperatorSifreDegistirFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun();
    // A plain grid sizer gives all cells the same size, and no row of this dialog grows.
    auto* grid = new wxGridSizer(2, 0, 0);
    grid->Add(label(parent, N_("Operator:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(deger(parent, ID_OP_AD, "ad"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(label(parent, N_("Choose a password:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(text(parent, ID_OP_SIFRE, "sifre", wxTE_PASSWORD), 0, wxGROW | wxALL, 5);
    grid->Add(label(parent, N_("Re-enter password:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(text(parent, ID_OP_SIFRE_TEKRAR, "sifreTekrar", wxTE_PASSWORD), 0, wxGROW | wxALL, 5);
    top->Add(grid, 0, wxGROW | wxALL, 5);
    okCancel(parent, top);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* TartiDuzenleFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun();
    // Row 0 is the field grid, so extra height goes to the fields.
    top->AddGrowableRow(0);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    // Reuses the "Ticket Number" translation and adds the colon outside it.
    grid->Add(new wxStaticText(parent, wxID_ANY, wxs(_("Ticket Number") + std::string(":"))), 0,
              wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(deger(parent, ID_TD_FISNO, "fisNo"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(new wxStaticText(parent, wxID_ANY, wxs("Plaka No:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(text(parent, ID_TD_PLAKA, "plaka"), 0, wxGROW | wxALL, 5);
    // Five pairs, with the ids ID_TD_ETIKET + i and ID_TD_KOD + i for i from 0 to 4. The names
    // count from 1, "kodEtiket1" to "kodEtiket5" and "kod1" to "kod5". The labels start empty for
    // the view to fill.
    for (int i = 0; i < 5; ++i) {
        auto* etiket = new wxStaticText(parent, ID_TD_ETIKET + i, wxEmptyString);
        etiket->SetName(wxString::Format("kodEtiket%d", i + 1));
        grid->Add(etiket, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* kod = new wxTextCtrl(parent, ID_TD_KOD + i, wxEmptyString);
        kod->SetName(wxString::Format("kod%d", i + 1));
        grid->Add(kod, 0, wxGROW | wxALL, 5);
    }
    top->Add(grid, 0, wxGROW | wxALL, 5);
    okCancel(parent, top);
    return finish(parent, top, call_fit, set_sizer);
}

namespace {

// When editing, the name is shown as a static text; when adding, it is an editable field. Both use
// ID_DG_AD and the name "ad", so code must cast to the right type.
wxSizer* degiskenLayout(wxWindow* parent, bool duzenle, bool call_fit, bool set_sizer)
{
    auto* top = sutun();
    top->AddGrowableRow(1);
    top->Add(resimSatiri(parent, ID_DG_RESIM, nullptr), 0, wxALL, 5);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(label(parent, N_("Variable Name:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    if (duzenle)
        grid->Add(deger(parent, ID_DG_AD, "ad"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    else
        grid->Add(text(parent, ID_DG_AD, "ad"), 0, wxGROW | wxALL, 5);
    grid->Add(label(parent, N_("Variable Value:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(text(parent, ID_DG_DEGER, "deger"), 0, wxGROW | wxALL, 5);
    top->Add(grid, 0, wxGROW | wxALL, 5);
    okCancel(parent, top);
    return finish(parent, top, call_fit, set_sizer);
}

}  // namespace

wxSizer* DegiskenEkleFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return degiskenLayout(parent, false, call_fit, set_sizer);
}

wxSizer* DegiskenDuzenleFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    return degiskenLayout(parent, true, call_fit, set_sizer);
}

wxSizer* TartiKacirmaBilgisiFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sutun();
    // Row 1 holds the details, which take any extra height.
    top->AddGrowableRow(1);
    top->Add(resimSatiri(parent, ID_TKB_RESIM, nullptr), 0, wxALL, 5);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(label(parent, N_("Date:")), 0, wxALL, 5);
    grid->Add(deger(parent, ID_TKB_TARIH, "tarih"), 0, wxALL, 5);
    grid->Add(label(parent, N_("Operator:")), 0, wxALL, 5);
    grid->Add(deger(parent, ID_TKB_OPERATOR, "operator"), 0, wxALL, 5);
    grid->Add(label(parent, N_("Maximum Weight Observed:")), 0, wxALL, 5);
    grid->Add(deger(parent, ID_TKB_AGIRLIK, "gozlenenMaxAgirlik"), 0, wxALL, 5);
    grid->Add(label(parent, N_("Explanation:")), 0, wxALL, 5);
    // The explanation wraps to the width of the grid's growing second column.
    auto* aciklama = new StaticWrapText(parent, ID_TKB_ACIKLAMA, wxEmptyString);
    aciklama->SetName("aciklama");
    grid->Add(aciklama, 0, wxGROW | wxALL, 5);
    top->Add(grid, 0, wxGROW | wxALL, 5);
    // The only button is Close, with wxID_CLOSE, and it is the default, so Enter closes the
    // dialog.
    auto* kapat = new wxButton(parent, wxID_CLOSE, wxs(_("&Close")));
    kapat->SetDefault();
    top->Add(kapat, 0, wxALIGN_RIGHT | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

}  // namespace zozere::dalmora_wdr
