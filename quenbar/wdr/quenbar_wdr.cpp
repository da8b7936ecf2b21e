/*
 * Builds the controls and sizers of the report program's windows: the main frame's tree book, the
 * General, Quick and Expert pages, the menu bar, the parameter dialog, and the summary and
 * detailed report views. Each public Func creates its children on `parent` under fixed ids, which
 * is how TarihSaatGrubu::bul and other code find them. Each one ends in finish, which either
 * installs the top sizer on the parent or only returns it. Labels are given as N_ markers and
 * translated with tr where the control is made.
 */
#include "quenbar/wdr/quenbar_wdr.h"

#include <algorithm>

#include <wx/grid.h>
#include <wx/spinbutt.h>
#include <wx/statline.h>
#include <wx/treebook.h>

#include "quenbar/view/mygrid.h"
#include "quenbar/view/saatctrl.h"
#include "quenbar/view/tarihctrl.h"
#include "view/mycombobox.h"
#include "view/mystaticbitmap.h"
#include "view/wdr/zozere_wdr.h"

namespace zozere::quenbar_wdr {

namespace {

wxSizer* finish(wxWindow* parent, wxSizer* top, bool call_fit, bool set_sizer)
{
    // With set_sizer false the sizer comes back unattached and call_fit has no effect, leaving its
    // placement to the caller.
    if (set_sizer) {
        parent->SetSizer(top);
        // SetSizeHints sets the parent's minimum size from the sizer and fits the parent to it.
        if (call_fit)
            top->SetSizeHints(parent);
    }
    return top;
}

// Bold 12-point sans-serif, used for page titles and for the value texts beside labels.
wxFont baslikFont() { return wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD); }

wxStaticText* metin(wxWindow* parent, int id, const std::string& s, bool kalin = false)
{
    auto* t = new wxStaticText(parent, id, wxs(s));
    if (kalin)
        t->SetFont(baslikFont());
    return t;
}

// Header row of a page, then the growing row the caller fills.
wxFlexGridSizer* sayfa(wxWindow* parent, const char* baslik)
{
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    top->AddGrowableRow(1);
    auto* ust = new wxBoxSizer(wxVERTICAL);
    auto* satir = new wxBoxSizer(wxHORIZONTAL);
    // The header shows bitmap 0 of the shared bitmap set beside the bold, translated title.
    satir->Add(new MyStaticBitmap(parent, ID_BASLIK_RESIM, zozere_wdr::MyBitmapsFunc(0)), 0,
               wxALIGN_CENTER_VERTICAL | wxALL, 5);
    satir->Add(metin(parent, ID_BASLIK, tr(baslik), true), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The bitmap and title row is centered; the line below it stretches across the page width.
    ust->Add(satir, 0, wxALIGN_CENTER | wxALL, 5);
    ust->Add(new wxStaticLine(parent, ID_LINE), 0, wxGROW | wxALL, 5);
    top->Add(ust, 0, wxGROW | wxALL, 5);
    return top;
}

// The spin button as tall as its time field, and bound to it.
void esitBoy(SaatCtrl* saat, wxSpinButton* spin)
{
    // The taller of the two best heights is applied to both, so the field and its arrows line up;
    // e.g. 23 and 26 pixels give 26 for each. The field keeps the minimum width SaatCtrl set for
    // itself.
    const int boy = std::max(saat->GetBestSize().GetHeight(), spin->GetBestSize().GetHeight());
    saat->SetMinSize(wxSize(saat->GetMinSize().GetWidth(), boy));
    spin->SetMinSize(wxSize(spin->GetBestSize().GetWidth(), boy));
    // bindSpin also gives the button its wide range, so the arrows never stop at a limit.
    saat->bindSpin(spin);
}

// The check box with its date picker, time field and wrapping spin button.
void tarihSatiri(wxWindow* parent, wxFlexGridSizer* grid, const char* etiket, int check, int tarih, int saat,
                 int spin, const char* ad)
{
    auto* cb = new wxCheckBox(parent, check, wxs(tr(etiket)));
    // Names come from `ad`: "uzmanBaslangic" gives uzmanBaslangicCheck, uzmanBaslangicTarih and
    // uzmanBaslangicSaat.
    cb->SetName(std::string(ad) + "Check");
    // The check box takes the grid's first column, right-aligned; the row of date, time and spin
    // goes into the growable second column.
    grid->Add(cb, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | UZMAN_KENAR, 5);
    auto* satir = new wxBoxSizer(wxHORIZONTAL);
    auto* dp = new TarihCtrl(parent, tarih, std::string(ad) + "Tarih");
    satir->Add(dp, 0, wxALIGN_CENTER_VERTICAL | UZMAN_KENAR, 5);
    auto* sc = new SaatCtrl(parent, saat, std::string(ad) + "Saat");
    satir->Add(sc, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    auto* sp = new wxSpinButton(parent, spin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_WRAP);
    esitBoy(sc, sp);
    satir->Add(sp, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    grid->Add(satir, 0, wxGROW | wxALIGN_CENTER_VERTICAL, 0);
}

wxButton* dugme(wxWindow* parent, int id, const char* etiket)
{
    return new wxButton(parent, id, wxs(tr(etiket)));
}

// Report name, date-time, spacer rows and the count and net lines.
wxFlexGridSizer* baslikBlogu(wxWindow* parent)
{
    // Two columns, 5 pixels apart: a right-aligned label, then an empty text under its own id.
    auto* g = new wxFlexGridSizer(2, 0, 5);
    g->AddGrowableCol(1);
    g->Add(metin(parent, ID_TEXT, _("Report Name:")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    g->Add(metin(parent, ID_RAPOR_ADI, "", true), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    g->Add(metin(parent, ID_TEXT, _("Report Date-Time:")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    g->Add(metin(parent, ID_RAPOR_TARIH, ""), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Four 5x5 spacers fill two empty rows, parting the report's name and time from the count and
    // net lines.
    g->Add(5, 5, 0, wxALL, 0);
    g->Add(5, 5, 0, wxALL, 0);
    g->Add(5, 5, 0, wxALL, 0);
    g->Add(5, 5, 0, wxALL, 0);
    g->Add(metin(parent, ID_SAY_ETIKET, _("Weighing Count:")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    g->Add(metin(parent, ID_SAY, "", true), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    g->Add(metin(parent, ID_NET_ETIKET, _("Total Net Weight:")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL,
           5);
    g->Add(metin(parent, ID_NET, "", true), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return g;
}

}  // namespace

wxSizer* MainFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    top->AddGrowableRow(0);
    auto* book = new wxTreebook(parent, ID_TREEBOOK);
    // Row 0 and column 0 both grow, so the book fills the frame but for a 5-pixel border.
    top->Add(book, 0, wxGROW | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* GenelFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sayfa(parent, N_("General Reports"));
    auto* col = new wxBoxSizer(wxVERTICAL);
    col->Add(dugme(parent, ID_GENEL_BITMIS, N_("&Ended Weighings Report...")), 0, wxGROW | wxALL, 5);
    col->Add(dugme(parent, ID_GENEL_BEKLEYEN, N_("&Second Weighing Waiting Vehicle Report...")), 0, wxGROW | wxALL,
             5);
    top->Add(col, 0, wxGROW | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* CabukFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sayfa(parent, N_("Quick Reports"));
    auto* col = new wxBoxSizer(wxVERTICAL);
    col->Add(dugme(parent, ID_CABUK_BITMIS, N_("&Ended Weighings Report...")), 0, wxGROW | wxALL, 5);
    col->Add(dugme(parent, ID_CABUK_PLAKA, N_("&License Plate Report...")), 0, wxGROW | wxALL, 5);
    // The code-field buttons go here, before the operator button.
    col->Add(dugme(parent, ID_CABUK_OPERATOR, N_("&Operator Report...")), 0, wxGROW | wxALL, 5);
    top->Add(col, 0, wxGROW | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* UzmanFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = sayfa(parent, N_("Expert Report"));
    auto* icerik = new wxBoxSizer(wxVERTICAL);
    // Rows kept close, so that five code fields fit the window's height.
    auto* grid = new wxFlexGridSizer(2, UZMAN_ARALIK, 0);
    grid->AddGrowableCol(1);
    // Each date row's ids go check, date, time, spin, the order TarihSaatGrubu::bul takes them in.
    // The uzman prefix keeps the names apart from the parameter dialog's baslangic and bitis rows.
    tarihSatiri(parent, grid, N_("F&rom Date-Time:"), ID_BASLANGIC_CHECK, ID_BASLANGIC_TARIH, ID_BASLANGIC_SAAT,
                ID_BASLANGIC_SPIN, "uzmanBaslangic");
    tarihSatiri(parent, grid, N_("T&o Date-Time:"), ID_BITIS_CHECK, ID_BITIS_TARIH, ID_BITIS_SAAT, ID_BITIS_SPIN,
                "uzmanBitis");
    grid->Add(metin(parent, ID_TEXT, _("License Plate:")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | UZMAN_KENAR,
              5);
    // Plate and operator are editable drop-down lists created with no choices.
    auto* plaka = new MyComboBox(parent, ID_UZMAN_PLAKA, wxEmptyString, wxDefaultPosition, wxDefaultSize, {},
                                 wxCB_DROPDOWN);
    grid->Add(plaka, 0, wxGROW | wxALIGN_CENTER_VERTICAL | UZMAN_KENAR, 5);
    // The code-field rows go here, before the operator row.
    grid->Add(metin(parent, ID_TEXT, _("Operator:")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | UZMAN_KENAR, 5);
    auto* op = new MyComboBox(parent, ID_UZMAN_OPERATOR, wxEmptyString, wxDefaultPosition, wxDefaultSize, {},
                              wxCB_DROPDOWN);
    grid->Add(op, 0, wxGROW | wxALIGN_CENTER_VERTICAL | UZMAN_KENAR, 5);
    icerik->Add(grid, 0, wxGROW | wxALL, 5);
    auto* dugmeler = new wxBoxSizer(wxHORIZONTAL);
    dugmeler->Add(dugme(parent, ID_UZMAN_VARSAYILAN, N_("Default &Values")), 0, wxALL, 5);
    dugmeler->Add(dugme(parent, ID_UZMAN_RAPOR, N_("&Give Report...")), 0, wxALL, 5);
    // The two buttons sit together at the right of the page.
    icerik->Add(dugmeler, 0, wxALIGN_RIGHT | wxALL, 5);
    top->Add(icerik, 0, wxGROW | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

wxMenuBar* MenuBarFunc()
{
    auto* bar = new wxMenuBar;
    auto* dosya = new wxMenu;
    // The toolkit reads the text after the tab as the item's accelerator: Ctrl-Q for Exit and F12
    // for User Manual.
    dosya->Append(ID_MENU_CIKIS, wxs(_("E&xit")) + "\tCtrl-Q");
    bar->Append(dosya, wxs(_("&File")));
    auto* yardim = new wxMenu;
    yardim->Append(ID_MENU_KLAVUZ, wxs(_("User &Manual")) + "\tF12");
    yardim->AppendSeparator();
    yardim->Append(ID_MENU_HAKKINDA, wxs(_("&About Program")));
    bar->Append(yardim, wxs(_("&Help")));
    return bar;
}

wxSizer* ParametreFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    top->AddGrowableRow(0);

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(metin(parent, ID_TEXT, _("Date-Time:"), true), 0, wxALIGN_RIGHT | wxALL, 5);
    auto* col = new wxBoxSizer(wxVERTICAL);
    // Five period choices; wxRB_GROUP on the first starts the group, so one of the five is
    // selected at a time.
    const std::pair<int, const char*> donemler[] = {{ID_BUGUN, N_("&Today")},
                                                    {ID_BUHAFTA, N_("This &Week")},
                                                    {ID_BUAY, N_("This &Month")},
                                                    {ID_BUYIL, N_("This &Year")},
                                                    {ID_MANUEL, N_("Ma&nually")}};
    // adlar is read with the same index as donemler, so the two arrays must keep the same order
    // and length.
    const char* adlar[] = {"bugun", "buhafta", "buay", "buyil", "manuel"};
    for (std::size_t i = 0; i < std::size(donemler); ++i) {
        auto* rb = new wxRadioButton(parent, donemler[i].first, wxs(tr(donemler[i].second)), wxDefaultPosition,
                                     wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        rb->SetName(adlar[i]);
        col->Add(rb, 0, wxALL, 5);
    }
    auto* tarihler = new wxFlexGridSizer(3, 0, 0);
    tarihler->AddGrowableCol(2);
    // Unlike tarihSatiri, each row begins with a 20x20 spacer in the first of three columns,
    // indenting the dates under the radio buttons. The date, time and spin also get their own
    // border sides.
    auto tarih = [&](const char* etiket, int check, int t, int s, int sp, const char* ad) {
        tarihler->Add(20, 20, 0, wxALL, 0);
        auto* cb = new wxCheckBox(parent, check, wxs(tr(etiket)));
        cb->SetName(std::string(ad) + "Check");
        tarihler->Add(cb, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* satir = new wxBoxSizer(wxHORIZONTAL);
        auto* dp = new TarihCtrl(parent, t, std::string(ad) + "Tarih");
        satir->Add(dp, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* sc = new SaatCtrl(parent, s, std::string(ad) + "Saat");
        satir->Add(sc, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxLEFT, 5);
        auto* spin = new wxSpinButton(parent, sp, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_WRAP);
        esitBoy(sc, spin);
        satir->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, 5);
        tarihler->Add(satir, 0, wxGROW, 0);
    };
    // The row names start with "baslangic" and "bitis", giving baslangicCheck, bitisTarih and so
    // on.
    tarih(N_("F&rom Date-Time:"), ID_BASLANGIC_CHECK, ID_BASLANGIC_TARIH, ID_BASLANGIC_SAAT, ID_BASLANGIC_SPIN,
          "baslangic");
    tarih(N_("T&o Date-Time:"), ID_BITIS_CHECK, ID_BITIS_TARIH, ID_BITIS_SAAT, ID_BITIS_SPIN, "bitis");
    col->Add(tarihler, 0, wxGROW | wxALL, 0);
    grid->Add(col, 0, wxGROW | wxALL, 5);
    top->Add(grid, 0, wxGROW | wxALL, 5);

    // Column 1 grows, so Give Report stays left and Cancel is pushed to the right edge.
    auto* dugmeler = new wxFlexGridSizer(2, 0, 0);
    dugmeler->AddGrowableCol(1);
    dugmeler->Add(dugme(parent, ID_RAPOR_VER, N_("&Give Report...")), 0, wxALIGN_LEFT | wxALL, 5);
    dugmeler->Add(dugme(parent, wxID_CANCEL, N_("&Cancel")), 0, wxALIGN_RIGHT | wxALL, 5);
    top->Add(dugmeler, 0, wxGROW | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* OzetFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    top->Add(baslikBlogu(parent), 0, wxGROW | wxALL, 10);
    // wxWANTS_CHARS lets the grid take keys such as Tab and Enter itself rather than move the
    // focus.
    auto* tablo = new wxGrid(parent, ID_TABLO, wxDefaultPosition, wxSize(100, 100), wxWANTS_CHARS);
    // The grid starts with no rows or columns and cannot be edited.
    tablo->CreateGrid(0, 0);
    tablo->EnableEditing(false);
    top->Add(tablo, 0, wxGROW | wxALL, 10);
    auto* dugmeler = new wxFlexGridSizer(2, 0, 0);
    dugmeler->AddGrowableCol(1);
    auto* sol = new wxBoxSizer(wxHORIZONTAL);
    sol->Add(dugme(parent, ID_YAZDIR, N_("P&rint")), 0, wxALL, 5);
    sol->Add(dugme(parent, ID_DETAY, N_("&Show Details...")), 0, wxALL, 5);
    sol->Add(dugme(parent, ID_KOPYALA, N_("C&opy")), 0, wxALL, 5);
    dugmeler->Add(sol, 0, wxALIGN_LEFT, 0);
    dugmeler->Add(dugme(parent, wxID_CANCEL, N_("&Cancel")), 0, wxALIGN_RIGHT | wxALL, 5);
    top->Add(dugmeler, 0, wxGROW | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* DetayliFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    // Row 1, the grid, is the row that grows with the window; the header and the buttons keep
    // their height.
    top->AddGrowableRow(1);

    auto* ust = new wxFlexGridSizer(2, 0, 0);
    ust->AddGrowableCol(0);
    // Column 0 grows, so the header block fills the left and the ID_COKLU_ count and net texts
    // stay at the bottom right.
    ust->Add(baslikBlogu(parent), 0, wxGROW, 0);
    auto* sag = new wxFlexGridSizer(2, 0, 5);
    sag->Add(metin(parent, ID_COKLU_SAY_ETIKET, _("Weighing Count:")), 0, wxALIGN_RIGHT | wxALL, 5);
    sag->Add(metin(parent, ID_COKLU_SAY, "", true), 0, wxALL, 5);
    sag->Add(metin(parent, ID_COKLU_NET_ETIKET, _("Total Net Weight:")), 0, wxALIGN_RIGHT | wxALL, 5);
    sag->Add(metin(parent, ID_COKLU_NET, "", true), 0, wxALL, 5);
    ust->Add(sag, 0, wxALIGN_RIGHT | wxALIGN_BOTTOM, 0);
    top->Add(ust, 0, wxGROW | wxALL, 10);

    // Starts at 200x160 pixels; like the summary table, it is read-only.
    auto* grid = new MyGrid(parent, ID_GRID, wxDefaultPosition, wxSize(200, 160));
    grid->EnableEditing(false);
    top->Add(grid, 0, wxGROW | wxALL, 10);

    auto* dugmeler = new wxFlexGridSizer(2, 0, 0);
    dugmeler->AddGrowableCol(1);
    auto* sol = new wxBoxSizer(wxHORIZONTAL);
    sol->Add(dugme(parent, ID_YAZDIR, N_("Print &Report")), 0, wxALL, 5);
    sol->Add(dugme(parent, ID_FIS_YAZDIR, N_("Print &Ticket")), 0, wxALL, 5);
    sol->Add(dugme(parent, ID_KOPYALA, N_("C&opy")), 0, wxALL, 5);
    dugmeler->Add(sol, 0, wxALIGN_LEFT, 0);
    dugmeler->Add(dugme(parent, wxID_CANCEL, N_("&Cancel")), 0, wxALIGN_RIGHT | wxALL, 5);
    top->Add(dugmeler, 0, wxGROW | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

}  // namespace zozere::quenbar_wdr
