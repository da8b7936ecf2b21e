#include "quenbar/view/quenbar_view.h"

#include <algorithm>
#include <utility>

#include <wx/imaglist.h>
#include <wx/treebook.h>
#include <wx/treectrl.h>

#include "presenter/uitrace.h"
#include "quenbar/interactor/quenbar_interactor.h"
#include "quenbar/wdr/quenbar_wdr.h"
#include "view/image/image.h"
#include "view/mycombobox.h"
#include "view/mystaticbitmap.h"

namespace zozere {

using namespace quenbar_wdr;

namespace {

struct SayfaTanim {
    const char* etiket;
    wxSizer* (*layout)(wxWindow*, bool, bool);
    const char* baslikResmi;
    const char* kitapResmi;
};

void setItems(MyComboBox* combo, const std::vector<std::string>& items) { combo->setItems(items); }

// Lays a page out with its layout function and sets its header picture.
void sayfaKur(wxWindow* panel, wxSizer* (*layout)(wxWindow*, bool, bool), const char* baslikResmi)
{
    layout(panel, false, true);
    if (auto* resim = dynamic_cast<MyStaticBitmap*>(panel->FindWindow(ID_BASLIK_RESIM)))
        resim->SetBitmap(image::bitmap(baslikResmi));
}

// The first control of `page` that Tab may give the focus to.
wxWindow* ilkKontrol(wxWindow* page)
{
    if (!page)
        return nullptr;
    for (wxWindow* c : page->GetChildren())
        if (!c->IsTopLevel() && c->CanAcceptFocusFromKeyboard())
            return c;
    return nullptr;
}

}  // namespace

QuenbarView::QuenbarView(const std::string& programIsmi)
    : view::FrameView<IQuenbarView>(nullptr, format(_("%s Report "), programIsmi))
{
    locale_ = view::getLocale();
    SetIcon(image::catalog().at("zozereicon_16").getIcon());
    MainFunc(this, false, true);
    SetMenuBar(MenuBarFunc());
    GetMenuBar()->SetLabel(ID_MENU_HAKKINDA, wxs(format(_("&About %s Software"), programIsmi)));

    book_ = wxDynamicCast(FindWindow(ID_TREEBOOK), wxTreebook);
    const SayfaTanim sayfalar[] = {
        {N_("General Reports"), GenelFunc, "genelRaporlar_t", "genelRaporlar"},
        {N_("Quick Reports"), CabukFunc, "cabukRaporlar_t", "cabukRaporlar"},
        {N_("Expert Report"), UzmanFunc, "uzmanRapor_t", "uzmanRapor"},
    };
    auto* images = new wxImageList(24, 24);
    for (const SayfaTanim& s : sayfalar)
        images->Add(image::bitmap(s.kitapResmi));
    book_->AssignImageList(images);
    wxWindow* paneller[3];
    for (int i = 0; i < 3; ++i) {
        auto* panel = new wxPanel(book_, wxID_ANY);
        if (i < 2)
            sayfaKur(panel, sayfalar[i].layout, sayfalar[i].baslikResmi);
        book_->AddPage(panel, wxs(tr(sayfalar[i].etiket)), i == 0, i);
        paneller[i] = panel;
    }
    genel_ = paneller[0];
    cabuk_ = paneller[1];
    uzman_ = paneller[2];
    wxTreeCtrl* tree = book_->GetTreeCtrl();
    tree->SetSpacing(20);
    tree->SetIndent(10);
    book_->SetSelection(0);
    // The trace reports each page as it comes on screen.
    book_->Bind(wxEVT_TREEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        if (e.GetSelection() >= 0 && book_->GetPage(static_cast<size_t>(e.GetSelection())) == uzman_)
            sekmeSirasiniKur();
        sayfaIzi(e.GetSelection());
        e.Skip();
    });
    // The Expert page is laid out after the first idle (start), or just before it
    // first comes on screen when that is sooner.
    book_->Bind(wxEVT_TREEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& e) {
        if (e.GetSelection() >= 0 && book_->GetPage(static_cast<size_t>(e.GetSelection())) == uzman_)
            uzmanKur();
        e.Skip();
    });
    uzman_->Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        if (e.IsShown())
            uzmanKur();
        e.Skip();
    });

    // Tab from the tree gives the shown page's first control the focus: the
    // toolkit's own Tab order passes over a page whose controls were made
    // after it had been on screen, as the Expert page's are.
    tree->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            if (e.GetKeyCode() == WXK_TAB && e.GetModifiers() == wxMOD_NONE)
            if (wxWindow* ilk = ilkKontrol(book_->GetCurrentPage())) {
                ilk->SetFocusFromKbd();
                return;
            }
        e.Skip();
    });

    for (const char* menu : {N_("&File"), N_("&Printer"), N_("&Help")})
        quenbar::kisayolAyir(tr(menu), kisayolKarakterleri_);
}

void QuenbarView::uzmanKur()
{
    if (uzmanKuruldu_)
        return;
    uzmanKuruldu_ = true;
    sayfaKur(uzman_, UzmanFunc, "uzmanRapor_t");

    plaka_ = dynamic_cast<MyComboBox*>(uzman_->FindWindow(ID_UZMAN_PLAKA));
    operator_ = dynamic_cast<MyComboBox*>(uzman_->FindWindow(ID_UZMAN_OPERATOR));
    plaka_->SetName("uzmanPlaka");
    operator_->SetName("uzmanOperator");
    uzman_->FindWindow(ID_UZMAN_RAPOR)->MoveBeforeInTabOrder(uzman_->FindWindow(ID_UZMAN_VARSAYILAN));
    baslangic_ = TarihSaatGrubu::bul(uzman_, ID_BASLANGIC_CHECK, ID_BASLANGIC_TARIH, ID_BASLANGIC_SAAT,
                                     ID_BASLANGIC_SPIN);
    bitis_ = TarihSaatGrubu::bul(uzman_, ID_BITIS_CHECK, ID_BITIS_TARIH, ID_BITIS_SAAT, ID_BITIS_SPIN);
    // Each box enables its date, time and spin controls together.
    baslangic_.check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { baslangic_.guncelle(); });
    bitis_.check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { bitis_.guncelle(); });
    baslangic_.isaretle(false);
    bitis_.isaretle(false);

    // What the presenter set before, in its order.
    for (auto& f : std::exchange(uzmanBekleyen_, {}))
        f();
    uzman_->Layout();
    sekmeSirasiniKur();
}

void QuenbarView::sekmeSirasiniKur()
{
#ifdef __WXGTK__
    // GTK walks Tab through a chain of each container's children that the
    // toolkit makes at idle time, of the children that take the focus then.
    // The book's was made while the Expert page was hidden or had no control,
    // so Tab from the tree passed the page over. Made anew at once, so that a
    // key typed before the next idle finds the page in it.
    for (wxWindow* w : {static_cast<wxWindow*>(uzman_), static_cast<wxWindow*>(book_)}) {
        w->m_dirtyTabOrder = true;
        w->OnInternalIdle();
    }
#endif
}

void QuenbarView::onIlkBosta(wxIdleEvent& e)
{
    e.Skip();
    if (!IsShown())
        return;
    Unbind(wxEVT_IDLE, &QuenbarView::onIlkBosta, this);
    CallAfter([this] { uzmanKur(); });
}

void QuenbarView::uzmanda(std::function<void()> f)
{
    if (uzmanKuruldu_)
        f();
    else
        uzmanBekleyen_.push_back(std::move(f));
}

QuenbarView::~QuenbarView() = default;

void QuenbarView::setInteractor(std::unique_ptr<QuenbarInteractor> i) { interactor_ = std::move(i); }

void QuenbarView::start()
{
    view::sizeWindow(this, 700);
    Centre(wxBOTH);
    Show();
    book_->GetTreeCtrl()->SetFocus();
    CallAfter([this] {
        sayfaIzi(book_->GetSelection());
        uitrace::write("ready");
    });
    // Once the window is up, the Expert page is laid out in the background of
    // the first idle: ready before the user turns to it.
    Bind(wxEVT_IDLE, &QuenbarView::onIlkBosta, this);
    view::runMainLoop();
}

void QuenbarView::stop()
{
    if (stopped_)
        return;
    stopped_ = true;
    view::quitMainLoop();
    Destroy();
}

void QuenbarView::sayfaIzi(int index)
{
    if (index >= 0)
        uitrace::write("page", {{"index", index}, {"title", utf8(book_->GetPageText(static_cast<size_t>(index)))}});
}

std::string QuenbarView::kisayolKarakteriBul(const std::string& s)
{
    return quenbar::kisayolKarakteriBul(s, kisayolKarakterleri_);
}

void QuenbarView::cabukRaporEkle(const std::string& raporAdi)
{
    wxWindow* op = cabuk_->FindWindow(ID_CABUK_OPERATOR);
    auto* button = new wxButton(cabuk_, wxID_ANY, wxs(kisayolKarakteriBul(raporAdi) + "..."));
    wxSizer* sizer = op->GetContainingSizer();
    std::size_t yer = 0;
    for (; yer < sizer->GetItemCount(); ++yer)
        if (sizer->GetItem(yer)->GetWindow() == op)
            break;
    sizer->Insert(yer, button, 0, wxGROW | wxALL, 5);
    button->MoveBeforeInTabOrder(op);
    cabukRaporlar_.push_back(button);
    cabuk_->Layout();
}

int QuenbarView::cabukRaporIndex(const wxObject* button) const
{
    auto it = std::find(cabukRaporlar_.begin(), cabukRaporlar_.end(), button);
    return it == cabukRaporlar_.end() ? -1 : static_cast<int>(it - cabukRaporlar_.begin());
}

void QuenbarView::uzmanKodAlanEkle(const std::string& kodAlan, const std::vector<std::string>& kodlar)
{
    if (!uzmanKuruldu_) {
        uzmanBekleyen_.push_back([this, kodAlan, kodlar] { uzmanKodAlanEkle(kodAlan, kodlar); });
        return;
    }
    wxSizer* grid = operator_->GetContainingSizer();
    std::size_t yer = 0;
    for (; yer < grid->GetItemCount(); ++yer)
        if (grid->GetItem(yer)->GetWindow() == operator_)
            break;
    yer = yer > 0 ? yer - 1 : 0;  // before the operator's label
    wxWindow* operatorEtiketi = grid->GetItem(yer)->GetWindow();
    auto* etiket = new wxStaticText(uzman_, ID_TEXT, wxs(kodAlan + ":"));
    auto* combo = new MyComboBox(uzman_, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, {},
                                 wxCB_DROPDOWN, wxDefaultValidator, wxs(kodAlan));
    setItems(combo, kodlar);
    grid->Insert(yer, combo, 0, wxGROW | wxALIGN_CENTER_VERTICAL | UZMAN_KENAR, 5);
    grid->Insert(yer, etiket, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | UZMAN_KENAR, 5);
    // Before the operator's label too, so that each label stays just before its combo.
    etiket->MoveBeforeInTabOrder(operatorEtiketi ? operatorEtiketi : operator_);
    combo->MoveBeforeInTabOrder(operatorEtiketi ? operatorEtiketi : operator_);
    kodAlanDict_[kodAlan] = combo;
    uzman_->Layout();
}

void QuenbarView::uzmanKodAlanSec(const std::string& kodAlan, const std::string& k)
{
    if (!uzmanKuruldu_) {
        uzmanBekleyen_.push_back([this, kodAlan, k] { uzmanKodAlanSec(kodAlan, k); });
        return;
    }
    auto it = kodAlanDict_.find(kodAlan);
    if (it != kodAlanDict_.end())
        it->second->SetValue(wxs(k));
}

std::string QuenbarView::getUzmanKodAlan(const std::string& kodAlan)
{
    uzmanKur();
    auto it = kodAlanDict_.find(kodAlan);
    return it == kodAlanDict_.end() ? std::string() : utf8(it->second->GetValue());
}

void QuenbarView::setUzmanPlakalar(std::vector<std::string> plakalar)
{
    auto liste = std::make_shared<std::vector<std::string>>(std::move(plakalar));
    uzmanda([this, liste] { plaka_->setItems(std::move(*liste)); });
}
std::string QuenbarView::getUzmanPlaka()
{
    uzmanKur();
    return utf8(plaka_->GetValue());
}
void QuenbarView::setUzmanPlaka(const std::string& plaka)
{
    uzmanda([this, plaka] { plaka_->SetValue(wxs(plaka)); });
}
void QuenbarView::setUzmanPlakaFilterFunc(KomboFiltre f)
{
    uzmanda([this, f = std::move(f)]() mutable { plaka_->setFilterFunc(std::move(f)); });
}
void QuenbarView::setUzmanOperatorler(const std::vector<std::string>& o)
{
    uzmanda([this, o] { setItems(operator_, o); });
}
std::string QuenbarView::getUzmanOperator()
{
    uzmanKur();
    return utf8(operator_->GetValue());
}
void QuenbarView::setUzmanOperator(const std::string& op)
{
    uzmanda([this, op] { operator_->SetValue(wxs(op)); });
}

std::optional<DateTime> QuenbarView::getUzmanBaslangicTarihSaati()
{
    uzmanKur();
    return baslangic_.deger(0);
}
void QuenbarView::setUzmanBaslangicTarihSaati(const DateTime& t)
{
    uzmanda([this, t] { baslangic_.setDeger(t); });
}
std::optional<DateTime> QuenbarView::getUzmanBitisTarihSaati()
{
    uzmanKur();
    return bitis_.deger(59);
}
void QuenbarView::setUzmanBitisTarihSaati(const DateTime& t)
{
    uzmanda([this, t] { bitis_.setDeger(t); });
}
void QuenbarView::checkUzmanBaslangicTarihi(bool x)
{
    uzmanda([this, x] { baslangic_.isaretle(x); });
}
void QuenbarView::checkUzmanBitisTarihi(bool x)
{
    uzmanda([this, x] { bitis_.isaretle(x); });
}
std::optional<quenbar::GecersizAlan> QuenbarView::getUzmanGecersizAlan()
{
    uzmanKur();
    if (auto a = baslangic_.gecersizAlan(0))
        return a;
    return bitis_.gecersizAlan(2);
}
void QuenbarView::uzmanAlanaOdaklan(const quenbar::GecersizAlan& alan)
{
    uzmanKur();
    if (!baslangic_.odakla(0, alan.no))
        bitis_.odakla(2, alan.no);
}

}  // namespace zozere
