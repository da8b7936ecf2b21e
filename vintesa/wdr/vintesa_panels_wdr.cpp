/*
 * Builds the sizer layouts of the five weighing panels from a few shared pieces. solGrid makes the
 * left label/value grid. cerceve puts a left and a right block over a line and a button row.
 * finish optionally installs the result on the parent. Controls are created as children of
 * `parent` in the order they are added, so that order is also their child and Tab order.
 * Tarti1Func and IkinciTartimFunc can hand back, through PanelGrid, the left grid and the item
 * index where code rows belong. AgirliklarFunc returns a separate grid that the caller places
 * itself.
 */
#include "vintesa/wdr/vintesa_panels_wdr.h"

#include <wx/dcscreen.h>
#include <wx/gbsizer.h>
#include <wx/statline.h>

#include "view/mycombobox.h"

namespace zozere::vintesa_panels_wdr {

// Measures the label's text with a screen DC in the label's current font and makes that the
// minimum width. wxStripMenuCodes drops '&' mnemonic markers so they add no width, and the
// multi-line extent gives the widest line. A null window is ignored.
void etiketGenisligi(wxWindow* etiket)
{
    if (!etiket)
        return;
    wxScreenDC dc;
    dc.SetFont(etiket->GetFont());
    const wxSize s = dc.GetMultiLineTextExtent(wxStripMenuCodes(etiket->GetLabel()));
    // Only the width is fixed; -1 leaves the height to the best size.
    etiket->SetMinSize(wxSize(s.x, -1));
    // Drops the cached best size, which may have been worked out with the earlier font.
    etiket->InvalidateBestSize();
}

namespace {

// Installs the sizer only when set_sizer is true, so call_fit alone does nothing. SetSizeHints
// gives the parent its minimum size from the sizer. The sizer is returned either way; with
// set_sizer false, the caller must place it.
wxSizer* finish(wxWindow* parent, wxSizer* sizer, bool call_fit, bool set_sizer)
{
    if (set_sizer) {
        parent->SetSizer(sizer);
        if (call_fit)
            sizer->SetSizeHints(parent);
    }
    return sizer;
}

// A null `metin` gives an empty label, used for values filled in later. Otherwise the text goes
// through tr and wxs. All caption labels share the default name "etiket".
wxStaticText* etiket(wxWindow* parent, const char* metin, int id = wxID_ANY, const char* ad = "etiket")
{
    return new wxStaticText(parent, id, metin ? wxs(tr(metin)) : wxString(), wxDefaultPosition, wxDefaultSize, 0,
                            ad);
}

wxButton* buton(wxWindow* parent, int id, const wxString& metin, const char* ad)
{
    return new wxButton(parent, id, metin, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, ad);
}

// Has the wxWindow* (*)(wxWindow*) shape that solGrid takes for the plate control. It starts empty
// with no choices.
wxWindow* plakaCombo(wxWindow* parent)
{
    return new MyComboBox(parent, ID_PLAKA, wxEmptyString, wxDefaultPosition, wxDefaultSize, {}, 0,
                          wxDefaultValidator, "plaka");
}

wxStaticLine* cizgi(wxWindow* parent)
{
    // Width 20 is only a minimum; callers add the line with wxGROW so it spans the column.
    return new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxSize(20, -1), wxLI_HORIZONTAL);
}

// "Ticket Number" above the ticket-number label.
wxSizer* fisNoSutunu(wxWindow* parent)
{
    auto* s = new wxBoxSizer(wxVERTICAL);
    s->Add(etiket(parent, N_("Ticket Number")), 0, wxALIGN_RIGHT | wxALL, 5);
    auto* no = etiket(parent, nullptr, ID_FIS_NO, "fisNo");
    // Bold is set before etiketGenisligi so that the measurement uses the bold font.
    no->SetFont(no->GetFont().Bold());
    etiketGenisligi(no);
    s->Add(no, 0, wxALIGN_RIGHT | wxALL, 5);
    return s;
}

// The left grid: plate, then (when given) date and weight, then operator. The
// plate's control is made after its label, so that the label comes first among
// the panel's children, where the focus trace looks for it.
wxFlexGridSizer* solGrid(wxWindow* parent, wxWindow* (*plakaYap)(wxWindow*), bool tarihAgirlik, PanelGrid* grid)
{
    // Two columns with 10-pixel gaps; column 1, the values, takes any spare width.
    auto* g = new wxFlexGridSizer(2, 10, 10);
    g->AddGrowableCol(1);
    g->Add(etiket(parent, N_("License Plate:")), 0, wxALIGN_CENTER_VERTICAL);
    g->Add(plakaYap(parent), 0, wxALIGN_CENTER_VERTICAL);
    // Item 2 is the first slot after the plate's label and control, so code rows inserted there
    // land between the plate row and the rows added below.
    if (grid) {
        grid->grid = g;
        grid->kodSatiriBasi = 2;
    }
    // Only the Tarti2 and SabitDarali layouts pass true. Their Date and Weight values start as
    // empty labels, found by ID_TARIH and ID_AGIRLIK.
    if (tarihAgirlik) {
        g->Add(etiket(parent, N_("Date:")), 0, wxALIGN_CENTER_VERTICAL);
        g->Add(etiket(parent, nullptr, ID_TARIH, "tarihSaat"), 0, wxALIGN_CENTER_VERTICAL);
        g->Add(etiket(parent, N_("Weight:")), 0, wxALIGN_CENTER_VERTICAL);
        g->Add(etiket(parent, nullptr, ID_AGIRLIK, "agirlik"), 0, wxALIGN_CENTER_VERTICAL);
    }
    g->Add(etiket(parent, N_("Operator:")), 0, wxALIGN_CENTER_VERTICAL);
    g->Add(etiket(parent, nullptr, ID_OPERATOR, "kOperator"), 0, wxALIGN_CENTER_VERTICAL);
    return g;
}

// The frame of every panel: the top row, a line, the bottom row.
wxSizer* cerceve(wxWindow* parent, wxSizer* sol, wxSizer* sag, int sagBayrak, wxSizer* butonlar, wxWindow* iptal)
{
    // `top` is one growing column. `ust` has two growable columns, so the left and right blocks
    // share extra width. `sagBayrak` lets each panel choose how the right block sits, with a
    // border of 5.
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    auto* ust = new wxFlexGridSizer(2, 0, 0);
    ust->AddGrowableCol(0);
    ust->AddGrowableCol(1);
    ust->Add(sol, 0, wxGROW | wxALL, 5);
    ust->Add(sag, 0, sagBayrak, 5);
    top->Add(ust, 0, wxGROW);
    top->Add(cizgi(parent), 0, wxGROW | wxLEFT | wxRIGHT, 5);
    // Column 1 takes the spare width, which pushes Cancel to the right edge.
    auto* alt = new wxFlexGridSizer(2, 0, 0);
    alt->AddGrowableCol(1);
    alt->Add(butonlar, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The buttons on the left have their own border of 5 inside the row's:
    // Cancel takes both, so that it lines up with their bottom row.
    alt->Add(iptal, 0, wxALIGN_RIGHT | wxALIGN_BOTTOM | wxALL, 10);
    top->Add(alt, 0, wxGROW);
    return top;
}

wxSizer* tartiButonlari(wxWindow* parent)
{
    // Each button has its own border of 5, the inner border that the Cancel placement in cerceve
    // counts on.
    auto* b = new wxBoxSizer(wxHORIZONTAL);
    b->Add(buton(parent, ID_FISLI, wxs(_("&With Ticket")), "fisli"), 0, wxALL, 5);
    b->Add(buton(parent, ID_FISSIZ, wxs(_("With&out Ticket")), "fissiz"), 0, wxALL, 5);
    return b;
}

// Cancel has the same id and name in every panel.
wxButton* iptalButonu(wxWindow* parent) { return buton(parent, ID_IPTAL, wxs(_("&Cancel")), "iptal"); }

}  // namespace

wxSizer* Tarti1Func(wxWindow* parent, bool call_fit, bool set_sizer, PanelGrid* grid)
{
    // Editable plate combo and no Date or Weight rows; the ticket-number column sits at the right.
    auto* sol = solGrid(parent, plakaCombo, false, grid);
    auto* top = cerceve(parent, sol, fisNoSutunu(parent), wxALIGN_RIGHT | wxALL, tartiButonlari(parent),
                        iptalButonu(parent));
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* IkinciTartimFunc(wxWindow* parent, bool call_fit, bool set_sizer, PanelGrid* grid)
{
    // The second step shows the plate as a bold label (ID_PLAKA_TEXT) instead of a combo. The
    // lambda captures nothing, so it converts to the function pointer solGrid expects.
    auto* sol = solGrid(
        parent,
        [](wxWindow* p) -> wxWindow* {
            auto* plaka = etiket(p, nullptr, ID_PLAKA_TEXT, "plaka");
            plaka->SetFont(plaka->GetFont().Bold());
            etiketGenisligi(plaka);
            return plaka;
        },
        false, grid);
    // Two columns filled in order: a 50x20 spacer, then the ticket column, then two 20x20 spacers.
    // This puts the ticket column top right with a blank row under it.
    auto* sag = new wxFlexGridSizer(2, 0, 0);
    sag->Add(50, 20, 0);
    sag->Add(fisNoSutunu(parent), 0, wxALIGN_RIGHT);
    sag->Add(20, 20, 0);
    sag->Add(20, 20, 0);
    auto* top = cerceve(parent, sol, sag, wxALIGN_RIGHT | wxALL, tartiButonlari(parent), iptalButonu(parent));
    return finish(parent, top, call_fit, set_sizer);
}

wxFlexGridSizer* AgirliklarFunc(wxWindow* parent)
{
    // A grid-bag grid, so that the line can span both columns.
    auto* g = new wxGridBagSizer(0, 10);
    int sira = 0;
    // Each row has a bold caption in column 0 and a bold, right-aligned, initially empty value in
    // column 1. The value is found by its id.
    auto satir = [&](const char* ad, int id, const char* isim) {
        auto* e = etiket(parent, ad);
        e->SetFont(e->GetFont().Bold());
        etiketGenisligi(e);
        g->Add(e, wxGBPosition(sira, 0), wxDefaultSpan, wxALIGN_CENTER_VERTICAL);
        auto* d = new wxStaticText(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT,
                                   isim);
        d->SetFont(d->GetFont().Bold());
        etiketGenisligi(d);
        g->Add(d, wxGBPosition(sira, 1), wxDefaultSpan, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
        ++sira;
    };
    satir(N_("Gross"), ID_BRUT, "brut");
    satir(N_("Tare"), ID_DARA, "dara");
    // The line takes row 2 across both columns, with 10 pixels above and below. Because of its own
    // id, the panel can find it.
    g->Add(new wxStaticLine(parent, ID_AGIRLIK_CIZGISI, wxDefaultPosition, wxSize(150, -1), wxLI_HORIZONTAL,
                            "agirlikCizgisi"),
           wxGBPosition(sira++, 0), wxGBSpan(1, 2), wxGROW | wxTOP | wxBOTTOM, 10);
    satir(N_("Net"), ID_NET, "net");
    g->AddGrowableCol(1);
    return g;
}

wxSizer* Tarti2Func(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* sol = solGrid(parent, plakaCombo, true, nullptr);
    auto* butonlar = new wxBoxSizer(wxHORIZONTAL);
    auto* sec = buton(parent, ID_SEC, wxs(_("&Select")), "sec");
    // Select is the default button, so Return presses it.
    sec->SetDefault();
    butonlar->Add(sec, 0, wxALL, 5);
    butonlar->Add(buton(parent, ID_SIL, wxs(_("&Delete")), "sil"), 0, wxALL, 5);
    // A fixed text of the program, not translated.
    butonlar->Add(buton(parent, ID_TAMAMLA, wxs("Tamamla"), "tamamla"), 0, wxALL, 5);
    auto* top = cerceve(parent, sol, fisNoSutunu(parent), wxALIGN_RIGHT | wxALL, butonlar, iptalButonu(parent));
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* SabitDaraliFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    // Has Date and Weight rows and passes no PanelGrid. The right block holds only a 10x10 spacer
    // and is added with wxGROW | wxRIGHT.
    auto* sol = solGrid(parent, plakaCombo, true, nullptr);
    auto* sag = new wxBoxSizer(wxVERTICAL);
    sag->Add(10, 10, 0);
    // A 2x2 grid of equal cells: Select and Save, then Delete and Delete All. wxGROW makes all
    // four buttons the same size.
    auto* butonlar = new wxGridSizer(2, 2, 0, 0);
    butonlar->Add(buton(parent, ID_SEC, wxs(_("&Select")), "sec"), 0, wxGROW | wxALL, 5);
    butonlar->Add(buton(parent, ID_KAYDET, wxs(_("S&ave")), "kaydet"), 0, wxGROW | wxALL, 5);
    butonlar->Add(buton(parent, ID_SIL, wxs(_("&Delete")), "sil"), 0, wxGROW | wxALL, 5);
    butonlar->Add(buton(parent, ID_TUMUNU_SIL, wxs(_("De&lete All")), "tumunuSil"), 0, wxGROW | wxALL, 5);
    auto* top = cerceve(parent, sol, sag, wxGROW | wxRIGHT, butonlar, iptalButonu(parent));
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* ManuelTartiFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    // This layout does not use cerceve. Weight is a text field the operator types into, not a
    // label.
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    auto* g = new wxFlexGridSizer(2, 10, 10);
    g->AddGrowableCol(1);
    g->Add(etiket(parent, N_("License Plate:")), 0, wxALIGN_CENTER_VERTICAL);
    g->Add(plakaCombo(parent), 0, wxALIGN_CENTER_VERTICAL);
    g->Add(etiket(parent, N_("Weight:")), 0, wxALIGN_CENTER_VERTICAL);
    auto* agirlik = new wxBoxSizer(wxHORIZONTAL);
    auto* alan = new wxTextCtrl(parent, ID_AGIRLIK, wxEmptyString, wxDefaultPosition, wxSize(80, -1), 0,
                                wxDefaultValidator, "agirlik");
    // The minimum matches the initial 80 width. Proportion 1 lets the field take the row's extra
    // width, and the unit label follows it.
    alan->SetMinSize(wxSize(80, -1));
    agirlik->Add(alan, 1, wxALIGN_CENTER_VERTICAL);
    agirlik->Add(etiket(parent, nullptr, ID_BIRIM, "birim"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    g->Add(agirlik, 0, wxGROW);
    top->Add(g, 0, wxGROW | wxALL, 5);
    top->Add(cizgi(parent), 0, wxGROW | wxLEFT | wxRIGHT, 5);
    auto* alt = new wxFlexGridSizer(2, 0, 0);
    alt->AddGrowableCol(1);
    auto* tamam = buton(parent, ID_TAMAM, wxs(_("&OK")), "tamam");
    tamam->SetDefault();
    alt->Add(tamam, 0, wxALL, 5);
    // OK sits directly in the row and has no inner sizer border, so Cancel's border of 5 already
    // lines it up. cerceve needs 10 for that.
    alt->Add(iptalButonu(parent), 0, wxALIGN_RIGHT | wxALL, 5);
    top->Add(alt, 0, wxGROW);
    return finish(parent, top, call_fit, set_sizer);
}

}  // namespace zozere::vintesa_panels_wdr
