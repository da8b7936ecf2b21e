// The finishing of the setup wizard, checked on the files it leaves.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "kur_fixture.h"
#include "model/comm.h"
#include "model/indikator_baykon.h"
#include "model/printer.h"

namespace zozere::test {
namespace {

using P = KurPresenter;

// Drives the setup wizard KurPresenter through FakeKurView page by page inside calistir, then
// checks the files it leaves in the data folder: veritabani.dat, secenekler.ini and fis.dat. The
// helpers chain together. yeniKurulum and dbAl go from page 0 to where a route's choices are made,
// indikatorler adds devices to the shared FakeAileler and selects them on page 2, and bitir
// presses Next up to page 5 and once more to finish. The tests cover a new setup, takeover of an
// existing database, copy and merge from another file, refused or failed finishing that must leave
// nothing new behind, the debug log, and leftovers of processes killed while writing. Tests that
// move the installation root with kokDegistir set it back to root.path() at their end.
class KurBitir : public KurFixture {
public:
    // The device source starts empty, so only devices added by indikatorler are ever found.
    KurBitir() : aileler({}) {}

    // Page 2 with the given devices found and all of them selected.
    void indikatorler(FakeKurView& v, std::vector<std::optional<std::string>> taksimatlar = {std::nullopt})
    {
        // Cleared first so the selection holds only the devices added in this call, numbered from
        // 0.
        v.secili.clear();
        for (std::size_t i = 0; i < taksimatlar.size(); ++i) {
            // Three entries give serial numbers SN0, SN1 and SN2, each with its own optional
            // taksimat and each selected.
            aileler.cihazlar->ekle({"A", "SN" + std::to_string(i), taksimatlar[i]});
            v.secili.push_back(static_cast<int>(i));
        }
        // Next from the page before the device list (page 1, or page 6 or 9 on other routes) must
        // show page 2.
        ASSERT_TRUE(v.ileri());
        ASSERT_EQ(v.sayfa, P::SAYFA2);
    }
    // From page 0 through a new setup up to page 4.
    void yeniKurulum(FakeKurView& v, const std::string& sifre, std::vector<std::optional<std::string>> t = {std::nullopt})
    {
        // From page 0, then through page 2 and onto the password page; the password is set there
        // before the third Next takes the wizard to page 4.
        ASSERT_TRUE(v.ileri());
        indikatorler(v, std::move(t));
        ASSERT_TRUE(v.ileri());
        v.sifre1 = v.sifre2 = sifre;
        ASSERT_TRUE(v.ileri());
        ASSERT_EQ(v.sayfa, P::SAYFA4);
    }
    // From page 0 to page 8 with `dosya` and the boxes given, then page 9 "No".
    void dbAl(FakeKurView& v, const fs::path& dosya, Sayfa8Secimi secim)
    {
        // Page 0 to page 1, where secim1(false) picks the route that takes data from another file;
        // two Nexts then reach page 8 through page 7.
        ASSERT_TRUE(v.ileri());
        v.secim1(false);
        ASSERT_TRUE(v.ileri());
        ASSERT_TRUE(v.ileri());
        v.dosya8 = dosya.string();
        v.secim8 = secim;
        // Page 8 checks the file when Next is pressed, so any error text is printed with the
        // failure.
        ASSERT_TRUE(v.ileri()) << ::testing::PrintToString(v.hatalar);
        // "No" on page 9, so the following Next in indikatorler goes to page 2.
        v.secim9(false);
    }
    // Next until page 5, then Finish.
    void bitir(FakeKurView& v)
    {
        // Each Next must succeed, and a failing one reports the page and the errors; the Next on
        // page 5 is the one that finishes.
        while (v.sayfa != P::SAYFA5)
            ASSERT_TRUE(v.ileri()) << "page " << v.sayfa << " " << ::testing::PrintToString(v.hatalar);
        ASSERT_TRUE(v.ileri());
    }

    static DatabaseBilgi bilgi(const fs::path& file)
    {
        // The session is held while the information row is read.
        SQLiteDatabase db(file);
        DatabaseOturumu o(db);
        return db.get_DatabaseBilgi();
    }
    static std::string say(const fs::path& file, const std::string& tablo)
    {
        // The count comes back as text, so it is compared with strings such as "0".
        return sqlDeger(file, "SELECT COUNT(*) FROM " + tablo);
    }
    fs::path vt() const { return data() / "veritabani.dat"; }
    std::vector<std::string> kurulumDosyalari() const { return {"fis.dat", "secenekler.ini", "veritabani.dat"}; }

    FakeAileler aileler;
};

// A new setup with three devices (the second without a taksimat), two code fields and a password
// given on page 3.
TEST_F(KurBitir, NewSetupWritesDatabaseOptionsAndTicketFormat)
{
    auto p = calistir([&](FakeKurView& v) {
        yeniKurulum(v, "gizli şifre", {"5 kg", std::nullopt, "2 kg"});
        v.kodlar = {"Firm", "Place"};
        bitir(v);
        // The wizard clears the typed password once it has finished.
        EXPECT_EQ(v.sifre1, "");
    });
    ASSERT_TRUE(p->result());
    EXPECT_TRUE(p->yeniYoneticiSifresi());
    EXPECT_EQ(view().gosterilen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(klasorIcerigi(data()), kurulumDosyalari());

    DatabaseBilgi b = bilgi(vt());
    // Only the u_checksum of the password is stored, never the text itself.
    EXPECT_EQ(b.yoneticiSifresi(), util::u_checksum("gizli şifre"));
    EXPECT_EQ(b.siradakiFisNo(), 1);
    EXPECT_EQ(b.version(), ZozereApp::VERSION);
    ASSERT_TRUE(b.taksimat());
    // The information row keeps "2 kg", the taksimat of the last device, not the "5 kg" of the
    // first.
    EXPECT_EQ(b.taksimat()->str(), "2 kg");
    EXPECT_TRUE(b.yaratilmaTarihi());
    {
        SQLiteDatabase db(vt());
        DatabaseOturumu o(db);
        std::vector<std::string> alanlar;
        for (const KodAlan& k : db.getAll_KodAlan())
            alanlar.push_back(std::to_string(k.no().value_or(0)) + ":" + k.str());
        EXPECT_EQ(alanlar, (std::vector<std::string>{"1:Firm", "2:Place"}));
        EXPECT_EQ(db.get_FisBaslik(), FisBaslik::getDefaultFisBaslik());
        TartiKacirmaKontrol k = db.get_TartiKacirmaKontrol();
        EXPECT_FALSE(k.aktif());
        EXPECT_EQ(k.belirleyiciAgirlik().deger(), 400);
    }
    // A new database has no data rows, but exactly one information row and one missed-weighing
    // control row.
    for (const char* bos : {"kod", "koperator", "plaka", "sabit_dara", "bekleyen", "tek_tarti", "cift_tarti",
                            "cift_tarti_kod", "tarti_kacirma"})
        EXPECT_EQ(say(vt(), bos), "0") << bos;
    EXPECT_EQ(say(vt(), "database_bilgi"), "1");
    EXPECT_EQ(say(vt(), "tarti_kacirma_kontrol"), "1");

    ZozereConfig cfg(data() / "secenekler.ini");
    ASSERT_TRUE(cfg.ok());
    EXPECT_EQ(cfg.get("genel", "dil"), "en");
    // One indikator_N section per selected device, numbered from 1.
    EXPECT_EQ(cfg.sections(),
              (std::vector<std::string>{"genel", "yazici", "indikator", "indikator_1", "indikator_2", "indikator_3"}));
    auto ind = IndikatorSecenekleri::cfgDenGetir(cfg);
    ASSERT_EQ(ind->indikatorler.size(), 3u);
    EXPECT_EQ(ind->indikatorler[0]->model(), "R310");
    // No printer was chosen, so the saved printer options equal default-constructed ones.
    EXPECT_TRUE(YaziciSecenekleri::cfgDenGetir(cfg)->esittir(YaziciSecenekleri()));

    FisFormat f = FisFormat::dosyadanGetir(data() / "fis.dat");
    auto yazici = YaziciSecenekleri().fisYazicisi();
    EXPECT_EQ(f.girisTartiFisiFormati, yazici->getDefaultGirisTartiFisFormati());
    EXPECT_EQ(f.cikisTartiFisiFormati, yazici->getDefaultCikisTartiFisFormati());
    EXPECT_TRUE(f.degiskenler.empty());
    EXPECT_EQ(f.version, ZozereApp::VERSION);
    // The stored checksum must match the one computed again from the read format.
    EXPECT_EQ(f.checksum, FisFormat::dosyaChecksumGetir(f));
}

// Page 10 accepted with both boxes ticked, then Back and the boxes changed (or
// page 9 turned to No): the files written follow the pages at the finishing.
TEST_F(KurBitir, OptionsWrittenFollowThePagesAtTheFinishing)
{
    // An options file outside the data folder, to be taken on page 10.
    const fs::path al = kok / "dis/al.ini";
    const std::vector<std::string> haric = {SerialComm::PORTS().at(2), SerialComm::PORTS().at(6)};
    {
        fs::create_directories(al.parent_path());
        ZozereConfig cfg(al);
        cfg.set("genel", "dil", "en");
        // The false written here is read back below as surekli_ara "0", and the two excluded ports
        // travel with it.
        IndikatorSecenekleri(std::vector<std::shared_ptr<Indikator>>{std::make_shared<BaykonIndikator>()}, false,
                             haric)
            .cfgYeKaydet(cfg);
        YaziciSecenekleri y;
        y.setFisYazicisi(std::make_shared<HTMLPrinter>());
        y.setEpsonPort(std::string("/dev/ttyS2"));
        y.cfgYeKaydet(cfg);
        cfg.kaydet();
    }
    // Read back once, so the ticket format of each case can be compared with the printer this file
    // holds.
    const auto alinanYazici = YaziciSecenekleri::cfgDenGetir(ZozereConfig(al));
    struct Durum {
        bool yazici, indikator, sayfa9Hayir;
    };
    // Each case is the page 10 boxes (printer, indicators) and whether page 9 is turned to No
    // afterwards.
    for (Durum d : std::vector<Durum>{
             {false, true, false}, {true, false, false}, {false, false, false}, {true, true, false}, {true, true, true}}) {
        SCOPED_TRACE(::testing::Message() << d.yazici << d.indikator << d.sayfa9Hayir);
        fs::remove_all(data());
        auto p = calistir([&](FakeKurView& v) {
            ASSERT_TRUE(v.ileri());
            v.secim1(false);
            ASSERT_TRUE(v.ileri());
            // secim7(false) makes Next skip page 8 and go to page 9.
            v.secim7(false);
            ASSERT_TRUE(v.ileri());
            v.secim9(true);
            ASSERT_TRUE(v.ileri());
            ASSERT_EQ(v.sayfa, P::SAYFA10);
            v.dosya10 = al.string();
            v.secim10(true, true);
            ASSERT_TRUE(v.ileri());
            // With both boxes ticked the indicators come from the file, so page 2 is skipped.
            ASSERT_EQ(v.sayfa, P::SAYFA3);
            ASSERT_TRUE(v.geri());
            ASSERT_EQ(v.sayfa, P::SAYFA10);
            v.secim10(d.yazici, d.indikator);
            // Back from page 10 to page 9, then No, which must drop both page 10 choices.
            if (d.sayfa9Hayir) {
                ASSERT_TRUE(v.geri());
                v.secim9(false);
            }
            // Without imported indicators the device list must be filled; otherwise Next from page
            // 10 goes straight to page 3.
            if (!d.indikator || d.sayfa9Hayir) {
                indikatorler(v);
            } else {
                ASSERT_TRUE(v.ileri());
            }
            ASSERT_TRUE(v.ileri());
            ASSERT_TRUE(v.ileri());
            bitir(v);
        });
        ASSERT_TRUE(p->result());
        ZozereConfig cfg(data() / "secenekler.ini");
        ASSERT_TRUE(cfg.ok());
        // Page 9 answered No discards the page 10 boxes, whatever they were.
        const bool yazici = d.yazici && !d.sayfa9Hayir;
        const bool indikator = d.indikator && !d.sayfa9Hayir;
        // Without the imported printer options the port falls back to "lpt1".
        EXPECT_EQ(cfg.get("yazici", "epson_port"), yazici ? "/dev/ttyS2" : "lpt1");
        EXPECT_EQ(cfg.get("indikator", "surekli_ara"), indikator ? "0" : "1");
        auto ind = IndikatorSecenekleri::cfgDenGetir(cfg);
        EXPECT_EQ(ind->aranmayacakAdresler(), indikator ? haric : std::vector<std::string>{});
        ASSERT_EQ(ind->indikatorler.size(), 1u);
        // When indicators are not imported, the single indicator is the one selected on page 2.
        EXPECT_EQ(ind->indikatorler[0]->marka(), indikator ? "Baykon" : FEXAR310Indikator().marka());
        FisFormat f = FisFormat::dosyadanGetir(data() / "fis.dat");
        // The ticket format written is the default of whichever printer the options name.
        auto fisYazicisi = yazici ? alinanYazici->fisYazicisi() : YaziciSecenekleri().fisYazicisi();
        EXPECT_EQ(f.girisTartiFisiFormati, fisYazicisi->getDefaultGirisTartiFisFormati());
    }
}

TEST_F(KurBitir, TakeoverOfAnOlderNamedDatabaseCopiesAndUpgrades)
{
    // The older named database lies in the data folder, so Next on page 0 offers takeover on page
    // 6.
    eskiVeritabani(data() / "zozere.dat");
    const std::string once = readFile(data() / "zozere.dat");
    auto p = calistir([&](FakeKurView& v) {
        ASSERT_TRUE(v.ileri());
        ASSERT_EQ(v.sayfa, P::SAYFA6);
        indikatorler(v);
        bitir(v);
    });
    ASSERT_TRUE(p->result());
    EXPECT_FALSE(p->yeniYoneticiSifresi());
    // Takeover passes through pages 6, 2 and 5 only, with no password or code pages, and keeps the
    // existing password.
    EXPECT_EQ(view().gosterilen, (std::vector<int>{0, 6, 2, 5}));
    // The source stays byte for byte as it was; the upgraded copy is veritabani.dat.
    EXPECT_EQ(readFile(data() / "zozere.dat"), once);
    EXPECT_EQ(klasorIcerigi(data()), (std::vector<std::string>{"fis.dat", "secenekler.ini", "veritabani.dat",
                                                               "zozere.dat"}));
    EXPECT_EQ(bilgi(vt()).version(), ZozereApp::VERSION);
    for (const char* t : {"cift_tarti", "tek_tarti", "plaka", "sabit_dara", "bekleyen"})
        EXPECT_EQ(say(vt(), t), say(data() / "zozere.dat", t)) << t;
}

TEST_F(KurBitir, SetupOnACurrentInstallationRewritesOnlyTheOptions)
{
    // A first run makes a complete current installation to start from.
    auto ilk = calistir([&](FakeKurView& v) {
        yeniKurulum(v, "a");
        bitir(v);
    });
    ASSERT_TRUE(ilk->result());
    const std::string db = readFile(vt());
    const std::string fis = readFile(data() / "fis.dat");
    // Something only the options writer would put back.
    {
        ZozereConfig cfg(data() / "secenekler.ini");
        cfg.set("genel", "dil", "tr");
        cfg.kaydet();
    }
    // Resets the fixture before the second wizard run.
    sifirla();
    auto p = calistir([&](FakeKurView& v) {
        ASSERT_TRUE(v.ileri());
        ASSERT_EQ(v.sayfa, P::SAYFA6);
        // On a current installation page 6 leads straight to page 5.
        EXPECT_EQ(v.sonrakiSayfa(P::SAYFA6), P::SAYFA5);
        bitir(v);
    });
    ASSERT_TRUE(p->result());
    EXPECT_FALSE(p->yeniYoneticiSifresi());
    EXPECT_EQ(view().gosterilen, (std::vector<int>{0, 6, 5}));
    // Database and ticket format are left alone, but the options file is rewritten, which turns
    // dil back to "en".
    EXPECT_EQ(readFile(vt()), db);
    EXPECT_EQ(readFile(data() / "fis.dat"), fis);
    EXPECT_EQ(ZozereConfig(data() / "secenekler.ini").get("genel", "dil"), "en");
    EXPECT_EQ(klasorIcerigi(data()), kurulumDosyalari());
}

TEST_F(KurBitir, OlderTicketFormatIsSavedAgainOnTakeover)
{
    guncelVeritabani(vt());
    secenekDosyasi(data() / "secenekler.ini");
    // A ticket format file in an older text layout, taken from the test data.
    writeFile(data() / "fis.dat", readFile(fs::path(ZOZERE_TEST_DATA) / "fuzz/fuzz_fisdat/eski_metin.dat"));
    FisFormat eski = FisFormat::dosyadanGetir(data() / "fis.dat");
    auto p = calistir([&](FakeKurView& v) {
        ASSERT_TRUE(v.ileri());
        bitir(v);
    });
    ASSERT_TRUE(p->result());
    FisFormat yeni = FisFormat::dosyadanGetir(data() / "fis.dat");
    // The version is raised to the current one while both formats are kept unchanged.
    EXPECT_EQ(yeni.version, ZozereApp::VERSION);
    EXPECT_EQ(yeni.girisTartiFisiFormati, eski.girisTartiFisiFormati);
    EXPECT_EQ(yeni.cikisTartiFisiFormati, eski.cikisTartiFisiFormati);
}

// One case of copy or merge: label, page 8 boxes, whether a new password must be asked for, and
// the expected ticket number, fis_baslik rows and sabit_dara rows as the text sqlDeger returns.
struct KopyaDurumu {
    const char* ad;
    Sayfa8Secimi secim;
    bool yeniSifre;
    std::string fisNo;
    std::string baslik;  // rows of fis_baslik
    std::string sabitDara;
};

TEST_F(KurBitir, CopyAndMergeRoutesOverEveryOlderLayout)
{
    // Default-constructed boxes take everything, including the weighings, which is the copy route.
    Sayfa8Secimi hepsi;
    Sayfa8Secimi sagBos = hepsi;
    // Unchecking these makes the wizard ask for a new password and start from fresh values: ticket
    // number 1, two heading rows and no constant tares.
    sagBos.yoneticiSifresi = sagBos.baslik = sagBos.siradakiFisNo = sagBos.sabitDaralar = sagBos.tartiKacirma = false;
    Sayfa8Secimi birlestir = hepsi;
    // Leaving the weighings unchecked turns the copy into a merge.
    birlestir.tartilar = false;
    Sayfa8Secimi birlestirSagBos = sagBos;
    birlestirSagBos.tartilar = false;
    // Every older layout the fixture can produce, each run through all four cases.
    for (const std::string katman : {"1.0.0", "1.0.2", "1.0.3", "1.0.5"}) {
        const fs::path al = root.path() / ("dis/eski-" + katman + ".dat");
        eskiVeritabani(al, katman);
        const std::string once = readFile(al);
        const std::string kaynakFisNo = sqlDeger(al, "SELECT siradaki_fis_no FROM database_bilgi");
        const std::string kaynakBaslik = sqlDeger(al, "SELECT COUNT(*) FROM fis_baslik");
        const std::string kaynakSabit = sqlDeger(al, "SELECT COUNT(*) FROM sabit_dara");
        const std::string kaynakSifre = sqlDeger(al, "SELECT yonetici_sifresi FROM database_bilgi");
        // Checked boxes expect the source's own values, read from it above; unchecked ones expect
        // "1", "2" and "0".
        const std::vector<KopyaDurumu> durumlar = {
            {"copy, every box", hepsi, false, kaynakFisNo, kaynakBaslik, kaynakSabit},
            {"copy, right-hand boxes unchecked", sagBos, true, "1", "2", "0"},
            {"merge, every box", birlestir, false, kaynakFisNo, kaynakBaslik, kaynakSabit},
            {"merge, right-hand boxes unchecked", birlestirSagBos, true, "1", "2", "0"},
        };
        for (const KopyaDurumu& d : durumlar) {
            SCOPED_TRACE(katman + " " + d.ad);
            TempDir temiz;
            // A fresh root per case, so no file from an earlier case can count as an existing
            // installation.
            kokDegistir(temiz.path());
            auto p = calistir([&](FakeKurView& v) {
                dbAl(v, al, d.secim);
                indikatorler(v);
                // Without the source's password, Next from page 2 shows page 3, where a new one
                // must be typed.
                if (!d.secim.yoneticiSifresi) {
                    ASSERT_TRUE(v.ileri());
                    ASSERT_EQ(v.sayfa, P::SAYFA3);
                    v.sifre1 = v.sifre2 = "yeni";
                }
                bitir(v);
            });
            ASSERT_TRUE(p->result());
            EXPECT_EQ(p->yeniYoneticiSifresi(), d.yeniSifre);
            // The source file must come out byte for byte as it went in.
            EXPECT_EQ(readFile(al), once);
            EXPECT_EQ(klasorIcerigi(data()), kurulumDosyalari());
            DatabaseBilgi b = bilgi(vt());
            EXPECT_EQ(b.version(), ZozereApp::VERSION);
            EXPECT_EQ(std::to_string(b.siradakiFisNo().value_or(-1)), d.fisNo);
            EXPECT_EQ(b.yoneticiSifresi(),
                      std::optional<std::string>(d.yeniSifre ? util::u_checksum("yeni") : kaynakSifre));
            EXPECT_EQ(say(vt(), "fis_baslik"), d.baslik);
            EXPECT_EQ(say(vt(), "sabit_dara"), d.sabitDara);
            // Copy keeps every weighing; merge takes none, but all the rest.
            for (const char* t : {"cift_tarti", "bekleyen", "cift_tarti_kod"})
                EXPECT_EQ(say(vt(), t), d.secim.tartilar ? say(al, t) : "0") << t;
            for (const char* t : {"plaka", "koperator", "kod_alan", "kod"})
                EXPECT_EQ(say(vt(), t), say(al, t)) << t;
        }
    }
    // Sets the root back for the fixture's own cleanup.
    kokDegistir(root.path());
}

// Takeover, copy and merge of every older layout and a new administrator
// password, run with -d: the log holds no digest of the sources or of the new
// installation, nor the password typed.
TEST_F(KurBitir, NoPasswordOrDigestReachesTheDebugLogOfTheWizard)
{
    Sayfa8Secimi hepsi;
    Sayfa8Secimi yeniSifre = hepsi;
    yeniSifre.yoneticiSifresi = false;
    Sayfa8Secimi birlestir = hepsi;
    birlestir.tartilar = false;
    const std::string parola = "SihirbazParolasi";
    // None of these strings, nor the password typed or its checksum, may appear anywhere in the
    // log.
    std::vector<std::string> aranan = {"admin-digest", "digest-ali", "digest-veli", parola, util::u_checksum(parola)};
    for (const std::string katman : {"1.0.0", "1.0.2", "1.0.3", "1.0.5"}) {
        const fs::path al = root.path() / ("dis/eski-" + katman + ".dat");
        eskiVeritabani(al, katman);
        for (const auto& [ad, secim] : {std::pair{"takeover", hepsi}, std::pair{"copy", hepsi},
                                        std::pair{"copy, new password", yeniSifre}, std::pair{"merge", birlestir}}) {
            SCOPED_TRACE(katman + " " + ad);
            TempDir temiz;
            kokDegistir(temiz.path());
            // Takeover needs the older database inside the data folder itself; the other routes
            // read it from outside.
            const bool devral = std::string(ad) == "takeover";
            if (devral)
                eskiVeritabani(data() / "zozere.dat", katman);
            // Collects the debug output written while the wizard runs below.
            DebugLog log;
            auto p = calistir([&](FakeKurView& v) {
                if (devral) {
                    ASSERT_TRUE(v.ileri());
                    ASSERT_EQ(v.sayfa, P::SAYFA6);
                } else {
                    dbAl(v, al, secim);
                }
                indikatorler(v);
                if (!secim.yoneticiSifresi) {
                    ASSERT_TRUE(v.ileri());
                    v.sifre1 = v.sifre2 = parola;
                }
                bitir(v);
            });
            ASSERT_TRUE(p->result());
            const std::string t = log.text();
            // The log must mention the information table, which shows that logging really ran and
            // the absence checks below mean something.
            EXPECT_NE(t.find("database_bilgi"), std::string::npos);
            // Every operator's sifre and the administrator digest of the new database, joined by
            // spaces; the stream splits them back into words, each of which must be absent from
            // the log.
            std::stringstream ozetler(sqlDeger(vt(), "SELECT group_concat(sifre, ' ') FROM koperator") + " " +
                                      sqlDeger(vt(), "SELECT yonetici_sifresi FROM database_bilgi"));
            for (std::string o; ozetler >> o;)
                EXPECT_EQ(t.find(o), std::string::npos) << o;
            for (const std::string& a : aranan)
                EXPECT_EQ(t.find(a), std::string::npos) << a;
        }
    }
    kokDegistir(root.path());
}

// Files whose information row reads but whose layout lacks a table or a column
// of their version: refused on page 8 and when taken over, nothing written.
TEST_F(KurBitir, ADatabaseWithoutTheTablesOfItsLayoutIsNotTakenCopiedOrMerged)
{
    struct Durum {
        const char* ad;
        std::function<void(const fs::path&)> yap;
    };
    const std::string surum = ZozereApp::VERSION.string();
    // Each case builds a file whose information row reads, but whose layout lacks a table or a
    // column its version needs.
    const std::vector<Durum> durumlar = {
        {"only the information table",
         [&](const fs::path& f) {
             sqlCalistir(f, "CREATE TABLE database_bilgi (id INTEGER PRIMARY KEY, yonetici_sifresi TEXT, "
                            "yaratilma_tarihi TEXT, siradaki_fis_no INTEGER, version TEXT, taksimat TEXT);"
                            "INSERT INTO database_bilgi VALUES (1, 'x', '2020-01-01 00:00:00', 1, '" +
                                surum + "', '1 kg');");
         }},
        {"current layout without the missed-weighing records",
         [&](const fs::path& f) {
             guncelVeritabani(f);
             sqlCalistir(f, "DROP TABLE tarti_kacirma;");
         }},
        {"current layout without the operators' right",
         [&](const fs::path& f) {
             guncelVeritabani(f);
             sqlCalistir(f, "ALTER TABLE koperator DROP COLUMN birinci_tarti_silebilir;");
         }},
        {"1.0.5 layout without the weighings",
         [&](const fs::path& f) {
             eskiVeritabani(f, "1.0.5");
             sqlCalistir(f, "DROP TABLE cift_tarti;");
         }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        for (bool devral : {false, true}) {
            SCOPED_TRACE(devral ? "taken over" : "imported on page 8");
            TempDir temiz;
            kokDegistir(temiz.path());
            // For takeover the broken file is veritabani.dat itself; for page 8 it lies outside
            // the data folder.
            const fs::path dosya = devral ? vt() : root.path() / "dis" / (std::string(d.ad) + ".dat");
            fs::remove(dosya);
            fs::create_directories(dosya.parent_path());
            d.yap(dosya);
            const std::string once = readFile(dosya);
            auto p = calistir([&](FakeKurView& v) {
                // The refusal names the full path of the file.
                const std::string hata = dosya.string() + " is not a valid database file.";
                if (devral) {
                    ASSERT_TRUE(v.ileri());
                    ASSERT_EQ(v.sayfa, P::SAYFA6);
                    indikatorler(v);
                    // Takeover is refused only at the Next after the device list, when finishing
                    // is attempted.
                    EXPECT_FALSE(v.ileri());
                    EXPECT_EQ(v.hatalar, std::vector<std::string>{hata});
                } else {
                    ASSERT_TRUE(v.ileri());
                    v.secim1(false);
                    ASSERT_TRUE(v.ileri());
                    ASSERT_TRUE(v.ileri());
                    v.dosya8 = dosya.string();
                    // Page 8 checks the file at once, and the wizard stays on it.
                    EXPECT_FALSE(v.ileri());
                    EXPECT_EQ(v.sayfa, P::SAYFA8);
                    EXPECT_EQ(v.hatalar, std::vector<std::string>{hata});
                }
                v.iptal();
            });
            EXPECT_FALSE(p->result());
            EXPECT_EQ(readFile(dosya), once);
            // Nothing is written: takeover leaves only the file that was there, the page 8 route
            // an empty data folder.
            EXPECT_EQ(klasorIcerigi(data()), devral ? std::vector<std::string>{"veritabani.dat"}
                                                    : std::vector<std::string>{});
        }
    }
    kokDegistir(root.path());
}

// The installation root lies below a file, so the data folder cannot be made.
TEST_F(KurBitir, ADataFolderThatCannotBeMadeIsNamedOnce)
{
    // A plain file where a folder is needed, so nothing below it can be created.
    writeFile(root.path() / "dosya", "not a folder");
    kokDegistir(root.path() / "dosya" / "kok");
    auto p = calistir([&](FakeKurView& v) {
        yeniKurulum(v, "x");
        EXPECT_FALSE(v.ileri());
        EXPECT_EQ(v.sayfa, P::SAYFA4);
        // The error is reported once, even though several paths below the root cannot be made.
        EXPECT_EQ(v.hatalar, std::vector<std::string>{"Could not create directory '" + data().string() + "'."});
        v.iptal();
    });
    EXPECT_FALSE(p->result());
    kokDegistir(root.path());
}

TEST_F(KurBitir, CopyRouteOntoTheStandardFileItselfChangesNothing)
{
    guncelVeritabani(vt());
    const std::string once = readFile(vt());
    auto p = calistir([&](FakeKurView& v) {
        ASSERT_TRUE(v.ileri());
        // Declining takeover on page 6 leads to the route that takes data from another file.
        v.secim6(false);
        // The standard file itself, with every box checked: a copy of a file onto itself.
        dbAl(v, vt(), Sayfa8Secimi{});
        indikatorler(v);
        // Only the errors of the finishing Next are checked.
        v.hatalar.clear();
        EXPECT_FALSE(v.ileri());
        EXPECT_EQ(v.hatalar, std::vector<std::string>{"Could not copy database."});
        v.iptal();
    });
    EXPECT_FALSE(p->result());
    EXPECT_EQ(readFile(vt()), once);
    // The data folder keeps only the untouched original, with no options or ticket file.
    EXPECT_EQ(klasorIcerigi(data()), std::vector<std::string>{"veritabani.dat"});
}

TEST_F(KurBitir, MergeRouteTakesTheCheckedPartsOfAnOlderDatabase)
{
    const fs::path al = root.path() / "dis/eski.dat";
    eskiVeritabani(al, "1.0.0");
    const std::string once = readFile(al);
    // Only headings, constant tares and missed-weighing control remain checked, so a new password
    // and a code page follow.
    Sayfa8Secimi secim;
    secim.tartilar = false;
    secim.operatorler = false;
    secim.kodAlanlar = false;
    secim.kodAlanDegerleri = false;
    secim.yoneticiSifresi = false;
    secim.siradakiFisNo = false;
    auto p = calistir([&](FakeKurView& v) {
        dbAl(v, al, secim);
        indikatorler(v);
        // From page 2 to the password page, then to page 4, where the code fields are typed.
        ASSERT_TRUE(v.ileri());
        v.sifre1 = v.sifre2 = "birlesik";
        ASSERT_TRUE(v.ileri());
        ASSERT_EQ(v.sayfa, P::SAYFA4);
        v.kodlar = {"Depo"};
        bitir(v);
    });
    ASSERT_TRUE(p->result());
    EXPECT_TRUE(p->yeniYoneticiSifresi());
    // The full route: the import pages 7 to 9, then the device list, password, codes and
    // finishing.
    EXPECT_EQ(view().gosterilen, (std::vector<int>{0, 1, 7, 8, 9, 2, 3, 4, 5}));
    EXPECT_EQ(readFile(al), once);
    EXPECT_EQ(klasorIcerigi(data()), kurulumDosyalari());
    DatabaseBilgi b = bilgi(vt());
    EXPECT_EQ(b.yoneticiSifresi(), util::u_checksum("birlesik"));
    EXPECT_EQ(b.siradakiFisNo(), 1);
    EXPECT_EQ(b.version(), ZozereApp::VERSION);
    EXPECT_EQ(sqlDeger(vt(), "SELECT group_concat(ad) FROM kod_alan"), "Depo");
    // The source's code fields were not taken, so the only field is "Depo" and it has no codes.
    EXPECT_EQ(say(vt(), "kod"), "0");
    EXPECT_EQ(say(vt(), "cift_tarti"), "0");
    EXPECT_EQ(say(vt(), "plaka"), say(al, "plaka"));
    EXPECT_EQ(say(vt(), "sabit_dara"), say(al, "sabit_dara"));
    // Only the operator of the constant tare came along, as a deleted one.
    EXPECT_EQ(say(vt(), "koperator"), "1");
    EXPECT_EQ(sqlDeger(vt(), "SELECT silindi FROM koperator"), "1");
}

TEST_F(KurBitir, MergeRouteWithEverythingCheckedKeepsCodesAndOperators)
{
    const fs::path al = root.path() / "dis/guncel.dat";
    // A current-layout source whose taksimat and password are given here, which the checks below
    // read back.
    guncelVeritabani(al, "0.5 kg", "eski");
    Sayfa8Secimi secim;
    secim.tartilar = false;
    auto p = calistir([&](FakeKurView& v) {
        dbAl(v, al, secim);
        // A device with the same taksimat as the source.
        indikatorler(v, {"0.5 kg"});
        bitir(v);
    });
    ASSERT_TRUE(p->result());
    EXPECT_FALSE(p->yeniYoneticiSifresi());
    DatabaseBilgi b = bilgi(vt());
    EXPECT_EQ(b.yoneticiSifresi(), util::u_checksum("eski"));
    EXPECT_EQ(b.siradakiFisNo(), 42);
    EXPECT_EQ(b.taksimat()->str(), "0.5 kg");
    // Codes keep their field and their visibility flag, joined in row order.
    EXPECT_EQ(sqlDeger(vt(), "SELECT group_concat(k.ad || '/' || a.ad || '/' || k.gorunur) FROM kod k JOIN kod_alan a "
                             "ON a.id = k.kod_alan_id"),
              "ACME/Firma/1,ANKARA/Yer/0");
    EXPECT_EQ(sqlDeger(vt(), "SELECT ad || '/' || silindi FROM koperator"), "VELI/0");
    EXPECT_EQ(sqlDeger(vt(), "SELECT text FROM fis_baslik"), "BASLIK");
    EXPECT_EQ(sqlDeger(vt(), "SELECT aktif FROM tarti_kacirma_kontrol"), "1");
}

TEST_F(KurBitir, MergeRouteRunsBehindThePleaseWaitDialogAndCancelKeepsNothing)
{
    const fs::path al = root.path() / "dis/guncel.dat";
    guncelVeritabani(al);
    Sayfa8Secimi secim;
    secim.tartilar = false;
    // The dialog text the merge must show exactly once.
    const std::string bekleme = "Importing information. Please wait...";
    for (bool iptal : {true, false}) {
        SCOPED_TRACE(iptal ? "cancelled" : "waited for");
        TempDir temiz;
        kokDegistir(temiz.path());
        auto p = calistir([&](FakeKurView& v) {
            dbAl(v, al, secim);
            indikatorler(v);
            // Clears the waiting message left by the device search, so only the merge's message is
            // counted.
            v.liste.beklemeMesajlari.clear();
            if (iptal) {
                // Cancels as soon as the dialog is shown.
                v.liste.onWait = [](std::function<void()> cancel) { cancel(); };
                EXPECT_FALSE(v.ileri());
                // A cancelled merge is not an error: the wizard stays on page 2 with no message.
                EXPECT_EQ(v.sayfa, P::SAYFA2);
                EXPECT_EQ(v.hatalar, std::vector<std::string>{});
                EXPECT_EQ(v.liste.beklemeMesajlari, std::vector<std::string>{bekleme});
                v.iptal();
            } else {
                bitir(v);
                EXPECT_EQ(v.liste.beklemeMesajlari, std::vector<std::string>{bekleme});
            }
        });
        EXPECT_EQ(p->result(), !iptal);
        EXPECT_EQ(klasorIcerigi(data()), iptal ? std::vector<std::string>{} : kurulumDosyalari());
        if (!iptal) {
            // The one plate of the source reaches the new database.
            EXPECT_EQ(say(vt(), "plaka"), "1");
        }
    }
    kokDegistir(root.path());
}

// Starts the child wizard on `kok` and kills it once its finishing runs; its pid.
pid_t bitirirkenOldur(const fs::path& kok, const fs::path& al, const fs::path& tmp)
{
    // A pipe takes the child's standard output, so the parent can wait for its signal line.
    int boru[2];
    if (::pipe(boru) != 0)
        return -1;
    pid_t pid = ::fork();
    // The child writes its output to the pipe and runs the wizard child program on the root, the
    // source and the temporary folder; 127 is its exit status if exec fails.
    if (pid == 0) {
        ::dup2(boru[1], 1);
        ::close(boru[0]);
        ::close(boru[1]);
        ::execl(ZOZERE_KUR_CHILD, ZOZERE_KUR_CHILD, kok.c_str(), al.c_str(), tmp.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(boru[1]);
    std::string okunan;
    char c;
    // Reads one byte at a time until the first newline, stopping early if the pipe closes;
    // "waiting" means the finishing has begun.
    while (okunan.find('\n') == std::string::npos && ::read(boru[0], &c, 1) == 1)
        okunan += c;
    ::close(boru[0]);
    EXPECT_EQ(okunan, "waiting\n");
    ::kill(pid, SIGKILL);
    int durum = 0;
    ::waitpid(pid, &durum, 0);
    EXPECT_TRUE(WIFSIGNALED(durum));
    // Returns -1 if the pipe cannot be made; otherwise the pid, which the caller needs to pick out
    // the files named after it.
    return pid;
}

TEST_F(KurBitir, WhatAWizardKilledWhileFinishingLeftIsRemovedAtTheNextStart)
{
    const fs::path al = root.path() / "dis/guncel.dat";
    guncelVeritabani(al);
    const fs::path tmp = root.path() / "tmp";
    fs::create_directories(tmp);
    const char* eskiTmp = std::getenv("TMPDIR");
    // Saved so TMPDIR can be set back, or removed, at the end.
    const std::string eski = eskiTmp ? eskiTmp : "";
    ::setenv("TMPDIR", tmp.c_str(), 1);

    const pid_t pid = bitirirkenOldur(kok, al, tmp);
    // Leftovers carry the pid followed by "-" in their names.
    const std::string onek = std::to_string(pid) + "-";
    auto olununkiler = [&](const fs::path& klasor) {
        std::vector<std::string> v;
        for (const std::string& ad : klasorIcerigi(klasor))
            if (ad.find(onek) != std::string::npos)
                v.push_back(ad);
        return v;
    };
    // The database it was building and the private copy of the chosen file.
    EXPECT_FALSE(olununkiler(data()).empty());
    EXPECT_FALSE(olununkiler(tmp).empty());
    // The killed run never got as far as putting the finished database in place.
    EXPECT_FALSE(fs::exists(vt()));
    // Files of a process that still runs stay.
    writeFile(data() / ".veritabani-1-0.tmp", "");
    writeFile(tmp / "zozere-kur-1-abcdef.dat", "");

    // Starting the wizard removes the killed run's leftovers even though it is cancelled at once.
    auto p = calistir([&](FakeKurView& v) { v.iptal(); });
    EXPECT_FALSE(p->result());
    EXPECT_EQ(klasorIcerigi(data()), std::vector<std::string>{".veritabani-1-0.tmp"});
    EXPECT_EQ(klasorIcerigi(tmp), std::vector<std::string>{"zozere-kur-1-abcdef.dat"});

    if (eskiTmp)
        ::setenv("TMPDIR", eski.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

// The temporary file of a ticket-format save killed half-way is removed at the
// next start of the program; one of a process that still runs stays.
TEST_F(KurBitir, WhatATicketFormatSaveKilledHalfWayLeftIsRemovedAtTheNextStart)
{
    fs::create_directories(data());
    const std::string fis = (data() / "fis.dat").string();
    // The child saves fis.dat and is expected to die by SIGKILL part way through the save.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(ZOZERE_DATABASE_CHILD, ZOZERE_DATABASE_CHILD, "--fisdat-kaydet", fis.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int durum = 0;
    ::waitpid(pid, &durum, 0);
    ASSERT_TRUE(WIFSIGNALED(durum) && WTERMSIG(durum) == SIGKILL) << durum;
    // The temporary file is named ".fis.dat.<pid>." followed by a suffix; rfind at position 0
    // checks that prefix.
    const std::string artik = ".fis.dat." + std::to_string(pid) + ".";
    std::vector<std::string> once = klasorIcerigi(data());
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(once[0].rfind(artik, 0), 0u) << once[0];
    EXPECT_FALSE(fs::exists(fis));
    // pid 1 runs as long as the system does
    for (const char* ad : {".fis.dat.1.abcdef", ".secenekler.ini.1.abcdef"})
        writeFile(data() / ad, "");
    // An options-file leftover of the dead pid, with a different suffix, must go as well.
    writeFile(data() / (".secenekler.ini." + std::to_string(pid) + ".Zx81Qa"), "");

    // Called directly, as the program does at its start.
    kur::artiklariTemizle();
    EXPECT_EQ(klasorIcerigi(data()), (std::vector<std::string>{".fis.dat.1.abcdef", ".secenekler.ini.1.abcdef"}));
}

TEST_F(KurBitir, MergeFromTheStandardFileItselfKeepsItsContent)
{
    // Merging the standard file into itself must keep its operator, its two codes and its ticket
    // number.
    guncelVeritabani(vt());
    Sayfa8Secimi secim;
    secim.tartilar = false;
    auto p = calistir([&](FakeKurView& v) {
        ASSERT_TRUE(v.ileri());
        v.secim6(false);
        dbAl(v, vt(), secim);
        indikatorler(v);
        bitir(v);
    });
    ASSERT_TRUE(p->result());
    EXPECT_EQ(say(vt(), "koperator"), "1");
    EXPECT_EQ(say(vt(), "kod"), "2");
    EXPECT_EQ(bilgi(vt()).siradakiFisNo(), 42);
    EXPECT_EQ(klasorIcerigi(data()), kurulumDosyalari());
}

TEST_F(KurBitir, FailedOptionsFileKeepsTheNewDatabaseAndNextAgainReplacesIt)
{
    // A folder where the options file goes makes writing the options fail.
    fs::create_directories(data() / "secenekler.ini");
    auto p = calistir([&](FakeKurView& v) {
        yeniKurulum(v, "x");
        EXPECT_FALSE(v.ileri());
        EXPECT_EQ(v.sayfa, P::SAYFA4);
        ASSERT_EQ(v.hatalar.size(), 1u);
        EXPECT_EQ(v.hatalar[0].rfind("Could not save program options.", 0), 0u) << v.hatalar[0];
        // The new database stays, and the ticket format is not written after the failed options.
        EXPECT_TRUE(fs::exists(vt()));
        EXPECT_FALSE(fs::exists(data() / "fis.dat"));
        // The password typed before stays for the next attempt.
        fs::remove(data() / "secenekler.ini");
        v.hatalar.clear();
        {
            // A plate added to the kept database shows whether the next attempt builds the
            // database again; the count of 0 below shows that it does.
            SQLiteDatabase db(vt());
            DatabaseOturumu o(db);
            db.insert_Plaka(Plaka("06 XY 1"));
        }
        bitir(v);
        EXPECT_EQ(v.hatalar, std::vector<std::string>{});
    });
    ASSERT_TRUE(p->result());
    EXPECT_EQ(say(vt(), "plaka"), "0");
    // The password from the failed attempt is still used on the second Next.
    EXPECT_EQ(bilgi(vt()).yoneticiSifresi(), util::u_checksum("x"));
    EXPECT_EQ(klasorIcerigi(data()), kurulumDosyalari());
}

TEST_F(KurBitir, FailedMergeLeavesTheOldFileAndNoTemporaryFile)
{
    guncelVeritabani(vt());
    const std::string once = readFile(vt());
    // Two codes of one text in one field: the new database refuses the second.
    const fs::path al = root.path() / "dis/cift.dat";
    eskiVeritabani(al, "1.0.0");
    // A second code with the same text in the same field, which the merge rejects.
    sqlCalistir(al, "INSERT INTO kod VALUES (30, 'ACME', 1);");
    Sayfa8Secimi secim;
    secim.tartilar = false;
    auto p = calistir([&](FakeKurView& v) {
        ASSERT_TRUE(v.ileri());
        v.secim6(false);
        dbAl(v, al, secim);
        indikatorler(v);
        EXPECT_FALSE(v.ileri());
        // The default message of DatabaseException is what the wizard shows.
        EXPECT_EQ(v.hatalar, std::vector<std::string>{DatabaseException().message()});
        v.iptal();
    });
    EXPECT_FALSE(p->result());
    EXPECT_EQ(readFile(vt()), once);
    // The old database is unchanged and no temporary file is left beside it.
    EXPECT_EQ(klasorIcerigi(data()), std::vector<std::string>{"veritabani.dat"});
}

}  // namespace
}  // namespace zozere::test
