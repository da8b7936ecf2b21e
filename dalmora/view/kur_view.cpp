#include "dalmora/view/kur_view.h"

#include <wx/filedlg.h>

#include "dalmora/interactor/kur_interactor.h"
#include "dalmora/view/mychecklistctrl.h"
#include "dalmora/wdr/kur_wdr.h"
#include "presenter/uitrace.h"
#include "view/staticwraptext.h"
#include "view/util.h"
#include "view/windowtrace.h"

namespace zozere {

using namespace kur_wdr;

Sayfa::Sayfa(wxWizard* parent, int index, Duzen layout) : wxWizardPageSimple(parent), index_(index)
{
    SetName("sayfa" + std::to_string(index));
    layout(this, true, true);
}

std::string Sayfa::baslik() const
{
    if (auto* t = dynamic_cast<StaticWrapText*>(FindWindow(ID_METIN)))
        return utf8(t->wxControl::GetLabel());
    return {};
}

KurView::KurView(KurPresenter& presenter, const std::string& programIsmi)
    : baslik_(format(_("%s Setup Wizard"), programIsmi))
{
    Create(nullptr, wxID_ANY, wxs(baslik_), wxNullBitmap, wxDefaultPosition,
           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    SetFont(view::getDefaultFont());
    SetName("kur");
    static constexpr Sayfa::Duzen layouts[SAYFA_SAYISI] = {Kur0Func, Kur1Func, Kur2Func, Kur3Func,
                                                            Kur4Func, Kur5Func, Kur6Func, Kur7Func,
                                                            Kur8Func, Kur9Func, Kur10Func};
    for (int i = 0; i < SAYFA_SAYISI; ++i)
        sayfalar_[static_cast<std::size_t>(i)] = new Sayfa(this, i, layouts[i]);
    for (Sayfa* s : sayfalar_)
        GetPageAreaSizer()->Add(s);
    SetPageSize(wxSize(500, 300));
    sayfa8Kurallari();
    interactor_ = std::make_unique<KurInteractor>();
    interactor_->install(presenter, *this);
}

KurView::~KurView() = default;

void KurView::start()
{
    sayfa(0)->SetFocus();
    finished_ = RunWizard(sayfa(0));
}

void KurView::stop() { Destroy(); }

template <class T>
T* KurView::bul(int s, int id) const
{
    return dynamic_cast<T*>(sayfa(s)->FindWindow(id));
}

int KurView::aktifSayfa() const
{
    auto* s = dynamic_cast<Sayfa*>(GetCurrentPage());
    return s ? s->index() : YOK;
}

void KurView::sayfaGosterildi(int index)
{
    // The keyboard goes to the page's field, else to Next, so that Return
    // moves on and a choice's mnemonic only selects it. The trace names the
    // page once it is ready for keys.
    CallAfter([this, index] {
        wxWizardPage* s = GetCurrentPage();
        if (wxWindow* geri = FindWindow(wxID_BACKWARD))
            geri->Enable(s && s->GetPrev());
        wxWindow* odak = nullptr;
        if (index == 2)
            odak = sayfa(2)->FindWindow(ID_INDIKATORLER);
        else if (index == 3)
            odak = sayfa(3)->FindWindow(ID_SIFRE);
        else if (index == 4 && !kodSatirlari_.empty())
            odak = kodSatirlari_.front().second;
        else if (index == 8 || index == 10)
            odak = sayfa(index)->FindWindow(ID_DOSYA);
        if (!odak)
            odak = FindWindow(wxID_FORWARD);
        if (odak)
            odak->SetFocus();
        if (uitrace::enabled()) {
            // The first page changes before the wizard itself is on the screen.
            view::windowtrace::whenOnScreen(this, [this, index] {
                uitrace::write("page", {{"index", index}, {"title", sayfa(index)->baslik()}});
            });
        }
    });
}

void KurView::setSonraki(int s, int n) { sayfa(s)->SetNext(n == YOK ? nullptr : sayfa(n)); }

void KurView::setOnceki(int s, int o) { sayfa(s)->SetPrev(o == YOK ? nullptr : sayfa(o)); }

void KurView::setHosgeldin(const std::string& metin)
{
    if (auto* t = bul<StaticWrapText>(0, ID_METIN)) {
        t->SetLabel(wxs(metin));
        t->wxControl::SetLabel(wxs(metin));
    }
}

bool KurView::sayfa1Yeni() { return bul<wxRadioButton>(1, ID_YENI)->GetValue(); }
bool KurView::sayfa6Evet() { return bul<wxRadioButton>(6, ID_EVET)->GetValue(); }
bool KurView::sayfa7Evet() { return bul<wxRadioButton>(7, ID_EVET)->GetValue(); }
bool KurView::sayfa9Evet() { return bul<wxRadioButton>(9, ID_EVET)->GetValue(); }

std::string KurView::sifre() { return utf8(bul<wxTextCtrl>(3, ID_SIFRE)->GetValue()); }
std::string KurView::sifreTekrar() { return utf8(bul<wxTextCtrl>(3, ID_SIFRE_TEKRAR)->GetValue()); }

void KurView::sifreleriTemizle()
{
    bul<wxTextCtrl>(3, ID_SIFRE)->ChangeValue(wxEmptyString);
    bul<wxTextCtrl>(3, ID_SIFRE_TEKRAR)->ChangeValue(wxEmptyString);
}

void KurView::kodSatiriEkle(const std::string& metin)
{
    auto* panel = bul<wxPanel>(4, ID_KOD_PANEL);
    const int no = static_cast<int>(kodSatirlari_.size()) + 1;
    auto* etiket = new wxStaticText(panel, wxID_ANY, wxs(format(_("Code Field %d:"), no)));
    auto* alan = new wxTextCtrl(panel, wxID_ANY, wxs(metin));
    alan->SetMaxLength(static_cast<unsigned long>(kodUzunluk_));
    alan->SetName("kodAlan" + std::to_string(no));
    panel->GetSizer()->Add(etiket, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    panel->GetSizer()->Add(alan, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    kodSatirlari_.emplace_back(etiket, alan);
}

void KurView::initKodAlanlar(int uzunluk, int satirSayisi, const std::vector<std::string>& satirlar)
{
    kodUzunluk_ = uzunluk;
    kodSatirSayisi_ = satirSayisi;
    while (!kodSatirlari_.empty())
        kodAlanSil();
    for (const std::string& s : satirlar)
        if (static_cast<int>(kodSatirlari_.size()) < kodSatirSayisi_)
            kodSatiriEkle(s);
    sayfa(4)->Layout();
}

std::vector<std::string> KurView::kodAlanlar()
{
    std::vector<std::string> out;
    for (const auto& [etiket, alan] : kodSatirlari_)
        out.push_back(utf8(alan->GetValue()));
    return out;
}

void KurView::kodAlanEkle()
{
    if (static_cast<int>(kodSatirlari_.size()) >= kodSatirSayisi_)
        return;
    kodSatiriEkle({});
    kodSatirlari_.back().second->SetFocus();
    sayfa(4)->Layout();
}

void KurView::kodAlanSil()
{
    if (kodSatirlari_.empty())
        return;
    auto [etiket, alan] = kodSatirlari_.back();
    kodSatirlari_.pop_back();
    etiket->Destroy();
    alan->Destroy();
    sayfa(4)->Layout();
}

std::string KurView::sayfa8Dosya() { return utf8(bul<wxTextCtrl>(8, ID_DOSYA)->GetValue()); }
std::string KurView::sayfa10Dosya() { return utf8(bul<wxTextCtrl>(10, ID_DOSYA)->GetValue()); }

Sayfa8Secimi KurView::sayfa8Secimi()
{
    Sayfa8Secimi s;
    s.tartilar = kutu(8, ID_TARTILAR)->GetValue();
    s.plakalar = kutu(8, ID_PLAKALAR)->GetValue();
    s.operatorler = kutu(8, ID_OPERATORLER)->GetValue();
    s.kodAlanlar = kutu(8, ID_KOD_ALANLAR)->GetValue();
    s.kodAlanDegerleri = kutu(8, ID_KOD_ALAN_DEGERLERI)->GetValue();
    s.yoneticiSifresi = kutu(8, ID_YONETICI_SIFRESI)->GetValue();
    s.baslik = kutu(8, ID_BASLIK)->GetValue();
    s.siradakiFisNo = kutu(8, ID_SIRADAKI_FIS_NO)->GetValue();
    s.sabitDaralar = kutu(8, ID_SABIT_DARALAR)->GetValue();
    s.tartiKacirma = kutu(8, ID_TARTI_KACIRMA)->GetValue();
    return s;
}

void KurView::sayfa8Kurallari()
{
    const bool tartilar = kutu(8, ID_TARTILAR)->GetValue();
    for (int id : {ID_PLAKALAR, ID_OPERATORLER, ID_KOD_ALANLAR, ID_KOD_ALAN_DEGERLERI}) {
        if (tartilar)
            kutu(8, id)->SetValue(true);
        kutu(8, id)->Enable(!tartilar);
    }
    if (!tartilar) {
        const bool degerler = kutu(8, ID_KOD_ALAN_DEGERLERI)->GetValue();
        if (degerler)
            kutu(8, ID_KOD_ALANLAR)->SetValue(true);
        kutu(8, ID_KOD_ALANLAR)->Enable(!degerler);
    }
}

bool KurView::sayfa10YaziciSecenekleri() { return kutu(10, ID_YAZICI_SECENEKLERI)->GetValue(); }
bool KurView::sayfa10IndikatorSecenekleri() { return kutu(10, ID_INDIKATOR_SECENEKLERI)->GetValue(); }

void KurView::dosyaSec(int s)
{
    const bool db = s == 8;
    const std::string filtre = db ? _("Database files") + " (*dat)|*dat|" + _("All files") + " (*.*)|*.*"
                                  : _("Program options files") + " (*ini)|*ini|" + _("All files") + " (*.*)|*.*";
    wxFileDialog dlg(this, wxs(db ? _("Choose a database file") : _("Choose a program options file")),
                     wxEmptyString, wxEmptyString, wxs(filtre), wxFD_OPEN);
    if (dlg.ShowModal() == wxID_OK)
        bul<wxTextCtrl>(s, ID_DOSYA)->SetValue(dlg.GetPath());
}

void KurView::indikatorEkle(const std::string& ad, const std::string& adres, const std::string& seriNo,
                            const std::string& ceker, const std::string& taksimat)
{
    poster()([this, satir = std::array<std::string, 5>{ad, adres, seriNo, ceker, taksimat}] {
        bul<MyCheckListCtrl>(2, ID_INDIKATORLER)->satirEkle({satir.begin(), satir.end()});
    });
}

void KurView::tumIndikatorleriSil() { bul<MyCheckListCtrl>(2, ID_INDIKATORLER)->DeleteAllItems(); }

std::vector<int> KurView::indikatorler() { return bul<MyCheckListCtrl>(2, ID_INDIKATORLER)->seciliSatirlar(); }

}  // namespace zozere
