// The Printer, Indicator, Indicator Search and the three ticket-format pages of
// the administration program, through its presenter and a fake main window.
#include <algorithm>
#include <set>

#include "dalmora/presenter/indikatorbilgi_presenter.h"
#include "model/comm.h"
#include "model/indikator_baykon.h"
#include "model/printer.h"
#include "sayfa_fixture.h"

namespace zozere::test {
namespace {

using SayfaYaziciTest = SayfaTest;
using SayfaIndikatorTest = SayfaTest;
using SayfaFisFormatiTest = SayfaTest;

// Maps a printer to its Printer-page label by dynamic type. HTML is tested first, then system
// ESC/P, then the direct-port kind. Any other type, or a null pointer, gives "?", so the STREQ
// checks below fail on it.
const char* etiketi(const Printer* p)
{
    if (dynamic_cast<const HTMLPrinter*>(p))
        return YAZICI_HTML;
    if (dynamic_cast<const SistemESCPPrinter*>(p))
        return YAZICI_SISTEM_ESCP;
    return dynamic_cast<const EpsonUyumluPrinter*>(p) ? YAZICI_KULLANILMIYOR : "?";
}

// A new printer of the kind a label names.
std::shared_ptr<Printer> etikettenYaziciIcin(const std::string& etiket)
{
    // Any label other than the two named here falls through to the direct-port kind. This includes
    // YAZICI_KULLANILMIYOR, which is the one label meant for it.
    if (etiket == YAZICI_HTML)
        return std::make_shared<HTMLPrinter>();
    if (etiket == YAZICI_SISTEM_ESCP)
        return std::make_shared<SistemESCPPrinter>();
    return std::make_shared<EpsonUyumluPrinter>();
}

// The choices are checked on a freshly started page with no saved printer options.
TEST_F(SayfaYaziciTest, ChoicesAreTheTwoParallelPortsThenTheSerialPortsAndThePaperLengths)
{
    baslat();
    // Guards the two direct indexings that follow.
    ASSERT_GE(view->portlar.size(), 2u);
    EXPECT_EQ(view->portlar[0], "LPT1");
    EXPECT_EQ(view->portlar[1], "LPT2");
    // The ports after the two parallel ones must equal SerialComm::PORTS(), element by element and
    // in the same order.
    EXPECT_EQ(std::vector<std::string>(view->portlar.begin() + 2, view->portlar.end()), SerialComm::PORTS());
    EXPECT_EQ(view->kagitlar, EpsonBasePrinter::KAGIT_BOYLARI());
    // A new installation: the direct-port printer in both roles on LPT1.
    EXPECT_EQ(view->fisYazici, YAZICI_KULLANILMIYOR);
    EXPECT_EQ(view->raporYazici, YAZICI_KULLANILMIYOR);
    EXPECT_EQ(view->port, "LPT1");
    EXPECT_EQ(view->kagit, EpsonBasePrinter::KAGIT_BOYU_DEFAULT);
}

// Runs all 3 x 3 = 9 receipt/report label pairs through reading from the view and filling it back.
TEST_F(SayfaYaziciTest, EveryPairOfLabelsReadsBackAsTheSameKindsSharingOneObjectWhenEqual)
{
    const char* etiketler[] = {YAZICI_KULLANILMIYOR, YAZICI_SISTEM_ESCP, YAZICI_HTML};
    baslat();
    // The paper size comes from the end of the list. It is set once before the loop, so every pair
    // is read with it.
    const std::string kagit = EpsonBasePrinter::KAGIT_BOYLARI().back();
    view->kagit = kagit;
    for (const char* fis : etiketler)
        for (const char* rapor : etiketler) {
            SCOPED_TRACE(std::string(fis) + " / " + rapor);
            view->fisYazici = fis;
            view->raporYazici = rapor;
            // Builds the options from the page's unsaved fields, not from the saved configuration.
            std::shared_ptr<YaziciSecenekleri> s = p->viewDanYaziciSecenekleriGetir();
            EXPECT_STREQ(etiketi(s->fisYazicisi().get()), fis);
            EXPECT_STREQ(etiketi(s->raporYazicisi().get()), rapor);
            // Compares the two shared_ptrs, so equal labels must yield one shared object and
            // different labels two distinct ones.
            EXPECT_EQ(s->fisYazicisi() == s->raporYazicisi(), std::string(fis) == rapor);
            // The view's port is never changed in this test, so each pair must keep the LPT1 port
            // shown at start. Its stored form is checked through portStr.
            EXPECT_EQ(YaziciSecenekleri::portStr(s->epsonPort()), "lpt1");
            EXPECT_EQ(s->epsonKagitBoyu(), kagit);
            // Every printer of the new kinds prints on the paper in force, a direct one on its port.
            for (const auto& y : {s->fisYazicisi(), s->raporYazicisi()}) {
                // Only kinds deriving from EpsonBasePrinter carry a paper size, so HTML printers
                // skip this check.
                if (auto* e = dynamic_cast<EpsonBasePrinter*>(y.get())) {
                    EXPECT_EQ(e->kagitBoyu, kagit);
                }
                // A direct-port printer must come with its communication object attached.
                if (auto* u = dynamic_cast<EpsonUyumluPrinter*>(y.get())) {
                    EXPECT_NE(u->comm(), nullptr);
                }
            }
            // The fill shows what was read.
            view->fisYazici = view->raporYazici = "";
            p->yaziciSecenekleriGuncelle();
            EXPECT_EQ(view->fisYazici, fis);
            EXPECT_EQ(view->raporYazici, rapor);
            EXPECT_EQ(view->port, "LPT1");
            EXPECT_EQ(view->kagit, kagit);
        }
}

// A serial port saved in the configuration is shown on the page. It survives a save in which only
// the receipt printer changed.
TEST_F(SayfaYaziciTest, TheHiddenPortIsWrittenBackAsItWasRead)
{
    // Takes the third serial port. at() throws if the list is shorter.
    const std::string seri = SerialComm::PORTS().at(2);
    {
        // The configuration is written and saved inside this block, so the object is gone before
        // the reset below.
        ZozereConfig cfg(ZozereConfig::PATH());
        YaziciSecenekleri y;
        y.setEpsonPort(seri);
        y.cfgYeKaydet(cfg);
        cfg.kaydet();
    }
    // Resetting the configuration singleton between writing the file and starting makes the page
    // start from what was just saved.
    ZozereConfig::resetInstance();
    baslat();
    EXPECT_EQ(view->port, seri);
    view->fisYazici = YAZICI_HTML;
    p->ayarlariKaydet();
    // On failure, the last screen message is printed to explain it.
    ASSERT_TRUE(ekran().hatalar().empty()) << ekran().son();
    // Reads a separate configuration object from the file path, so the check reflects what reached
    // disk.
    auto okunan = YaziciSecenekleri::cfgDenGetir(ZozereConfig(ZozereConfig::PATH()));
    EXPECT_EQ(YaziciSecenekleri::portStr(okunan->epsonPort()), seri);
    EXPECT_NE(dynamic_cast<HTMLPrinter*>(okunan->fisYazicisi().get()), nullptr);
    // The report printer was not touched on the page, so it must still be the direct-port kind.
    EXPECT_NE(dynamic_cast<EpsonUyumluPrinter*>(okunan->raporYazicisi().get()), nullptr);
}

// The nickname dialog, which also records what the options held when it opened.
struct FakeIndikatorBilgi : FakeView<IIndikatorBilgiView> {
    // no, ad and takma record what the presenter set when the dialog opened. yeniTakma is what the
    // dialog hands back as the typed nickname.
    std::string no, ad, takma, yeniTakma;
    bool onayla = true;
    std::function<void()> tamam;
    void setIndikatorNo(const std::string& n) override { no = n; }
    void setIndikator(const std::string& a) override { ad = a; }
    std::string indikatorTakmaIsim() override { return yeniTakma; }
    void setIndikatorTakmaIsim(const std::string& t) override { takma = t; }
    void setIndikatorTakmaIsimMax(int) override {}
};

// The rows of saved indicators are shown. Editing takes page 9's unsaved search options before the
// nickname dialog opens, and the row shows the new nickname.
TEST_F(SayfaIndikatorTest, RowsShowNumberTrimmedNameAndNicknameAndEditTakesTheSearchPageFirst)
{
    {
        ZozereConfig cfg(ZozereConfig::PATH());
        auto leon = std::make_shared<LeonIndikator>();
        leon->setTakmaIsim("KANTAR 2");
        // Saves two indicators: a Baykon without a nickname and a Leon with one.
        IndikatorSecenekleri({std::make_shared<BaykonIndikator>(), leon}).cfgYeKaydet(cfg);
        cfg.kaydet();
    }
    ZozereConfig::resetInstance();
    baslat();
    ASSERT_EQ(view->indikatorler.size(), 2u);
    // Row numbers start at 1, and an indicator without a nickname shows an empty third column.
    EXPECT_EQ(view->indikatorler[0], (std::vector<std::string>{"1", "Baykon", ""}));
    EXPECT_EQ(view->indikatorler[1][0], "2");
    // Only the first letter and the absence of a trailing space are checked, which is enough to
    // show the name was trimmed.
    EXPECT_EQ(view->indikatorler[1][1].front(), 'L');
    EXPECT_NE(view->indikatorler[1][1].back(), ' ');
    EXPECT_EQ(view->indikatorler[1][2], "KANTAR 2");

    // No selection, index 2 (one past the two rows) and -1 must each be refused with the same
    // message.
    for (std::optional<int> i : {std::optional<int>(), std::optional<int>(2), std::optional<int>(-1)}) {
        // A fresh screen record per case makes each case see exactly one error.
        ekran() = Ekran{};
        p->indikatorDuzenle(i);
        EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{"Please select an indicator."});
    }

    std::vector<std::unique_ptr<FakeIndikatorBilgi>> acilan;
    std::optional<bool> acilistaSurekli;
    // Each dialog opened is kept here. When shown, it records the global continuous-search flag
    // and then presses OK with the nickname "GIRIS".
    IndikatorBilgiViewFactory::install([&](IndikatorBilgiPresenter& b, wxWindow*) -> IIndikatorBilgiView* {
        acilan.push_back(std::make_unique<FakeIndikatorBilgi>());
        FakeIndikatorBilgi* f = acilan.back().get();
        f->yeniTakma = "GIRIS";
        f->acikken = [&b, &acilistaSurekli] {
            acilistaSurekli = IndikatorSecenekleri::getInstance()->surekliAra();
            b.tamamSecildi();
        };
        return f;
    });
    // Flipping page 9's checkbox makes its value differ from the loaded one. The dialog can then
    // only see it if the page was taken first.
    view->surekli = !view->surekli;
    const bool sayfada = view->surekli;
    p->indikatorDuzenle(1);
    // Installs an empty factory, so the lambda is not used after this scope. The lambda captures
    // locals by reference.
    IndikatorBilgiViewFactory::install({});
    ASSERT_EQ(acilan.size(), 1u);
    // Row index 1 is the second indicator, numbered "2".
    EXPECT_EQ(acilan[0]->no, "2");
    EXPECT_EQ(acilan[0]->takma, "KANTAR 2");
    EXPECT_EQ(acilistaSurekli, sayfada);
    EXPECT_EQ(view->indikatorler[1][2], "GIRIS");
    // The refill shows page 9 as it was taken.
    EXPECT_EQ(view->surekli, sayfada);
    // The edit must mark the settings as changed.
    EXPECT_TRUE(p->degistimi());
}

// Several selected addresses move between the two lists in one command. No port is ever lost or
// duplicated, and the result is saved.
TEST_F(SayfaIndikatorTest, SeveralAddressesMoveAtOnceAndEveryPortStaysInExactlyOneList)
{
    baslat();
    const std::vector<std::string>& tum = SerialComm::PORTS();
    // The test indexes up to tum[3].
    ASSERT_GE(tum.size(), 4u);
    EXPECT_TRUE(view->aranmayacak.empty());
    EXPECT_EQ(view->aranacak, tum);

    // Merges both lists into a multiset and compares it with all ports. With 4 ports, moving
    // tum[0], tum[1] and tum[3] leaves 3 + 1 entries, each once.
    auto hepsiBirKez = [&] {
        std::multiset<std::string> birlesik(view->aranmayacak.begin(), view->aranmayacak.end());
        birlesik.insert(view->aranacak.begin(), view->aranacak.end());
        EXPECT_EQ(birlesik, std::multiset<std::string>(tum.begin(), tum.end()));
    };

    // Nothing selected: nothing moves.
    p->indikatorAranacakAdresCikar();
    p->indikatorAranacakAdresEkle();
    EXPECT_TRUE(view->aranmayacak.empty());

    // The selection is given out of order, so the result is compared as a set below.
    view->aranacakSecili = {tum[3], tum[0], tum[1]};
    p->indikatorAranacakAdresCikar();
    EXPECT_EQ(std::set<std::string>(view->aranmayacak.begin(), view->aranmayacak.end()),
              (std::set<std::string>{tum[0], tum[1], tum[3]}));
    hepsiBirKez();

    view->aranacakSecili.clear();
    // Moves tum[1] back. The count below shows it was not added a second time.
    view->aranmayacakSecili = {tum[1]};
    p->indikatorAranacakAdresEkle();
    hepsiBirKez();
    EXPECT_EQ(std::count(view->aranacak.begin(), view->aranacak.end(), tum[1]), 1);

    // Options read from the view must carry the non-searched list in the view's order.
    auto s = p->viewDanIndikatorSecenekleriGetir();
    EXPECT_EQ(s->aranmayacakAdresler(), view->aranmayacak);
    EXPECT_TRUE(p->degistimi());
    p->ayarlariKaydet();
    auto okunan = IndikatorSecenekleri::cfgDenGetir(ZozereConfig(ZozereConfig::PATH()));
    // Both lists are sorted before comparing, because the saved order is not checked here.
    std::vector<std::string> a = okunan->aranmayacakAdresler(), b = view->aranmayacak;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
}

// The variable commands refuse to run without a selection. Removing, adding and editing a variable
// keep whatever the user typed in the two templates.
TEST_F(SayfaFisFormatiTest, VariableCommandsNeedASelectionAndKeepTheTypedTemplates)
{
    FisFormat f;
    f.degiskenler = {TextDegisken("FIRMA", "ACME"), TextDegisken("TEL", "123")};
    // Saves a format with two variables before the page starts.
    f.dosyayaKaydet();
    baslat();
    ASSERT_EQ(view->degiskenler.size(), 2u);
    // Both commands are called through member pointers. They are tried with no selection and with
    // index 2, past the two rows.
    for (auto komut : {&DalmoraPresenter::degiskenCikar, &DalmoraPresenter::degiskenDuzenle})
        for (std::optional<int> i : {std::optional<int>(), std::optional<int>(2)}) {
            ekran() = Ekran{};
            (p.get()->*komut)(i);
            EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{"Please select a variable."});
        }

    // The typed templates differ from the saved (empty) ones. A command that refilled them from
    // the file would show here.
    view->giris = "%(START)sYAZILAN GIRIS";
    view->cikis = "%(START)sYAZILAN CIKIS";
    // Removing row 0 (FIRMA) leaves only TEL.
    p->degiskenCikar(0);
    EXPECT_EQ(view->degiskenler, (std::vector<std::pair<std::string, std::string>>{{"TEL", "123"}}));
    EXPECT_EQ(view->giris, "%(START)sYAZILAN GIRIS");
    EXPECT_EQ(view->cikis, "%(START)sYAZILAN CIKIS");

    // Scripts the add dialog: it types a name and a value and presses OK.
    DegiskenEkleDialog::betik = [](FakeDegiskenEkle& v, DegiskenEklePresenter& d) {
        v.adMetni = "ADRES";
        v.degerMetni = "ANKARA";
        d.tamamSecildi();
    };
    // A template is edited again between commands, so each command is seen keeping the latest
    // text.
    view->giris += " 2";
    p->degiskenEkle();
    EXPECT_EQ(view->degiskenler.back(), (std::pair<std::string, std::string>{"ADRES", "ANKARA"}));
    EXPECT_EQ(view->giris, "%(START)sYAZILAN GIRIS 2");

    DegiskenDuzenleDialog::betik = [](FakeDegiskenDuzenle& v, DegiskenDuzenlePresenter& d) {
        v.degerMetni = "456";
        d.tamamSecildi();
    };
    view->cikis += " 3";
    // Row 0 is TEL now that FIRMA has been removed.
    p->degiskenDuzenle(0);
    EXPECT_EQ(view->degiskenler.front(), (std::pair<std::string, std::string>{"TEL", "456"}));
    EXPECT_EQ(view->cikis, "%(START)sYAZILAN CIKIS 3");
}

TEST_F(SayfaFisFormatiTest, DefaultVariablesAskOnlyWhenEditedAndNotDefault)
{
    // kayitli is saved before starting, duzenle changes the in-memory format, soru says whether a
    // yes/no question is expected, cevap is the queued answer, and bosalir says whether the list
    // must end empty.
    struct Durum {
        const char* ad;
        std::vector<TextDegisken> kayitli;  // as loaded
        std::function<void(DalmoraPresenter&)> duzenle;
        bool soru;
        std::optional<bool> cevap;
        bool bosalir;
    };
    auto ekle = [](DalmoraPresenter&) { FisFormat::getInstance()->degiskenler.emplace_back("YENI", "1"); };
    // Clearing the list makes it equal to the default, which is why that case expects no question.
    auto sil = [](DalmoraPresenter&) { FisFormat::getInstance()->degiskenler.clear(); };
    const std::vector<TextDegisken> iki = {TextDegisken("FIRMA", "ACME"), TextDegisken("TEL", "1")};
    const Durum durumlar[] = {
        {"empty list", {}, [](DalmoraPresenter&) {}, false, std::nullopt, true},
        {"as loaded", iki, [](DalmoraPresenter&) {}, false, std::nullopt, true},
        {"edited, Yes", iki, ekle, true, true, true},
        {"edited, No", iki, ekle, true, false, false},
        {"value edited, No", iki,
         [](DalmoraPresenter&) { FisFormat::getInstance()->degiskenler[1].deger = "2"; }, true, false, false},
        {"edited to the default", iki, sil, false, std::nullopt, true},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The previous presenter is dropped before the fixture is reset. The held format is
        // cleared after saving, so each case starts from its own file.
        p.reset();
        sifirla();
        FisFormat f;
        f.degiskenler = d.kayitli;
        f.dosyayaKaydet();
        FisFormat::setInstance(nullptr);
        baslat();
        // The edit goes to the global format, and fisFormatGuncelle then refills the page from it.
        d.duzenle(*p);
        p->fisFormatGuncelle();
        ekran() = Ekran{};
        if (d.cevap)
            ekran().cevaplar.push_back(*d.cevap);
        // Example: "edited, No" starts at 3 variables. With No answered, it keeps 3 and is not
        // empty.
        const std::size_t once = FisFormat::getInstance()->degiskenler.size();
        p->varsayilanDegiskenler();
        EXPECT_EQ(mesajlar("yesno").size(), d.soru ? 1u : 0u);
        if (d.soru) {
            EXPECT_EQ(mesajlar("yesno")[0], "Changes will be lost. Do you want to continue?");
        }
        // An empty list stays empty whatever the answer, hence the `once == 0` term.
        EXPECT_EQ(FisFormat::getInstance()->degiskenler.empty(), d.bosalir || once == 0);
        EXPECT_EQ(view->degiskenler.size(), FisFormat::getInstance()->degiskenler.size());
    }
}

TEST_F(SayfaFisFormatiTest, DefaultFormatQuestionMatrixOverKindsPaperSizesAndEdits)
{
    struct Durum {
        const char* yazici;
        bool cikis;
        bool a5;
        bool duzenlendi;  // the page's text differs from the loaded one
        bool zatenVarsayilan;
        std::optional<bool> cevap;
    };
    std::vector<Durum> durumlar;
    // Loops 3 kinds x 2 tickets x 2 paper sizes x 4 edit cases = 48 cases. The edit cases are:
    // unedited; edited, then Yes; edited, then No; edited to exactly the default.
    for (const char* y : {YAZICI_KULLANILMIYOR, YAZICI_SISTEM_ESCP, YAZICI_HTML})
        for (bool cikis : {false, true})
            for (bool a5 : {false, true}) {
                durumlar.push_back({y, cikis, a5, false, false, std::nullopt});
                durumlar.push_back({y, cikis, a5, true, false, true});
                durumlar.push_back({y, cikis, a5, true, false, false});
                durumlar.push_back({y, cikis, a5, true, true, std::nullopt});
            }
    // A loaded template that is not any default.
    FisFormat f("%(START)sESKI GIRIS", "%(START)sESKI CIKIS");
    // Saves templates that match no default, so an unedited page still differs from every default.
    f.dosyayaKaydet();
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(std::string(d.yazici) + (d.cikis ? " exit" : " entry") + (d.a5 ? " A5" : "") +
                     (d.duzenlendi ? " edited" : "") + (d.zatenVarsayilan ? " default" : "") +
                     (d.cevap ? (*d.cevap ? " Yes" : " No") : ""));
        p.reset();
        sifirla();
        baslat();
        // The unsaved choice of the Printer page supplies the default.
        view->fisYazici = d.yazici;
        // The expected default is taken from a fresh printer of the same kind.
        std::shared_ptr<Printer> yazici = etikettenYaziciIcin(d.yazici);
        const std::string varsayilan = d.cikis ? yazici->getDefaultCikisTartiFisFormati(d.a5 ? "A5" : "")
                                               : yazici->getDefaultGirisTartiFisFormati(d.a5 ? "A5" : "");
        // A reference to the template under test. The other template must come through unchanged.
        std::string& sayfa = d.cikis ? view->cikis : view->giris;
        const std::string& diger = d.cikis ? view->giris : view->cikis;
        if (d.duzenlendi)
            sayfa = d.zatenVarsayilan ? varsayilan : "%(START)sYAZILAN";
        const std::string digerOnce = diger;
        const std::string once = sayfa;
        ekran() = Ekran{};
        if (d.cevap)
            ekran().cevaplar.push_back(*d.cevap);
        if (d.cikis)
            d.a5 ? p->cikisFisiVarsayilanFormatA5() : p->cikisFisiVarsayilanFormat();
        else
            d.a5 ? p->girisFisiVarsayilanFormatA5() : p->girisFisiVarsayilanFormat();
        // A question is expected only when the page was edited to something other than the
        // default.
        const bool soru = d.duzenlendi && !d.zatenVarsayilan;
        EXPECT_EQ(mesajlar("yesno").size(), soru ? 1u : 0u);
        // The text is replaced unless it is already the default and unless a question was answered
        // No. Example: unedited means no question and replaced; "edited, No" keeps
        // "%(START)sYAZILAN".
        const bool degisir = !d.zatenVarsayilan && (!soru || *d.cevap);
        EXPECT_EQ(sayfa, degisir ? varsayilan : once);
        EXPECT_EQ(diger, digerOnce);
    }
}

// For each kind, only HTML gives a different A5 default, and entry and exit defaults always
// differ.
TEST_F(SayfaFisFormatiTest, TheHtmlKindHasTwoDefaultsAndTheEscpKindsOne)
{
    baslat();
    for (const char* y : {YAZICI_KULLANILMIYOR, YAZICI_SISTEM_ESCP, YAZICI_HTML}) {
        SCOPED_TRACE(y);
        view->fisYazici = y;
        view->giris = view->cikis = "";
        // Four Yes answers are queued in case any of the four commands asks.
        ekran().cevaplar.assign(4, true);
        p->girisFisiVarsayilanFormat();
        p->cikisFisiVarsayilanFormat();
        const std::string giris = view->giris, cikis = view->cikis;
        p->girisFisiVarsayilanFormatA5();
        p->cikisFisiVarsayilanFormatA5();
        // The A5 commands change the text only for the HTML kind.
        EXPECT_EQ(giris != view->giris, std::string(y) == YAZICI_HTML);
        EXPECT_EQ(cikis != view->cikis, std::string(y) == YAZICI_HTML);
        EXPECT_NE(giris, cikis);
    }
}

}  // namespace
}  // namespace zozere::test
