/*
 * Builds the layouts of three import dialogs that share one frame: a picture with an explanation,
 * a file path with a browse button, a group of check boxes, and OK and Cancel. Only the
 * explanation, the file label and the check box table differ. The check boxes take consecutive ids
 * from a given first id, and each has a window name so code can find it.
 */
#include "dalmora/wdr/aktarma_wdr.h"

#include <initializer_list>
#include <utility>

#include "model/translation.h"
#include "view/mystaticbitmap.h"
#include "view/staticwraptext.h"
#include "view/util.h"

namespace zozere::aktarma_wdr {

namespace {

// One check box: `etiket` is a translation key turned into the label, and `ad` becomes the box's
// window name.
struct Kutu {
    const char* etiket;
    const char* ad;
};

// The sizer is attached to `parent` only when `set_sizer` is true, and `call_fit` has effect only
// in that case. The sizer is returned either way, so a caller can nest an unattached one.
wxSizer* bitir(wxWindow* parent, wxSizer* top, bool call_fit, bool set_sizer)
{
    if (set_sizer) {
        parent->SetSizer(top);
        if (call_fit)
            top->SetSizeHints(parent);
    }
    return top;
}

// Ids grow by one per box in table order, and every box starts checked. In ImportDatabaseFunc, for
// example, the first column takes 10010 to 10012 and the second starts at ID_KUTU + 3, so its five
// boxes take 10013 to 10017 with no gap.
wxBoxSizer* kutular(wxWindow* parent, int ilkId, std::initializer_list<Kutu> liste)
{
    auto* s = new wxBoxSizer(wxVERTICAL);
    int id = ilkId;
    for (const Kutu& k : liste) {
        auto* c = new wxCheckBox(parent, id++, wxs(tr(k.etiket)));
        c->SetName(k.ad);
        c->SetValue(true);
        s->Add(c, 0, wxALL, 5);
    }
    return s;
}

// Everything but the check boxes, which `kutuSizer` gives.
wxSizer* yerlesim(wxWindow* parent, const char* aciklama, const char* dosyaEtiketi, wxSizer* kutuSizer,
                  bool call_fit, bool set_sizer)
{
    // A single column of four rows: 0 is the picture and text, 1 the file path, 2 the check boxes
    // and 3 the buttons. Row 2 grows, so extra height goes to the check boxes.
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    top->AddGrowableRow(2);

    auto* ust = new wxBoxSizer(wxHORIZONTAL);
    ust->Add(new MyStaticBitmap(parent, ID_RESIM), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // StaticWrapText takes proportion 1 in the row so the explanation uses the width left after
    // the picture.
    auto* yazi = new StaticWrapText(parent, ID_ACIKLAMA, wxs(tr(aciklama)));
    ust->Add(yazi, 1, wxGROW | wxALL, 5);
    top->Add(ust, 0, wxGROW | wxALL, 5);

    auto* dosya = new wxBoxSizer(wxVERTICAL);
    dosya->Add(new wxStaticText(parent, wxID_ANY, wxs(tr(dosyaEtiketi))), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    auto* satir = new wxBoxSizer(wxHORIZONTAL);
    // The path field and the browse button get window names as well as ids, so either can be used
    // to find them.
    auto* yol = new wxTextCtrl(parent, ID_DOSYA, wxEmptyString);
    yol->SetName("dosya");
    satir->Add(yol, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* gozat = new wxButton(parent, ID_GOZAT, wxs(_("&Browse...")));
    gozat->SetName("gozat");
    satir->Add(gozat, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    dosya->Add(satir, 0, wxGROW, 0);
    top->Add(dosya, 0, wxGROW | wxALL, 5);

    top->Add(kutuSizer, 0, wxGROW | wxALL, 5);

    auto* dugmeler = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(parent, wxID_OK, wxs(_("&OK")));
    // OK is the default button, so Enter in the dialog acts as OK.
    ok->SetDefault();
    dugmeler->Add(ok, 0, wxALL, 5);
    dugmeler->Add(new wxButton(parent, wxID_CANCEL, wxs(_("&Cancel"))), 0, wxALL, 5);
    top->Add(dugmeler, 0, wxALIGN_RIGHT | wxALL, 5);
    return bitir(parent, top, call_fit, set_sizer);
}

}  // namespace

wxSizer* ImportOtherFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    // Two check boxes, with the ids ID_KUTU and ID_KUTU + 1.
    return yerlesim(parent, N_("Select a program options file and choose the information you want to import."),
                    N_("Program Options File:"),
                    kutular(parent, ID_KUTU,
                            {{N_("&Printer Options"), "yaziciSecenekleri"},
                             {N_("&Indicator Options"), "indikatorSecenekleri"}}),
                    call_fit, set_sizer);
}

wxSizer* ImportDatabaseFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    // Two columns of check boxes side by side. Each takes proportion 1, so they share the width
    // equally.
    auto* iki = new wxBoxSizer(wxHORIZONTAL);
    iki->Add(kutular(parent, ID_KUTU,
                     {{N_("&License Plates"), "plakalar"},
                      {N_("O&perators"), "operatorler"},
                      {N_("Code &Field Values"), "kodAlanDegerleri"}}),
             1, wxALL, 0);
    iki->Add(kutular(parent, ID_KUTU + 3,
                     {{N_("&Admin Password"), "yoneticiSifresi"},
                      {N_("&Header"), "baslik"},
                      {N_("Next Ticket N&umber"), "siradakiFisNo"},
                      {N_("Constant &Tares"), "sabitDaralar"},
                      {N_("U&nsaved Weighings Settings"), "tartiKacirma"}}),
             1, wxALL, 0);
    return yerlesim(parent, N_("Select a database file and choose the information you want to import."),
                    N_("Database File:"), iki, call_fit, set_sizer);
}

wxSizer* ImportFisFormatFunc(wxWindow* parent, bool call_fit, bool set_sizer)
{
    // Three check boxes, ID_KUTU to ID_KUTU + 2: the two ticket formats and the variables.
    return yerlesim(parent, N_("Select a ticket format file and choose the information you want to import."),
                    N_("Ticket Format File:"),
                    kutular(parent, ID_KUTU,
                            {{N_("&1. Weighing Ticket Format"), "girisFisiFormati"},
                             {N_("&2. Weighing Ticket Format"), "cikisFisiFormati"},
                             {N_("&Variables"), "degiskenler"}}),
                    call_fit, set_sizer);
}

}  // namespace zozere::aktarma_wdr
