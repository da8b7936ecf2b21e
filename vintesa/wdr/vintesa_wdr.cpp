/*
 * Builds the main window's layouts, its menu bar and the login dialog's layout. MainFunc gives the
 * frame one growable cell holding the main panel. MainPanelFunc fills that panel top to bottom:
 * the logo and indicator button, the black display panel with its signs, segment and unit, the
 * three command buttons, the four weighing buttons and an empty panel area, which it can hand back
 * through `menuAlani`. IndikatorPanelFunc lays out the overlay. MenuBarFunc gives menu items the
 * same command ids as the buttons, with keyboard shortcuts. Every layout ends in finish, which
 * installs the sizer only when set_sizer is true.
 */
#include "vintesa/wdr/vintesa_wdr.h"

#include <wx/statline.h>

#include "view/image/image.h"
#include "view/myanimationctrl.h"
#include "view/mycombobox.h"
#include "view/mystaticbitmap.h"
#include "vintesa/view/mybitmapbutton.h"
#include "vintesa/view/mysegment.h"

namespace zozere::vintesa_wdr {
namespace {

// Installs the sizer only when set_sizer is true, so call_fit alone does nothing. The sizer is
// returned either way.
wxSizer* finish(wxWindow* parent, wxSizer* sizer, bool call_fit, bool set_sizer)
{
    if (set_sizer) {
        parent->SetSizer(sizer);
        if (call_fit)
            sizer->SetSizeHints(parent);
    }
    return sizer;
}

// Each sign is drawn on black and starts hidden. Where signs are added,
// wxRESERVE_SPACE_EVEN_IF_HIDDEN keeps their place.
MyStaticBitmap* isaret(wxWindow* parent, int id, const char* resim, const char* ad)
{
    auto* b = new MyStaticBitmap(parent, id, image::bitmap(resim), wxDefaultPosition, wxDefaultSize,
                                 wxBORDER_NONE, ad);
    b->SetBackgroundColour(*wxBLACK);
    b->Hide();
    return b;
}

}  // namespace

wxSizer* MainFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    // One growable row and column, and the panel is added with wxGROW, so it fills the whole
    // client area.
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    top->AddGrowableRow(0);
    // wxTAB_TRAVERSAL lets Tab move among the panel's children.
    auto* panel = new wxPanel(parent, ID_MAIN_PANEL, wxDefaultPosition, wxDefaultSize,
                              wxCLIP_CHILDREN | wxTAB_TRAVERSAL, "main_panel");
    top->Add(panel, 0, wxGROW);
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* MainPanelFunc(wxWindow* parent, bool call_fit, bool set_sizer, wxFlexGridSizer** menuAlani)
{
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    // Row 2 is the lower block (rows: 0 top bar, 1 display, 2 commands and panels), so it takes
    // all spare height.
    top->AddGrowableRow(2);

    auto* ust = new wxFlexGridSizer(2, 0, 0);
    // Column 1 grows, and wxALIGN_RIGHT pushes the indicator button to the right edge.
    ust->AddGrowableCol(1);
    ust->Add(new MyStaticBitmap(parent, ID_LOGO, image::bitmap("logo_kucuk"), wxDefaultPosition, wxDefaultSize,
                                wxBORDER_NONE, "logo"),
             0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    ust->Add(new MyBitmapButton3(parent, ID_INDIKATOR, image::bitmap("asagi_ok"), wxEmptyString, "indikator"), 0,
             wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(ust, 0, wxGROW);

    // The display is its own white-on-black panel, and its signs, segment and unit are its
    // children. wxWANTS_CHARS makes it receive keys such as Tab and Return itself.
    auto* gosterge = new wxPanel(parent, ID_GOSTERGE_PANEL, wxDefaultPosition, wxDefaultSize,
                                 wxSUNKEN_BORDER | wxCLIP_CHILDREN | wxWANTS_CHARS, "gosterge");
    gosterge->SetForegroundColour(*wxWHITE);
    gosterge->SetBackgroundColour(*wxBLACK);
    {
        auto* satir = new MySizer;
        // One column with a vertical gap of 5, so Net, Zero and Stability are stacked.
        auto* isaretler = new wxFlexGridSizer(1, 5, 0);
        // Hidden signs keep their place.
        isaretler->Add(isaret(gosterge, ID_NET, "net", "net"), 0, wxRESERVE_SPACE_EVEN_IF_HIDDEN);
        isaretler->Add(isaret(gosterge, ID_SIFIR, "sifir", "zero"), 0, wxRESERVE_SPACE_EVEN_IF_HIDDEN);
        isaretler->Add(isaret(gosterge, ID_DURGUNLUK, "durgunluk", "stability"), 0,
                       wxRESERVE_SPACE_EVEN_IF_HIDDEN);
        satir->Add(isaretler, 0, wxALL, 5);
        auto* segment = new MySegment(gosterge, ID_SEGMENT, 7, "agirlik");
        segment->SetBackgroundColour(*wxBLACK);
        satir->Add(segment, 0, wxALL | wxRESERVE_SPACE_EVEN_IF_HIDDEN, 5);
        auto* sag = new wxFlexGridSizer(1, 0, 0);
        sag->Add(isaret(gosterge, ID_TEST_MODU, "testModu", "testModu"), 0, wxRESERVE_SPACE_EVEN_IF_HIDDEN);
        // Fixed 40x40 with wxST_NO_AUTORESIZE, so changing the unit text never resizes the
        // display. The matching minimum makes the sizer keep that size.
        auto* birim = new wxStaticText(gosterge, ID_BIRIM, wxEmptyString, wxDefaultPosition, wxSize(40, 40),
                                       wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE, "birim");
        birim->SetForegroundColour(*wxWHITE);
        birim->SetBackgroundColour(*wxBLACK);
        birim->SetFont(wxFont(22, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        birim->SetMinSize(wxSize(40, 40));
        sag->Add(birim);
        satir->Add(sag, 0, 0, 0);
        gosterge->SetSizer(satir);
        // The display panel gets its minimum from its content. It is added centred and not grown,
        // so it stays that size.
        satir->SetSizeHints(gosterge);
    }
    top->Add(gosterge, 0, wxALIGN_CENTER | wxALL, 5);

    auto* alt = new wxFlexGridSizer(1, 0, 0);
    alt->AddGrowableCol(0);
    alt->AddGrowableRow(2);
    // One row of three equal cells. The captions are only marked with N_ here and are translated
    // through tr when each button is made.
    auto* komutlar = new wxGridSizer(1, 3, 0, 0);
    const struct {
        int id;
        const char* etiket;
        const char* resim;
        const char* ad;
    } komutTablosu[] = {{ID_SIFIRLA, N_("Zero"), "sifirla", "sifirla"},
                        {ID_DARA_AL, N_("Tare In"), "dara_al", "daraAl"},
                        {ID_DARA_SIL, N_("Tare Out"), "dara_sil", "daraSil"}};
    for (const auto& k : komutTablosu)
        komutlar->Add(new MyBitmapButton(parent, k.id, image::bitmap(k.resim), wxs(tr(k.etiket)), k.ad), 0,
                      wxGROW | wxALL, 5);
    alt->Add(komutlar, 0, wxGROW);

    // Four columns, all growable, so the weighing buttons share extra width equally. Their ids
    // match the File menu items for the same weighings.
    auto* tartilar = new wxFlexGridSizer(4, 0, 0);
    const struct {
        int id;
        const char* etiket;
        const char* resim;
        const char* ad;
    } tartiTablosu[] = {{ID_T1, N_("1. Weighing"), "birinci_tarti", "tarti1"},
                        {ID_T2, N_("2. Weighing"), "ikinci_tarti", "tarti2"},
                        {ID_SD, N_("By Constant Tare"), "sabit_darali_tarti", "sabitDaraliTarti"},
                        {ID_M, N_("By Manual Tare"), "manuel_tarti", "manuelTarti"}};
    for (int c = 0; c < 4; ++c)
        tartilar->AddGrowableCol(c);
    for (const auto& t : tartiTablosu)
        tartilar->Add(new MyBitmapButton2(parent, t.id, image::bitmap(t.resim), wxs(tr(t.etiket)), t.ad), 0,
                      wxGROW | wxALL, 5);
    alt->Add(tartilar, 0, wxGROW);

    // Column 0 and row 0 grow, and the area sits in `alt`'s growable row 2. It therefore takes the
    // space left below the buttons. It is created empty.
    auto* alan = new wxFlexGridSizer(2, 0, 0);
    alan->AddGrowableCol(0);
    alan->AddGrowableRow(0);
    alt->Add(alan, 0, wxGROW);
    if (menuAlani)
        *menuAlani = alan;
    top->Add(alt, 0, wxGROW);

    // Fixes the top row's minimum at its current computed size, so the row never gets smaller than
    // this later.
    ust->SetMinSize(ust->CalcMin());
    return finish(parent, top, call_fit, set_sizer);
}

wxSizer* IndikatorPanelFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* satir = new wxBoxSizer(wxHORIZONTAL);
    auto* animasyon = new MyAnimationCtrl(parent, ID_ANIMASYON, image::frames("indikatorArama", 8), 200,
                                          wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "arama_animasyonu");
    animasyon->SetBackgroundColour(*wxBLACK);
    satir->Add(animasyon, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* yazi = new wxStaticText(parent, ID_INDIKATOR_TEXT, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                  "indikator_text");
    yazi->SetForegroundColour(*wxWHITE);
    yazi->SetBackgroundColour(*wxBLACK);
    yazi->SetFont(wxFont(14, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    satir->Add(yazi, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    satir->Add(new MyBitmapButton(parent, ID_INDIKATOR_ARA, image::bitmap("indikatorArama_t"), wxs(_("Search")),
                                  "ara"),
               0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Stretch spacers above and below centre the row vertically. The row is horizontally centred
    // and drawn white on black.
    top->AddStretchSpacer();
    top->Add(satir, 0, wxALIGN_CENTER);
    top->AddStretchSpacer();
    return finish(parent, top, call_fit, set_sizer);
}

wxMenuBar* MenuBarFunc()
{
    // The text after '\t' is the shortcut that wx binds as an accelerator, and '&' marks the
    // mnemonic. Because the items reuse the button ids, a menu choice and its matching button send
    // the same command id.
    auto* bar = new wxMenuBar;
    auto* dosya = new wxMenu;
    dosya->Append(ID_T1, wxs(_("1. &Weighing\tF1")));
    dosya->Append(ID_T2, wxs(_("2. W&eighing\tF2")));
    dosya->Append(ID_SD, wxs(_("By &Constant Tare\tF3")));
    dosya->Append(ID_M, wxs(_("By &Manual Tare\tF4")));
    dosya->AppendSeparator();
    dosya->Append(ID_CIKIS, wxs(_("E&xit\tCtrl-Q")));
    bar->Append(dosya, wxs(_("&File")));

    auto* indikator = new wxMenu;
    indikator->Append(ID_INDIKATOR_ARA, wxs(_("&Search Indicator\tCtrl-S")));
    indikator->Append(ID_BAGLANTILARI_DURDUR, wxs(_("Stop All Indicator &Connections\tCtrl-T")));
    indikator->AppendSeparator();
    indikator->Append(ID_SIFIRLA, wxs(_("&Zero\tF5")));
    indikator->Append(ID_DARA_AL, wxs(_("&Tare In\tF6")));
    indikator->Append(ID_DARA_SIL, wxs(_("Ta&re Out\tF7")));
    indikator->Append(ID_INDIKATOR_SEC, wxs(_("Se&lect Indicator\tF8")));
    bar->Append(indikator, wxs(_("I&ndicator")));

    auto* yazici = new wxMenu;
    yazici->Append(ID_TEKRAR_FIS, wxs(_("Print &Last Ticket Again\tCtrl-L")));
    bar->Append(yazici, wxs(_("&Printer")));

    auto* yardim = new wxMenu;
    yardim->Append(ID_KLAVUZ, wxs(_("User &Manual\tF12")));
    yardim->AppendSeparator();
    yardim->Append(ID_HAKKINDA, wxs(_("&About Program")));
    bar->Append(yardim, wxs(_("&Help")));
    return bar;
}

wxSizer* OperatorGirisDialogFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new MyStaticBitmap(parent, ID_GIRIS_LOGO, image::bitmap("logo_buyuk")), 0, wxALIGN_CENTER | wxALL, 5);
    auto* program = new wxStaticText(parent, ID_GIRIS_PROGRAM, wxEmptyString);
    wxFont kalin = program->GetFont();
    kalin.SetPointSize(12);
    kalin.SetWeight(wxFONTWEIGHT_BOLD);
    program->SetFont(kalin);
    top->Add(program, 0, wxALIGN_CENTER | wxALL, 5);
    auto* baslik = new wxStaticText(parent, ID_GIRIS_BASLIK, wxs(_("Operator Login")));
    wxFont normal = baslik->GetFont();
    normal.SetPointSize(12);
    baslik->SetFont(normal);
    top->Add(baslik, 0, wxALIGN_CENTER | wxALL, 5);
    // A spacer 300 wide and 0 high makes the dialog at least 300 pixels wide.
    top->Add(300, 0, 0, wxALIGN_CENTER);

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    // Both caption labels share ID_TEXT, since nothing looks them up by id.
    grid->Add(new wxStaticText(parent, ID_TEXT, wxs(_("Operator:"))), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(new MyComboBox(parent, ID_GIRIS_OPERATOR, wxEmptyString, wxDefaultPosition, wxDefaultSize, {}, 0,
                             wxDefaultValidator, "ad"),
              0, wxGROW | wxALL, 5);
    grid->Add(new wxStaticText(parent, ID_TEXT, wxs(_("Password:"))), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // wxTE_PASSWORD hides the typed characters.
    auto* sifre = new wxTextCtrl(parent, ID_GIRIS_SIFRE, wxEmptyString, wxDefaultPosition, wxSize(80, -1),
                                 wxTE_PASSWORD, wxDefaultValidator, "sifre");
    grid->Add(sifre, 0, wxGROW | wxALL, 5);
    top->Add(grid, 0, wxGROW | wxALL, 5);

    auto* dugmeler = new wxBoxSizer(wxHORIZONTAL);
    // With the standard wxID_OK and wxID_CANCEL ids, wxDialog's default handlers close the dialog
    // on these buttons. Escape maps to Cancel, and OK is the default for Return.
    auto* ok = new wxButton(parent, wxID_OK, wxs(_("&OK")));
    ok->SetDefault();
    dugmeler->Add(ok, 0, wxALL, 5);
    dugmeler->Add(new wxButton(parent, wxID_CANCEL, wxs(_("&Cancel"))), 0, wxALL, 5);
    top->Add(dugmeler, 0, wxALIGN_CENTER | wxALL, 5);
    return finish(parent, top, call_fit, set_sizer);
}

}  // namespace zozere::vintesa_wdr
