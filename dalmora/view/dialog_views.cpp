/*
 * Builds and runs the administration program's dialogs. Most of them load a generated dalmora_wdr
 * layout and reach its controls by window ID through the lookup helpers below. The code-editing
 * and single-field dialogs build their sizers by hand and keep member pointers instead. Getters
 * return control text as UTF-8 strings, and setters write with ChangeValue or SetLabel. Each start
 * method moves focus to the first useful control and then shows the dialog, through
 * DialogView::start, genislikleGoster with the width given at construction, or modalGoster.
 */
#include "dalmora/view/dialog_views.h"

#include <wx/checklst.h>

#include "dalmora/interactor/dialog_interactors.h"
#include "dalmora/wdr/dalmora_wdr.h"
#include "view/image/image.h"
#include "view/mystaticbitmap.h"
#include "view/staticwraptext.h"

namespace zozere {

namespace {

// FindWindow searches the window's children by ID. dynamic_cast yields nullptr both when no child
// has that ID and when the child is of another type, and callers treat the two cases alike.
template <class T>
T* bul(const wxWindow* w, int id)
{
    return dynamic_cast<T*>(w->FindWindow(id));
}

// Yields an empty string when the ID does not belong to a text control.
std::string metin(const wxWindow* w, int id)
{
    if (auto* t = bul<wxTextCtrl>(w, id))
        return utf8(t->GetValue());
    return {};
}

// Tries a text field first, then a static label, and does nothing if the ID is neither.
// ChangeValue, unlike SetValue, sends no text-change event.
void yaz(wxWindow* w, int id, const std::string& s)
{
    if (auto* t = bul<wxTextCtrl>(w, id))
        t->ChangeValue(wxs(s));
    else if (auto* l = bul<wxStaticText>(w, id))
        l->SetLabel(wxs(s));
}

void odakla(wxWindow* w, int id)
{
    if (wxWindow* c = w->FindWindow(id))
        c->SetFocus();
}

void resim(wxWindow* w, int id, const char* ad)
{
    if (auto* b = bul<MyStaticBitmap>(w, id))
        b->SetBitmap(image::bitmap(ad));
}

// Both operator dialogs read the ID_OP_HAK choice through this helper. It returns an empty string
// when the control is missing or nothing is selected.
std::string secim(const wxWindow* w)
{
    auto* c = bul<wxChoice>(w, dalmora_wdr::ID_OP_HAK);
    return c && c->GetSelection() != wxNOT_FOUND ? utf8(c->GetStringSelection()) : std::string();
}

// The default dialog style plus a resizable border and a maximize box. The variable dialogs and
// the unsaved-weighing dialog use it.
constexpr long BUYUTULEBILIR = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX;

}  // namespace

YoneticiGirisView::YoneticiGirisView(const std::string& programIsmi) : DialogView(nullptr, _("Admin Login"))
{
    dalmora_wdr::YoneticiGirisFunc(this, true, true);
    resim(this, dalmora_wdr::ID_GIRIS_LOGO, "logo_buyuk");
    // Layout runs after this label is set because the program name changes the label's width.
    yaz(this, dalmora_wdr::ID_GIRIS_PROGRAM, format(_("%s Software"), programIsmi));
    Layout();
}

std::string YoneticiGirisView::sifre() const { return metin(this, dalmora_wdr::ID_GIRIS_SIFRE); }

// Focus goes to the password field before DialogView::start shows the dialog.
void YoneticiGirisView::start()
{
    odakla(this, dalmora_wdr::ID_GIRIS_SIFRE);
    DialogView::start();
}

// The 400 given here matches the genislikleGoster(400) call in start.
OperatorEkleView::OperatorEkleView(wxWindow* parent) : OzelBoyutluDialog(parent, _("Add Operator"), 400)
{
    dalmora_wdr::OperatorEkleFunc(this, true, true);
    resim(this, dalmora_wdr::ID_OP_RESIM, "operator_ekle");
}

std::string OperatorEkleView::ad() const { return metin(this, dalmora_wdr::ID_OP_AD); }
std::string OperatorEkleView::sifre() const { return metin(this, dalmora_wdr::ID_OP_SIFRE); }
std::string OperatorEkleView::sifreTekrar() const { return metin(this, dalmora_wdr::ID_OP_SIFRE_TEKRAR); }
std::string OperatorEkleView::birinciTartiSilebilir() const { return secim(this); }

void OperatorEkleView::start()
{
    odakla(this, dalmora_wdr::ID_OP_AD);
    genislikleGoster(400);
}

OperatorDuzenleView::OperatorDuzenleView(wxWindow* parent)
    : OzelBoyutluDialog(parent, _("Edit Operator"), 400)
{
    dalmora_wdr::OperatorDuzenleFunc(this, true, true);
    resim(this, dalmora_wdr::ID_OP_RESIM, "operator_ekle");
}

void OperatorDuzenleView::setAd(const std::string& ad)
{
    yaz(this, dalmora_wdr::ID_OP_AD, ad);
    Layout();
}
std::string OperatorDuzenleView::birinciTartiSilebilir() const { return secim(this); }
// If s matches none of the choices, SetStringSelection leaves the current selection unchanged.
void OperatorDuzenleView::setBirinciTartiSilebilir(const std::string& s)
{
    if (auto* c = bul<wxChoice>(this, dalmora_wdr::ID_OP_HAK))
        c->SetStringSelection(wxs(s));
}

void OperatorDuzenleView::start()
{
    odakla(this, dalmora_wdr::ID_OP_HAK);
    genislikleGoster(400);
}

SifreDegistirView::SifreDegistirView(wxWindow* parent) : DialogView(parent, _("Change Password"))
{
    dalmora_wdr::OperatorSifreDegistirFunc(this, true, true);
}

void SifreDegistirView::setAd(const std::string& ad)
{
    yaz(this, dalmora_wdr::ID_OP_AD, ad);
    Layout();
}
std::string SifreDegistirView::sifre() const { return metin(this, dalmora_wdr::ID_OP_SIFRE); }
std::string SifreDegistirView::sifreTekrar() const { return metin(this, dalmora_wdr::ID_OP_SIFRE_TEKRAR); }

void SifreDegistirView::start()
{
    odakla(this, dalmora_wdr::ID_OP_SIFRE);
    DialogView::start();
}

KodDuzenleView::KodDuzenleView(wxWindow* parent)
    : OzelBoyutluDialog(parent, _("Edit Codes"), 0, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    using I = KodDuzenleInteractor;
    // The sizer is a single column, and child 3 (label, choice, label, list) is the code list.
    // That list is the only part that grows vertically.
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    top->AddGrowableRow(3);
    top->Add(new wxStaticText(this, wxID_ANY, wxs(_("Code field:"))), 0, wxALL, 5);
    alan_ = new wxChoice(this, I::ID_ALAN);
    alan_->SetName("kodAlan");
    top->Add(alan_, 0, wxGROW | wxALL, 5);
    top->Add(new wxStaticText(this, wxID_ANY, wxs(_("Codes:"))), 0, wxALL, 5);
    // With wxLB_SORT the list keeps its items sorted, so an item's index is not its insertion
    // order.
    kodlar_ = new wxCheckListBox(this, I::ID_KODLAR, wxDefaultPosition, wxSize(100, 100), wxArrayString(),
                                 wxLB_SINGLE | wxLB_SORT | wxLB_ALWAYS_SB);
    kodlar_->SetName("kodlar");
    top->Add(kodlar_, 0, wxGROW | wxALL, 5);
    // Wraps to the dialog's width (the Turkish note is longer than the dialog).
    top->Add(new StaticWrapText(this, wxID_ANY, wxs(_("Note: Check sign changes visibility in operator program."))), 0,
             wxGROW | wxALL, 5);
    // Column 0 grows, which pushes the Close button to the right edge. The four buttons fill a 2×2
    // grid: Add and Delete on top, Edit and Delete All below.
    auto* alt = new wxFlexGridSizer(2, 0, 0);
    alt->AddGrowableCol(0);
    auto* dort = new wxGridSizer(2, 0, 0);
    // The labels are only marked for translation here and are translated by tr when each button is
    // created.
    const std::pair<int, const char*> dugmeler[] = {{I::ID_EKLE, N_("&Add...")},
                                                    {I::ID_SIL, N_("&Delete")},
                                                    {I::ID_DUZENLE, N_("&Edit...")},
                                                    {I::ID_TUMUNU_SIL, N_("De&lete All")}};
    for (const auto& [id, etiket] : dugmeler)
        dort->Add(new wxButton(this, id, wxs(tr(etiket))), 0, wxGROW | wxALL, 5);
    alt->Add(dort, 0, wxALL, 0);
    alt->Add(new wxButton(this, wxID_CLOSE, wxs(_("&Close"))), 0, wxALIGN_RIGHT | wxALIGN_BOTTOM | wxALL, 5);
    top->Add(alt, 0, wxGROW | wxALL, 5);
    SetSizer(top);
    // Pressing Escape acts like the Close button.
    SetEscapeId(wxID_CLOSE);
}

// Clear also drops the current selection, so setKodAlan must be called after this.
void KodDuzenleView::setKodAlanlar(const std::vector<std::string>& adlar)
{
    alan_->Clear();
    for (const std::string& a : adlar)
        alan_->Append(wxs(a));
}

// i indexes the list most recently given to setKodAlanlar.
void KodDuzenleView::setKodAlan(int i) { alan_->SetSelection(i); }

std::optional<int> KodDuzenleView::kodAlan() const
{
    const int i = alan_->GetSelection();
    return i == wxNOT_FOUND ? std::nullopt : std::optional<int>(i);
}

void KodDuzenleView::setKodlar(const std::vector<std::pair<std::string, bool>>& kodlar)
{
    kodlar_->Clear();
    for (const auto& [ad, gorunur] : kodlar) {
        // Append returns the item's sorted position, so Check must use that index rather than the
        // loop count.
        const int i = kodlar_->Append(wxs(ad));
        kodlar_->Check(static_cast<unsigned>(i), gorunur);
    }
}

// Returns the codes in the list's sorted order, not the order setKodlar received them.
std::vector<std::pair<std::string, bool>> KodDuzenleView::kodlar() const
{
    std::vector<std::pair<std::string, bool>> v;
    for (unsigned i = 0; i < kodlar_->GetCount(); ++i)
        v.emplace_back(utf8(kodlar_->GetString(i)), kodlar_->IsChecked(i));
    return v;
}

// Returns the code's name rather than its index, since indexes follow the sorting.
std::optional<std::string> KodDuzenleView::seciliKod() const
{
    const int i = kodlar_->GetSelection();
    if (i == wxNOT_FOUND)
        return std::nullopt;
    return utf8(kodlar_->GetString(static_cast<unsigned>(i)));
}

void KodDuzenleView::start()
{
    // The size is fixed at 400×400 before centring and showing modally.
    view::setWindowSize(this, wxSize(400, 400));
    view::centreDialog(this);
    alan_->SetFocus();
    modalGoster();
}

namespace {

// A label, a text field and OK/Cancel at the right; at least 300 pixels wide.
wxTextCtrl* tekSatirLayout(wxDialog* d, const std::string& etiket, const char* ad)
{
    // The 300-pixel spacer keeps the field at least that wide. OK is the default button, so Enter
    // confirms. The caller keeps the returned text field.
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(d, wxID_ANY, wxs(etiket)), 0, wxALL, 5);
    auto* t = new wxTextCtrl(d, wxID_ANY, wxEmptyString);
    t->SetName(ad);
    top->Add(t, 0, wxGROW | wxALL, 5);
    top->Add(300, 0, 0, wxALL, 0);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(d, wxID_OK, wxs(_("&OK")));
    ok->SetDefault();
    row->Add(ok, 0, wxALL, 5);
    row->Add(new wxButton(d, wxID_CANCEL, wxs(_("&Cancel"))), 0, wxALL, 5);
    top->Add(row, 0, wxALIGN_RIGHT | wxALL, 5);
    d->SetSizerAndFit(top);
    return t;
}

// Fitted to the content, at least 300 pixels wide.
void tekSatirBoyutu(wxDialog* d)
{
    // Fits the dialog, then widens it to at least 300 pixels. For example, a fitted width of 260
    // becomes 300, while 350 stays 350.
    d->Fit();
    const wxSize s = d->GetSize();
    d->SetSize(std::max(300, s.GetWidth()), s.GetHeight());
    view::centreDialog(d);
    // GTK's text fields are taller on screen than before it.
    d->CallAfter([d] {
        // Runs after the dialog is on screen. If its height is below the sizer's minimum converted
        // to window size, it grows to that height and is centred again.
        const wxSize gereken = d->ClientToWindowSize(d->GetSizer()->CalcMin());
        if (d->GetSize().GetHeight() < gereken.GetHeight()) {
            d->SetSize(d->GetSize().GetWidth(), gereken.GetHeight());
            d->Layout();
            view::centreDialog(d);
        }
    });
}

}  // namespace

KodEkleView::KodEkleView(wxWindow* parent, const std::string& title) : OzelBoyutluDialog(parent, title)
{
    ad_ = tekSatirLayout(this, _("Code name:"), "ad");
}

std::string KodEkleView::ad() const { return utf8(ad_->GetValue()); }
void KodEkleView::setAd(const std::string& ad) { ad_->ChangeValue(wxs(ad)); }

void KodEkleView::start()
{
    ad_->SetFocus();
    tekSatirBoyutu(this);
    modalGoster();
}

TartiDuzenleFisNoSorView::TartiDuzenleFisNoSorView(wxWindow* parent)
    : OzelBoyutluDialog(parent, TARTI_DUZENLE_BASLIK)
{
    // The label is the translated "Ticket Number" with a colon appended.
    fisno_ = tekSatirLayout(this, _("Ticket Number") + std::string(":"), "fisno");
}

std::string TartiDuzenleFisNoSorView::fisno() const { return utf8(fisno_->GetValue()); }

void TartiDuzenleFisNoSorView::start()
{
    fisno_->SetFocus();
    tekSatirBoyutu(this);
    modalGoster();
}

TartiDuzenleView::TartiDuzenleView(wxWindow* parent) : OzelBoyutluDialog(parent, TARTI_DUZENLE_BASLIK, 400)
{
    dalmora_wdr::TartiDuzenleFunc(this, true, true);
}

void TartiDuzenleView::setFisNo(const std::string& f) { yaz(this, dalmora_wdr::ID_TD_FISNO, f); }
std::string TartiDuzenleView::plaka() const { return metin(this, dalmora_wdr::ID_TD_PLAKA); }
void TartiDuzenleView::setPlaka(const std::string& p) { yaz(this, dalmora_wdr::ID_TD_PLAKA, p); }
void TartiDuzenleView::setKodEtiket(int i, const std::string& e)
{
    // The label IDs are consecutive from ID_TD_ETIKET: row i uses ID_TD_ETIKET + i, so row 2 is
    // ID_TD_ETIKET + 2. The code fields follow the same scheme from ID_TD_KOD.
    yaz(this, dalmora_wdr::ID_TD_ETIKET + i, e);
    Layout();
}
// Returns an empty string when no text field has that ID.
std::string TartiDuzenleView::kod(int i) const { return metin(this, dalmora_wdr::ID_TD_KOD + i); }
void TartiDuzenleView::setKod(int i, const std::string& k) { yaz(this, dalmora_wdr::ID_TD_KOD + i, k); }

void TartiDuzenleView::start()
{
    odakla(this, dalmora_wdr::ID_TD_PLAKA);
    genislikleGoster(400);
}

DegiskenEkleView::DegiskenEkleView(wxWindow* parent) : DialogView(parent, _("Add Variable"), 400, BUYUTULEBILIR)
{
    dalmora_wdr::DegiskenEkleFunc(this, true, true);
    resim(this, dalmora_wdr::ID_DG_RESIM, "degisken");
}

std::string DegiskenEkleView::ad() const { return metin(this, dalmora_wdr::ID_DG_AD); }
std::string DegiskenEkleView::deger() const { return metin(this, dalmora_wdr::ID_DG_DEGER); }

void DegiskenEkleView::start()
{
    odakla(this, dalmora_wdr::ID_DG_AD);
    DialogView::start();
}

DegiskenDuzenleView::DegiskenDuzenleView(wxWindow* parent)
    : DialogView(parent, _("Edit Variable"), 400, BUYUTULEBILIR)
{
    dalmora_wdr::DegiskenDuzenleFunc(this, true, true);
    resim(this, dalmora_wdr::ID_DG_RESIM, "degisken");
}

void DegiskenDuzenleView::setAd(const std::string& ad)
{
    yaz(this, dalmora_wdr::ID_DG_AD, ad);
    Layout();
}
std::string DegiskenDuzenleView::deger() const { return metin(this, dalmora_wdr::ID_DG_DEGER); }
void DegiskenDuzenleView::setDeger(const std::string& d) { yaz(this, dalmora_wdr::ID_DG_DEGER, d); }

void DegiskenDuzenleView::start()
{
    odakla(this, dalmora_wdr::ID_DG_DEGER);
    DialogView::start();
}

TartiKacirmaBilgiView::TartiKacirmaBilgiView(wxWindow* parent)
    : DialogView(parent, _("Unsaved Weighing Information"), 500, BUYUTULEBILIR)
{
    dalmora_wdr::TartiKacirmaBilgisiFunc(this, true, true);
    resim(this, dalmora_wdr::ID_TKB_RESIM, "tartiKacirmaBilgisi");
    SetEscapeId(wxID_CLOSE);
}

void TartiKacirmaBilgiView::setBilgi(const std::string& tarih, const std::string& op, const std::string& agirlik,
                                     const std::string& aciklama)
{
    yaz(this, dalmora_wdr::ID_TKB_TARIH, tarih);
    yaz(this, dalmora_wdr::ID_TKB_OPERATOR, op);
    yaz(this, dalmora_wdr::ID_TKB_AGIRLIK, agirlik);
    // The description is a StaticWrapText, so it is set through its own type and not through yaz.
    if (auto* a = bul<StaticWrapText>(this, dalmora_wdr::ID_TKB_ACIKLAMA))
        a->SetLabel(wxs(aciklama));
    Layout();
}

void TartiKacirmaBilgiView::start()
{
    // Focus starts on the Close button, and Escape is mapped to the same ID in the constructor.
    odakla(this, wxID_CLOSE);
    DialogView::start();
}

}  // namespace zozere
