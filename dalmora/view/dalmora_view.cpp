/*
 * The main administration window: a frame whose tree book holds fourteen pages described by
 * SAYFALAR. Pages 0 to 6 are plain layout panels, and pages 7 to 13 are their own page classes.
 * The constructor builds the frame, menu, toolbar and pages, caches pointers to the plain pages'
 * controls and creates the interactor last. The getters and setters after it either use those
 * controls or forward to the page objects. start() shows the window and runs the main loop; page
 * changes are traced only after its first queued callback sets hazir_.
 */
#include "dalmora/view/dalmora_view.h"

#include <wx/imaglist.h>
#include <wx/spinctrl.h>
#include <wx/treebook.h>
#include <wx/treectrl.h>

#include "dalmora/interactor/dalmora_interactor.h"
#include "dalmora/view/mylistctrl.h"
#include "dalmora/view/sayfa10_view.h"
#include "dalmora/view/sayfa13_view.h"
#include "dalmora/view/sayfa7_view.h"
#include "dalmora/view/sayfa8_view.h"
#include "dalmora/wdr/dalmora_wdr.h"
#include "model/translation.h"
#include "model/zozereapp.h"
#include "presenter/uitrace.h"
#include "view/image/image.h"
#include "view/mystaticbitmap.h"
#include "view/staticwraptext.h"

namespace zozere {

namespace {

// One tree entry: its translatable title, whether it is a sub-page, and its picture name. The
// picture name is used for the tree icon and, with "_t" added, for the page's heading picture.
struct SayfaTanimi {
    const char* baslik;
    bool alt;
    const char* resim;
};

// The fourteen pages in tree order: title, sub-page of the page above, picture.
const SayfaTanimi SAYFALAR[IDalmoraView::SAYFA_SAYISI] = {
    {N_("Database"), false, "veritabani"},
    {N_("Operators"), true, "operatorler"},
    {N_("Header"), true, "baslik"},
    {N_("Administrator Password"), true, "yoneticiSifresi"},
    {N_("Ticket Number"), true, "siradakiFisNo"},
    {N_("Cancel Weighing"), true, "tartiIptal"},
    {N_("Unsaved Weighings"), true, "tartiKacirma"},
    {N_("Printer"), false, "yazici"},
    {N_("Indicator"), false, "indikator"},
    {N_("Indicator Search"), true, "indikatorArama"},
    {N_("Ticket Format"), false, "fisFormat"},
    {N_("1. Weighing Ticket Format"), true, "girisFisFormat"},
    {N_("2. Weighing Ticket Format"), true, "cikisFisFormat"},
    {N_("Information Import/Export"), false, "importExport"},
};

template <class T>
T* bul(wxWindow* parent, int id)
{
    // Null when no child has that id or the child is of another type.
    return dynamic_cast<T*>(parent->FindWindow(id));
}

wxPanel* sayfaPaneli(wxWindow* parent, wxSizer* (*layout)(wxWindow*, bool, bool))
{
    // The book is the panel's parent, so the panel can be added to it as a page.
    auto* panel = new wxPanel(parent);
    layout(panel, false, true);
    return panel;
}

}  // namespace

DalmoraView::DalmoraView(const std::string& programIsmi)
    : FrameView(nullptr, format(_("%s Admin"), programIsmi))
{
    view::getLocale();
    SetIcon(image::catalog().at("zozereicon_16").getIcon());
    // Builds the frame's controls, including the tree book looked up next.
    dalmora_wdr::MainFunc(this, false, true);
    book_ = bul<wxTreebook>(this, dalmora_wdr::ID_TREEBOOK);

    wxMenuBar* menu = dalmora_wdr::MenuBarFunc();
    // The About item's label gets the program name; a menu without that item is left as it is.
    if (wxMenuItem* about = menu->FindItem(wxID_ABOUT))
        about->SetItemLabel(wxs(format(_("&About %s Software"), programIsmi)));
    SetMenuBar(menu);

    // Tool text beside 24x24 icons, laid out horizontally.
    wxToolBar* tb = CreateToolBar(wxTB_HORIZONTAL | wxTB_TEXT | wxTB_HORZ_LAYOUT | wxRAISED_BORDER);
    tb->SetToolBitmapSize(wxSize(24, 24));
    tb->AddTool(wxID_SAVE, wxs(_("Save Changes")), image::bitmap("kaydet"), wxs(_("Save Changes")));
    tb->Realize();

    sayfalariEkle();
    // The interactor is created last, after every page and cached control exists.
    interactor_ = std::make_unique<DalmoraInteractor>();
}

DalmoraView::~DalmoraView() = default;

void DalmoraView::sayfalariEkle()
{
    // One icon per page, in SAYFALAR order, so page i uses image index i; AssignImageList gives
    // the list to the book.
    auto* resimler = new wxImageList(24, 24, true);
    for (const SayfaTanimi& s : SAYFALAR)
        resimler->Add(image::bitmap(s.resim));
    book_->AssignImageList(resimler);

    // The first seven pages, in SAYFALAR order, so sayfalar_[i] matches SAYFALAR[i].
    sayfalar_ = {sayfaPaneli(book_, dalmora_wdr::VeritabaniFunc),
                 sayfaPaneli(book_, dalmora_wdr::OperatorlerFunc),
                 sayfaPaneli(book_, dalmora_wdr::BaslikFunc),
                 sayfaPaneli(book_, dalmora_wdr::YoneticiSifresiFunc),
                 sayfaPaneli(book_, dalmora_wdr::SiradakiFisNoFunc),
                 sayfaPaneli(book_, dalmora_wdr::TartiIptalFunc),
                 sayfaPaneli(book_, dalmora_wdr::TartiKacirmaFunc)};
    yazici_ = new YaziciSayfasi(book_);
    indikator_ = new IndikatorSayfasi(book_);
    indikatorArama_ = new IndikatorAramaSayfasi(book_);
    fisFormati_ = new FisFormatiSayfasi(book_);
    giris_ = new FisSablonuSayfasi(book_, false);
    cikis_ = new FisSablonuSayfasi(book_, true);
    bilgiAktarma_ = new BilgiAktarmaSayfasi(book_);
    // The page objects follow in tree order and complete the fourteen entries.
    for (wxWindow* w : std::initializer_list<wxWindow*>{yazici_, indikator_, indikatorArama_, fisFormati_, giris_,
                                                        cikis_, bilgiAktarma_})
        sayfalar_.push_back(w);

    for (int i = 0; i < SAYFA_SAYISI; ++i) {
        const SayfaTanimi& s = SAYFALAR[i];
        wxWindow* sayfa = sayfalar_[static_cast<std::size_t>(i)];
        // Set only where the page's layout has a heading bitmap.
        if (auto* resim = bul<MyStaticBitmap>(sayfa, dalmora_wdr::ID_BASLIK_RESIM))
            resim->SetBitmap(image::bitmap(std::string(s.resim) + "_t"));
        // A sub-page goes under the last top-level page added before it. Only page 0 is selected,
        // and i doubles as the page's image index.
        if (s.alt)
            book_->AddSubPage(sayfa, wxs(tr(s.baslik)), i == 0, i);
        else
            book_->AddPage(sayfa, wxs(tr(s.baslik)), i == 0, i);
    }
    // Expands the top-level pages that have sub-pages: Database (0), Indicator (8) and Ticket
    // Format (10). Printer (7) and Information Import/Export (13) have none.
    for (int i : {0, 8, 10})
        book_->ExpandNode(static_cast<std::size_t>(i));
    if (wxTreeCtrl* tree = book_->GetTreeCtrl()) {
        // A smaller indent and more spacing for the tree column.
        tree->SetIndent(10);
        tree->SetSpacing(20);
    }
    book_->SetSelection(0);

    // The controls of the plain pages are looked up by id once and kept; the page constants select
    // the panel to search.
    wxWindow* p0 = sayfalar_[VERITABANI];
    veritabani_ = bul<StaticWrapText>(p0, dalmora_wdr::ID_VERITABANI_TEXT);
    operatorler_ = bul<MyListCtrl>(sayfalar_[OPERATORLER], dalmora_wdr::ID_OPERATOR_LIST);
    // A narrow number column, then the name, then the deletion right in the third column.
    operatorler_->sutunEkle(wxs("#"), wxLIST_FORMAT_LEFT, 50);
    operatorler_->sutunEkle(wxs(_("Operator")), wxLIST_FORMAT_LEFT, 200);
    operatorler_->sutunEkle(wxs(_("Can Delete 1. Weighing")));
    baslikSayfasi_ = sayfalar_[BASLIK];
    satirAlani_ = bul<wxScrolledWindow>(baslikSayfasi_, dalmora_wdr::ID_SATIRLAR);
    // The grid that header rows are added to is the scrolled area's own sizer.
    satirSizer_ = dynamic_cast<wxFlexGridSizer*>(satirAlani_->GetSizer());
    sifre1_ = bul<wxTextCtrl>(sayfalar_[YONETICI_SIFRESI], dalmora_wdr::ID_YONETICI_SIFRESI);
    sifre2_ = bul<wxTextCtrl>(sayfalar_[YONETICI_SIFRESI], dalmora_wdr::ID_YONETICI_SIFRESI_TEKRAR);
    fisno_ = bul<wxSpinCtrl>(sayfalar_[SIRADAKI_FISNO], dalmora_wdr::ID_SIRADAKI_FISNO);
    hafizaNo_ = bul<wxTextCtrl>(sayfalar_[TARTI_IPTAL], dalmora_wdr::ID_HAFIZA_NO);
    wxWindow* p6 = sayfalar_[TARTI_KACIRMA];
    aktif_ = bul<wxCheckBox>(p6, dalmora_wdr::ID_TARTI_KACIRMA_AKTIF);
    belirleyici_ = bul<wxSpinCtrl>(p6, dalmora_wdr::ID_BELIRLEYICI_AGIRLIK);
    birim_ = bul<wxStaticText>(p6, dalmora_wdr::ID_BELIRLEYICI_BIRIM);
    supheli_ = bul<MyListCtrl>(p6, dalmora_wdr::ID_SUPHELI_LIST);
    // Four columns: date, operator, the maximum observed weight (right-aligned) and explanation.
    supheli_->sutunEkle(wxs(_("Date")), wxLIST_FORMAT_LEFT, 200);
    supheli_->sutunEkle(wxs(_("Operator")), wxLIST_FORMAT_LEFT, 200);
    // As wide as its heading.
    supheli_->sutunEkle(wxs(_("Maximum Observed Weight")), wxLIST_FORMAT_RIGHT, 0);
    supheli_->sutunEkle(wxs(_("Explanation")));

    // e.Skip() lets the book still handle the change. Tracing waits for hazir_, so building the
    // book and its first selection write no trace.
    Bind(wxEVT_TREEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        e.Skip();
        // Page-change events that come from other controls inside the pages are passed over.
        if (e.GetEventObject() == book_ && hazir_)
            sayfaGosterildi(e.GetSelection());
    });
}

void DalmoraView::sayfaGosterildi(int i)
{
    // Keeps the SAYFALAR index in range.
    if (i < 0 || i >= SAYFA_SAYISI)
        return;
    uitrace::write("page", {{"index", i}, {"title", tr(SAYFALAR[i].baslik)}});
}

void DalmoraView::start()
{
    // Tells stop() to go through FrameView::stop() rather than Destroy().
    basladi_ = true;
    view::sizeWindow(this, 700);
    Centre(wxBOTH);
    Show();
    // The focus starts on the page tree.
    book_->GetTreeCtrl()->SetFocus();
    // Runs once the loop starts handling events, after the window is shown. The current page is
    // traced here because no change event reported it.
    CallAfter([this] {
        hazir_ = true;
        sayfaGosterildi(book_->GetSelection());
        uitrace::write("ready");
    });
    view::runMainLoop();
}

void DalmoraView::stop()
{
    if (basladi_) {
        FrameView::stop();
        return;
    }
    // The window was never started, so the frame is destroyed directly.
    Destroy();
}

wxWindow* DalmoraView::sayfa(int i) const
{
    // Null for an index outside the page list.
    return i >= 0 && i < static_cast<int>(sayfalar_.size()) ? sayfalar_[static_cast<std::size_t>(i)] : nullptr;
}

std::optional<int> DalmoraView::seciliOperator() const { return operatorler_->ilkSecili(); }
std::optional<int> DalmoraView::seciliSupheliDurum() const { return supheli_->ilkSecili(); }

// --- pages 0 to 6 ---

void DalmoraView::setVeritabani(const std::string& text)
{
    veritabani_->SetLabel(wxs(text));
    // Laid out again because the wrapped text's height can change with its label.
    sayfalar_[VERITABANI]->Layout();
}

void DalmoraView::operatorEkle(const std::string& no, const std::string& ad, const std::string& hak)
{
    operatorler_->satirEkle({no, ad, hak});
}

void DalmoraView::tumOperatorleriSil() { operatorler_->DeleteAllItems(); }

void DalmoraView::baslikYerlestir()
{
    // FitInside resizes the scrolled area's virtual size to its rows, so the scrollbars follow
    // rows as they are added and removed.
    satirAlani_->FitInside();
    satirAlani_->Layout();
    baslikSayfasi_->Layout();
}

void DalmoraView::baslikOdakla()
{
    // The last row, so that a new line is typed at once; the page when there is none.
    if (!satirlar_.empty()) {
        // The last row gets the focus, so a new line can be typed at once.
        satirlar_.back().text->SetFocus();
        int x = 0, y = 0;
        satirAlani_->GetVirtualSize(&x, &y);
        // Scrolls down by the whole virtual height, which brings the last row into view.
        satirAlani_->Scroll(0, y);
    } else {
        baslikSayfasi_->SetFocus();
    }
}

void DalmoraView::satirEkle(const std::string& text, bool genis, bool dar)
{
    // Row numbers are 1-based: the third row added gets the names satir3, genis3 and dar3.
    const int n = static_cast<int>(satirlar_.size()) + 1;
    Satir s{new wxTextCtrl(satirAlani_, wxID_ANY, wxs(text)),
            new wxCheckBox(satirAlani_, wxID_ANY, wxs(_("Wide"))),
            new wxCheckBox(satirAlani_, wxID_ANY, wxs(_("Condensed")))};
    s.text->SetFont(view::getMonoFont());
    s.text->SetName(wxString::Format("satir%d", n));
    s.genis->SetName(wxString::Format("genis%d", n));
    s.dar->SetName(wxString::Format("dar%d", n));
    s.genis->SetValue(genis);
    s.dar->SetValue(dar);
    // Each row adds three cells to the grid: the text, then Wide, then Condensed.
    satirSizer_->Add(s.text, 0, wxGROW | wxALL, 5);
    satirSizer_->Add(s.genis, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    satirSizer_->Add(s.dar, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    satirlar_.push_back(s);
    baslikYerlestir();
}

void DalmoraView::satirSil()
{
    if (satirlar_.empty())
        return;
    // Only the last row is removed, so the names of the remaining rows stay in sequence.
    Satir s = satirlar_.back();
    satirlar_.pop_back();
    for (wxWindow* w : {static_cast<wxWindow*>(s.text), static_cast<wxWindow*>(s.genis),
                        static_cast<wxWindow*>(s.dar)}) {
        // Detached from the sizer before Destroy, so the sizer keeps no pointer to a destroyed
        // window.
        satirSizer_->Detach(w);
        w->Destroy();
    }
    baslikYerlestir();
}

void DalmoraView::tumSatirlariSil()
{
    // Removes rows from the end one at a time, laying the page out after each.
    while (!satirlar_.empty())
        satirSil();
}

std::vector<IDalmoraView::BaslikSatiri> DalmoraView::satirlar() const
{
    std::vector<BaslikSatiri> v;
    for (const Satir& s : satirlar_)
        v.emplace_back(utf8(s.text->GetValue()), s.genis->GetValue(), s.dar->GetValue());
    return v;
}

std::string DalmoraView::yoneticiSifresi() const { return utf8(sifre1_->GetValue()); }
void DalmoraView::setYoneticiSifresi(const std::string& s) { sifre1_->ChangeValue(wxs(s)); }
std::string DalmoraView::yoneticiSifresiTekrar() const { return utf8(sifre2_->GetValue()); }
void DalmoraView::setYoneticiSifresiTekrar(const std::string& s) { sifre2_->ChangeValue(wxs(s)); }
int DalmoraView::siradakiFisno() const { return fisno_->GetValue(); }
void DalmoraView::setSiradakiFisno(int n) { fisno_->SetValue(n); }
std::string DalmoraView::hafizaNo() const { return utf8(hafizaNo_->GetValue()); }
bool DalmoraView::tartiKacirmaAktif() const { return aktif_->GetValue(); }
void DalmoraView::setTartiKacirmaAktif(bool a) { aktif_->SetValue(a); }
long long DalmoraView::belirleyiciAgirlik() const { return belirleyici_->GetValue(); }
// The spin control holds an int, so the value is cast down.
void DalmoraView::setBelirleyiciAgirlik(long long d) { belirleyici_->SetValue(static_cast<int>(d)); }
void DalmoraView::setBelirleyiciAgirlikBirim(const std::string& b)
{
    birim_->SetLabel(wxs(b));
    // Laid out again because the unit label's width can change.
    sayfalar_[TARTI_KACIRMA]->Layout();
}

void DalmoraView::supheliDurumEkle(const std::string& tarih, const std::string& op, const std::string& agirlik,
                                   const std::string& aciklama)
{
    supheli_->satirEkle({tarih, op, agirlik, aciklama});
}

void DalmoraView::tumSupheliDurumlariSil() { supheli_->DeleteAllItems(); }

// --- pages 7 to 12, through their page classes ---

std::string DalmoraView::fisYazicisi() const { return yazici_->fisYazicisi(); }
void DalmoraView::setFisYazicisi(const std::string& e) { yazici_->setFisYazicisi(e); }
std::string DalmoraView::raporYazicisi() const { return yazici_->raporYazicisi(); }
void DalmoraView::setRaporYazicisi(const std::string& e) { yazici_->setRaporYazicisi(e); }
std::string DalmoraView::epsonPort() const { return yazici_->epsonPort(); }
void DalmoraView::setEpsonPort(const std::string& p) { yazici_->setEpsonPort(p); }
void DalmoraView::setEpsonPortlar(const std::vector<std::string>& p) { yazici_->setEpsonPortlar(p); }
std::string DalmoraView::epsonKagitBoyu() const { return yazici_->epsonKagitBoyu(); }
void DalmoraView::setEpsonKagitBoyu(const std::string& b) { yazici_->setEpsonKagitBoyu(b); }
void DalmoraView::setEpsonKagitBoylari(const std::vector<std::string>& b) { yazici_->setEpsonKagitBoylari(b); }
void DalmoraView::indikatorEkle(const std::string& i, const std::string& ad, const std::string& t)
{
    indikator_->indikatorEkle(i, ad, t);
}
void DalmoraView::tumIndikatorleriSil() { indikator_->tumIndikatorleriSil(); }
bool DalmoraView::surekliIndikatorAra() const { return indikatorArama_->surekliIndikatorAra(); }
void DalmoraView::setSurekliIndikatorAra(bool a) { indikatorArama_->setSurekliIndikatorAra(a); }
// false picks the search page's not-searched list and true its searched list; every address method
// below uses the same flag.
std::vector<std::string> DalmoraView::indikatorAranmayacakAdresler() const { return indikatorArama_->adresler(false); }
void DalmoraView::setIndikatorAranmayacakAdresler(const std::vector<std::string>& a)
{
    indikatorArama_->setAdresler(false, a);
}
std::vector<std::string> DalmoraView::indikatorAranacakAdresler() const { return indikatorArama_->adresler(true); }
void DalmoraView::setIndikatorAranacakAdresler(const std::vector<std::string>& a)
{
    indikatorArama_->setAdresler(true, a);
}
std::vector<std::string> DalmoraView::indikatorAranmayacakSeciliAdresler() const
{
    return indikatorArama_->seciliAdresler(false);
}
std::vector<std::string> DalmoraView::indikatorAranacakSeciliAdresler() const
{
    return indikatorArama_->seciliAdresler(true);
}
void DalmoraView::indikatorAranmayacakAdresEkle(const std::string& a) { indikatorArama_->adresEkle(false, a); }
void DalmoraView::indikatorAranmayacakAdresCikar(const std::string& a) { indikatorArama_->adresCikar(false, a); }
void DalmoraView::indikatorAranacakAdresEkle(const std::string& a) { indikatorArama_->adresEkle(true, a); }
void DalmoraView::indikatorAranacakAdresCikar(const std::string& a) { indikatorArama_->adresCikar(true, a); }
// Variables are kept by the ticket-format page object.
void DalmoraView::degiskenEkle(const std::string& ad, const std::string& d) { fisFormati_->degiskenEkle(ad, d); }
void DalmoraView::tumDegiskenleriSil() { fisFormati_->tumDegiskenleriSil(); }
void DalmoraView::degiskenCikar(int i) { fisFormati_->degiskenCikar(i); }
// The templates of the two weighing tickets live in the giris_ and cikis_ page objects.
std::string DalmoraView::girisTartiFisiFormati() const { return giris_->metin(); }
void DalmoraView::setGirisTartiFisiFormati(const std::string& s) { giris_->setMetin(s); }
std::string DalmoraView::cikisTartiFisiFormati() const { return cikis_->metin(); }
void DalmoraView::setCikisTartiFisiFormati(const std::string& s) { cikis_->setMetin(s); }

}  // namespace zozere
