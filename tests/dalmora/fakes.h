// Fake views of the administration program and a temporary installation for
// its presenter tests. Every fake writes what it shows into one Ekran, from
// which the tests also take the answers to questions.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dalmora/presenter/dalmora_presenter.h"
#include "dalmora/presenter/degisken_presenter.h"
#include "dalmora/presenter/kod_presenter.h"
#include "dalmora/presenter/operator_presenter.h"
#include "dalmora/presenter/tartiduzenle_presenter.h"
#include "dalmora/presenter/yoneticigiris_presenter.h"
#include "dalmora/kurulum.h"
#include "model/database_fixture.h"
#include "model/fisformat.h"
#include "model/indikator_leon.h"
#include "model/secenekler.h"
#include "model/zozereapp.h"
#include "model/util.h"
#include "presenter/viewfactory.h"
#include "testenv.h"

namespace zozere::test {

// What the fakes showed, in order, and the answers they give.
struct Ekran {
    // Each entry records the kind of dialog ("error", "info", "yesno", "yesnocancel", "okcancel"
    // or "waiting") and the text that was shown.
    std::vector<std::pair<std::string, std::string>> mesajlar;  // kind, text
    std::deque<std::optional<bool>> cevaplar;                    // Yes/No; none for Cancel

    // Keeps only the error texts, in the order they were shown.
    std::vector<std::string> hatalar() const
    {
        std::vector<std::string> v;
        for (const auto& [tur, metin] : mesajlar)
            if (tur == "error")
                v.push_back(metin);
        return v;
    }
    // Gives the text of the last message shown, or an empty string when none has been shown.
    std::string son() const { return mesajlar.empty() ? std::string() : mesajlar.back().second; }
    // Takes the next answer from the front of the queue; an empty queue answers No rather than
    // Cancel.
    std::optional<bool> cevap()
    {
        if (cevaplar.empty())
            return false;
        std::optional<bool> c = cevaplar.front();
        cevaplar.pop_front();
        return c;
    }
};

// Declared here so that FakeView can call it; the definition comes at the end of the header.
inline Ekran& ekran();

// Implements the calls common to every view interface I: it records the messages into the one
// Ekran and runs the test's script when the dialog opens.
template <class I>
class FakeView : public I {
public:
    // Runs while the dialog is "open".
    std::function<void()> acikken;
    // basladi records that start() was called; durdu records that stop() was called.
    bool basladi = false;
    bool durdu = false;

    // The script runs synchronously inside start(), so a modal dialog's whole life, every OK press
    // included, happens within this call.
    void start() override
    {
        basladi = true;
        if (acikken)
            acikken();
    }
    // stop() only records the request to close; the script keeps running until it returns.
    void stop() override { durdu = true; }
    void showError(const std::string& m) override { ekran().mesajlar.emplace_back("error", m); }
    void showInfo(const std::string& m) override { ekran().mesajlar.emplace_back("info", m); }
    // Both a missing answer and a Cancel (none) count as No here.
    bool showYesNo(const std::string& m) override
    {
        ekran().mesajlar.emplace_back("yesno", m);
        return ekran().cevap().value_or(false);
    }
    // Returns the queued answer unchanged, so a Cancel queued as none reaches the presenter.
    std::optional<bool> showYesNoCancel(const std::string& m) override
    {
        ekran().mesajlar.emplace_back("yesnocancel", m);
        return ekran().cevap();
    }
    bool showOkCancel(const std::string& m) override
    {
        ekran().mesajlar.emplace_back("okcancel", m);
        return ekran().cevap().value_or(false);
    }
    // The please-wait script is called synchronously with the presenter's cancel callback, so a
    // test can press Cancel while the wait is shown.
    void showWait(const std::string& m, std::function<void()> cancel) override
    {
        ekran().mesajlar.emplace_back("waiting", m);
        if (beklerken)
            beklerken(cancel);
    }
    void hideWait() override {}
    wxWindow* window() override { return nullptr; }
    // Runs while the please-wait dialog is "open", with its Cancel.
    std::function<void(const std::function<void()>&)> beklerken;
};

// Stores every value the presenter sets in a public field, and every getter returns that field, so
// tests both read what was shown and set what the user typed.
class FakeDalmoraView : public FakeView<IDalmoraView> {
public:
    void setVeritabani(const std::string& t) override { veritabani = t; }
    // Each row holds the number, the name and the right, in that order.
    void operatorEkle(const std::string& no, const std::string& ad, const std::string& hak) override
    {
        operatorler.push_back({no, ad, hak});
    }
    void tumOperatorleriSil() override { operatorler.clear(); }
    // Rows are appended in call order; satirSil drops the last one.
    void satirEkle(const std::string& t, bool g, bool d) override { baslik.emplace_back(t, g, d); }
    void satirSil() override { baslik.pop_back(); }
    void tumSatirlariSil() override { baslik.clear(); }
    // Counts how many times the presenter asked for the header to be focused.
    void baslikOdakla() override { ++baslikOdaklari; }
    std::vector<BaslikSatiri> satirlar() const override { return baslik; }
    std::string yoneticiSifresi() const override { return sifre1; }
    void setYoneticiSifresi(const std::string& s) override { sifre1 = s; }
    std::string yoneticiSifresiTekrar() const override { return sifre2; }
    void setYoneticiSifresiTekrar(const std::string& s) override { sifre2 = s; }
    int siradakiFisno() const override { return fisno; }
    void setSiradakiFisno(int n) override { fisno = n; }
    std::string hafizaNo() const override { return hafiza; }
    bool tartiKacirmaAktif() const override { return aktif; }
    void setTartiKacirmaAktif(bool a) override { aktif = a; }
    long long belirleyiciAgirlik() const override { return belirleyici; }
    void setBelirleyiciAgirlik(long long d) override { belirleyici = d; }
    void setBelirleyiciAgirlikBirim(const std::string& b) override { birim = b; }
    void supheliDurumEkle(const std::string& t, const std::string& o, const std::string& a,
                          const std::string& ac) override
    {
        supheli.push_back({t, o, a, ac});
    }
    void tumSupheliDurumlariSil() override { supheli.clear(); }
    std::string fisYazicisi() const override { return fisYazici; }
    void setFisYazicisi(const std::string& e) override { fisYazici = e; }
    std::string raporYazicisi() const override { return raporYazici; }
    void setRaporYazicisi(const std::string& e) override { raporYazici = e; }
    std::string epsonPort() const override { return port; }
    void setEpsonPort(const std::string& p) override { port = p; }
    void setEpsonPortlar(const std::vector<std::string>& p) override { portlar = p; }
    std::string epsonKagitBoyu() const override { return kagit; }
    void setEpsonKagitBoyu(const std::string& k) override { kagit = k; }
    void setEpsonKagitBoylari(const std::vector<std::string>& k) override { kagitlar = k; }
    void indikatorEkle(const std::string& i, const std::string& ad, const std::string& t) override
    {
        indikatorler.push_back({i, ad, t});
    }
    void tumIndikatorleriSil() override { indikatorler.clear(); }
    bool surekliIndikatorAra() const override { return surekli; }
    void setSurekliIndikatorAra(bool a) override { surekli = a; }
    std::vector<std::string> indikatorAranmayacakAdresler() const override { return aranmayacak; }
    void setIndikatorAranmayacakAdresler(const std::vector<std::string>& a) override { aranmayacak = a; }
    std::vector<std::string> indikatorAranacakAdresler() const override { return aranacak; }
    void setIndikatorAranacakAdresler(const std::vector<std::string>& a) override { aranacak = a; }
    std::vector<std::string> indikatorAranmayacakSeciliAdresler() const override { return aranmayacakSecili; }
    std::vector<std::string> indikatorAranacakSeciliAdresler() const override { return aranacakSecili; }
    void indikatorAranmayacakAdresEkle(const std::string& a) override { aranmayacak.push_back(a); }
    // std::erase removes every entry equal to the address, not only the first.
    void indikatorAranmayacakAdresCikar(const std::string& a) override { std::erase(aranmayacak, a); }
    void indikatorAranacakAdresEkle(const std::string& a) override { aranacak.push_back(a); }
    void indikatorAranacakAdresCikar(const std::string& a) override { std::erase(aranacak, a); }
    void degiskenEkle(const std::string& ad, const std::string& d) override { degiskenler.emplace_back(ad, d); }
    void tumDegiskenleriSil() override { degiskenler.clear(); }
    // Removes the variable at position i, shifting the later ones up.
    void degiskenCikar(int i) override { degiskenler.erase(degiskenler.begin() + i); }
    std::string girisTartiFisiFormati() const override { return giris; }
    void setGirisTartiFisiFormati(const std::string& s) override { giris = s; }
    std::string cikisTartiFisiFormati() const override { return cikis; }
    void setCikisTartiFisiFormati(const std::string& s) override { cikis = s; }
    // The save dialogs record what they proposed and answer with `kayitYolu`.
    std::string exportDbYolGetir(const std::string& f, const std::string& e) override { return kayit("db", f, e); }
    std::string exportCfgYolGetir(const std::string& f, const std::string& e) override { return kayit("cfg", f, e); }
    std::string exportFisFormatYolGetir(const std::string& f, const std::string& e) override
    {
        return kayit("fis", f, e);
    }
    // Records the kind, the proposed file name and the extension, then answers every save dialog
    // with kayitYolu.
    std::string kayit(const std::string& tur, const std::string& f, const std::string& e)
    {
        kayitSorulari.push_back({tur, f, e});
        return kayitYolu;
    }

    std::string veritabani;
    // Rows as the presenter listed them: number, name, right.
    std::vector<std::vector<std::string>> operatorler;
    std::vector<BaslikSatiri> baslik;
    int baslikOdaklari = 0;
    // The administrator password and its repetition as typed in the two fields.
    std::string sifre1, sifre2;
    int fisno = 0;
    std::string hafiza;
    bool aktif = false;
    long long belirleyici = 0;
    std::string birim;
    std::vector<std::vector<std::string>> supheli;
    std::string fisYazici, raporYazici, port, kagit;
    std::vector<std::string> portlar, kagitlar;
    std::vector<std::vector<std::string>> indikatorler;
    bool surekli = false;
    std::vector<std::string> aranmayacak, aranacak;
    // No setter writes these; tests fill them to stand for the user's selection.
    std::vector<std::string> aranmayacakSecili, aranacakSecili;
    std::vector<std::pair<std::string, std::string>> degiskenler;
    std::vector<std::vector<std::string>> kayitSorulari;  // kind, proposed name, extension
    // The path every save dialog returns.
    std::string kayitYolu;
    std::string giris, cikis;
};

// The fake of one dialog kind: its makers, the script run while it is open and
// every fake made so far.
template <class Fake, class P>
struct Dialog {
    // One script per dialog kind, shared by every fake of that kind; it is read when the dialog
    // opens, so a test may set it after SetUp.
    static inline std::function<void(Fake&, P&)> betik;
    // Holds the unique_ptr of every fake made; the factory hands out only a raw pointer, so fakes
    // stay readable after their dialog closes until temizle.
    static inline std::vector<std::unique_ptr<Fake>> acilanlar;
    static void kur()
    {
        // Installs a maker for this view interface in the ViewFactory; each call makes a new fake
        // bound to the presenter that asked for it.
        ViewFactory<typename Fake::Arayuz, P&>::install([](P& p) {
            auto f = std::make_unique<Fake>();
            Fake* r = f.get();
            // acikken checks betik only when start() runs, so a script set after the fake was made
            // still applies; p is held by reference and must outlive the dialog.
            r->acikken = [r, &p] {
                if (betik)
                    betik(*r, p);
            };
            acilanlar.push_back(std::move(f));
            return static_cast<typename Fake::Arayuz*>(r);
        });
    }
    // Clears the script and destroys every fake made so far.
    static void temizle()
    {
        betik = {};
        acilanlar.clear();
    }
    // The most recently made fake of this kind.
    static Fake& son() { return *acilanlar.back(); }
};

struct FakeGiris : FakeView<IYoneticiGirisView> {
    using Arayuz = IYoneticiGirisView;
    // The password the login dialog reports as typed.
    std::string metin;
    std::string sifre() const override { return metin; }
};

struct FakeOperatorEkle : FakeView<IOperatorEkleView> {
    using Arayuz = IOperatorEkleView;
    // The right starts as "No", which is what an operator added without touching it receives.
    std::string adMetni, s1, s2, hak = "No";
    std::string ad() const override { return adMetni; }
    std::string sifre() const override { return s1; }
    std::string sifreTekrar() const override { return s2; }
    std::string birinciTartiSilebilir() const override { return hak; }
};

struct FakeOperatorDuzenle : FakeView<IOperatorDuzenleView> {
    using Arayuz = IOperatorDuzenleView;
    std::string adMetni, hak;
    void setAd(const std::string& a) override { adMetni = a; }
    std::string birinciTartiSilebilir() const override { return hak; }
    void setBirinciTartiSilebilir(const std::string& h) override { hak = h; }
};

struct FakeSifreDegistir : FakeView<ISifreDegistirView> {
    using Arayuz = ISifreDegistirView;
    std::string adMetni, s1, s2;
    void setAd(const std::string& a) override { adMetni = a; }
    std::string sifre() const override { return s1; }
    std::string sifreTekrar() const override { return s2; }
};

struct FakeKodDuzenle : FakeView<IKodDuzenleView> {
    using Arayuz = IKodDuzenleView;
    std::vector<std::string> alanlar;
    // The selected field is none until the presenter calls setKodAlan or a test sets it.
    std::optional<int> alan;
    std::vector<std::pair<std::string, bool>> liste;
    // The selected code, set only by tests.
    std::optional<std::string> secili;
    void setKodAlanlar(const std::vector<std::string>& a) override { alanlar = a; }
    void setKodAlan(int i) override { alan = i; }
    std::optional<int> kodAlan() const override { return alan; }
    void setKodlar(const std::vector<std::pair<std::string, bool>>& k) override { liste = k; }
    std::vector<std::pair<std::string, bool>> kodlar() const override { return liste; }
    std::optional<std::string> seciliKod() const override { return secili; }
};

struct FakeKodEkle : FakeView<IKodEkleView> {
    using Arayuz = IKodEkleView;
    std::string metin;
    std::string ad() const override { return metin; }
    void setAd(const std::string& a) override { metin = a; }
};

struct FakeFisNoSor : FakeView<ITartiDuzenleFisNoSorView> {
    using Arayuz = ITartiDuzenleFisNoSorView;
    std::string metin;
    std::string fisno() const override { return metin; }
};

struct FakeTartiDuzenle : FakeView<ITartiDuzenleView> {
    using Arayuz = ITartiDuzenleView;
    std::string fisNo, plakaMetni;
    // One label and one code value for each code row, indexed by row.
    std::string etiketler[KOD_SATIRI], kodlar[KOD_SATIRI];
    void setFisNo(const std::string& f) override { fisNo = f; }
    std::string plaka() const override { return plakaMetni; }
    void setPlaka(const std::string& p) override { plakaMetni = p; }
    void setKodEtiket(int i, const std::string& e) override { etiketler[i] = e; }
    std::string kod(int i) const override { return kodlar[i]; }
    void setKod(int i, const std::string& k) override { kodlar[i] = k; }
};

struct FakeDegiskenEkle : FakeView<IDegiskenEkleView> {
    using Arayuz = IDegiskenEkleView;
    std::string adMetni, degerMetni;
    std::string ad() const override { return adMetni; }
    std::string deger() const override { return degerMetni; }
};

struct FakeDegiskenDuzenle : FakeView<IDegiskenDuzenleView> {
    using Arayuz = IDegiskenDuzenleView;
    std::string adMetni, degerMetni;
    void setAd(const std::string& a) override { adMetni = a; }
    std::string deger() const override { return degerMetni; }
    void setDeger(const std::string& d) override { degerMetni = d; }
};

struct FakeTartiKacirmaBilgi : FakeView<ITartiKacirmaBilgiView> {
    using Arayuz = ITartiKacirmaBilgiView;
    // The four strings last passed to setBilgi, in call order.
    std::vector<std::string> bilgi;
    void setBilgi(const std::string& t, const std::string& o, const std::string& a, const std::string& ac) override
    {
        bilgi = {t, o, a, ac};
    }
};

using GirisDialog = Dialog<FakeGiris, YoneticiGirisPresenter>;
using OperatorEkleDialog = Dialog<FakeOperatorEkle, OperatorEklePresenter>;
using OperatorDuzenleDialog = Dialog<FakeOperatorDuzenle, OperatorDuzenlePresenter>;
using SifreDegistirDialog = Dialog<FakeSifreDegistir, SifreDegistirPresenter>;
using KodDuzenleDialog = Dialog<FakeKodDuzenle, KodDuzenlePresenter>;
using KodEkleDialog = Dialog<FakeKodEkle, KodEklePresenter>;
using KodAdDuzenleDialog = Dialog<FakeKodEkle, KodAdDuzenlePresenter>;
using FisNoSorDialog = Dialog<FakeFisNoSor, TartiDuzenleFisNoSorPresenter>;
using TartiDuzenleDialog = Dialog<FakeTartiDuzenle, TartiDuzenlePresenter>;
using DegiskenEkleDialog = Dialog<FakeDegiskenEkle, DegiskenEklePresenter>;
using DegiskenDuzenleDialog = Dialog<FakeDegiskenDuzenle, DegiskenDuzenlePresenter>;
using TartiKacirmaBilgiDialog = Dialog<FakeTartiKacirmaBilgi, TartiKacirmaBilgiPresenter>;

// Calls the twelve functions in the order given, one for each Dialog alias above.
inline void tumDialoglar(void (*f)(), void (*g)(), void (*h)(), void (*i)(), void (*j)(), void (*k)(), void (*l)(),
                         void (*m)(), void (*n)(), void (*o)(), void (*q)(), void (*r)())
{
    for (auto fn : {f, g, h, i, j, k, l, m, n, o, q, r})
        fn();
}

// islem names a static member of Dialog, such as kur or temizle, and it is applied to every dialog
// kind in turn.
#define ZOZERE_DALMORA_DIALOGLAR(islem)                                                                     \
    ::zozere::test::tumDialoglar(&GirisDialog::islem, &OperatorEkleDialog::islem,                           \
                                 &OperatorDuzenleDialog::islem, &SifreDegistirDialog::islem,                \
                                 &KodDuzenleDialog::islem, &KodEkleDialog::islem, &KodAdDuzenleDialog::islem, \
                                 &FisNoSorDialog::islem, &TartiDuzenleDialog::islem,                        \
                                 &DegiskenEkleDialog::islem, &DegiskenDuzenleDialog::islem,                 \
                                 &TartiKacirmaBilgiDialog::islem)

// A complete installation in a folder of its own, fake views installed for every
// dialog, and the presenter started on it.
class DalmoraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The value of ZOZERE_DIR read here, or empty when it is unset, is handed back to
        // useInstallationRoot in TearDown.
        const char* s = std::getenv("ZOZERE_DIR");
        saved = s ? s : "";
        useInstallationRoot(root.path());
        // Singletons are reset after the root changes, so none of them keeps state from an earlier
        // installation.
        sifirla();
        ekran() = Ekran{};
        // Scripts and fakes left by an earlier test are cleared before the makers are installed
        // again.
        ZOZERE_DALMORA_DIALOGLAR(temizle);
        ZOZERE_DALMORA_DIALOGLAR(kur);
        // Each DalmoraPresenter gets a new main view; view points at the newest one, and views
        // keeps them all alive.
        ViewFactory<IDalmoraView, DalmoraPresenter&>::install([this](DalmoraPresenter&) {
            views.push_back(std::make_unique<FakeDalmoraView>());
            view = views.back().get();
            return static_cast<IDalmoraView*>(view);
        });
        // The installer run by the presenter is replaced by a counter that returns kurulumSonucu.
        DalmoraPresenter::setKurulumCalistirici([this] {
            ++kurulumSayisi;
            return kurulumSonucu;
        });
        // The clock is fixed, so any time the presenter reads or writes is the same on every run.
        DalmoraPresenter::setSaat([] { return *DateTime::parse("2026-03-05 07:04:00"); });
        // The installation is made only after the fakes and hooks are in place.
        kurulumYap();
    }

    void TearDown() override
    {
        // The presenter is destroyed first, before temizle destroys the fakes that were handed to
        // it.
        p.reset();
        ZOZERE_DALMORA_DIALOGLAR(temizle);
        DalmoraPresenter::setKurulumCalistirici({});
        DalmoraPresenter::setSaat({});
        sifirla();
        useInstallationRoot(saved);
    }

    static void sifirla() { tekilleriSifirla(); }
    void kurulumYap() { dalmoraKurulumu(); }

    // Starts the program; the login types each text in turn and cancels when they run out.
    void baslat(std::vector<std::string> sifreler = {YONETICI_SIFRESI})
    {
        // Tries each password in turn and returns as soon as one closes the login; if none does,
        // the dialog ends unstopped, which the presenter takes as a cancel.
        GirisDialog::betik = [sifreler](FakeGiris& v, YoneticiGirisPresenter& g) {
            for (const std::string& s : sifreler) {
                v.metin = s;
                g.girisYap();
                if (v.durdu)
                    return;
            }
        };
        // Constructing the presenter opens the login, so the script has already run when this line
        // returns.
        p = std::make_unique<DalmoraPresenter>();
    }

    // A first weighing stored as the operator program stores it; its id.
    std::int64_t birinciTarti(const std::string& plaka, long long kg)
    {
        Database& db = Database::getInstance();
        DatabaseOturumu o(db);
        DatabaseIslemi t(db);
        DatabaseBilgi b = db.get_DatabaseBilgi();
        CiftTarti c = bekleyen(*b.siradakiFisNo(), plaka, kg, "2024-01-02 08:00:00");
        db.insert_CiftTarti(c);
        db.bekleyenEkle(c);
        // Advancing the stored counter keeps the next weighing from reusing this ticket number.
        b.setSiradakiFisNo(util::fisNoArttir(*b.siradakiFisNo()));
        db.update_DatabaseBilgi(b);
        t.commit();
        return *c.id();
    }

    // Stores a first weighing and then completes it in a second transaction: it is removed from
    // the pending list, given its second weight and flagged as normal.
    std::int64_t bitmisTarti(const std::string& plaka, long long kg1, long long kg2)
    {
        std::int64_t id = birinciTarti(plaka, kg1);
        Database& db = Database::getInstance();
        DatabaseOturumu o(db);
        DatabaseIslemi t(db);
        CiftTarti c = *db.get_CiftTarti(id);
        db.bekleyenSil(c);
        c.setTekTarti2(tek(kg2, "2024-01-02 09:00:00"));
        c.setFlag(CiftTarti::FLAG_NORMAL);
        db.update_CiftTarti(c);
        t.commit();
        return id;
    }

    // Reads one value straight from the database file, outside the Database class.
    std::string sql(const std::string& q) const { return rawScalar(Database::PATH(), q); }
    void sqlCalistir(const std::string& q) const { rawQuery(Database::PATH(), q); }

    // The folder holding the whole installation for this test.
    TempDir root;
    std::string saved;
    std::unique_ptr<DalmoraPresenter> p;
    FakeDalmoraView* view = nullptr;
    std::vector<std::unique_ptr<FakeDalmoraView>> views;
    // Returned by the replaced installer; kurulumSayisi counts how many times it was run.
    DalmoraPresenter::KurulumSonucu kurulumSonucu;
    int kurulumSayisi = 0;
};

inline Ekran& ekran()
{
    // A single Ekran for the whole test binary, shared by every fake; SetUp resets it before each
    // test.
    static Ekran e;
    return e;
}

}  // namespace zozere::test
