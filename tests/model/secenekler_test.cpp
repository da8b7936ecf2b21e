/*
 * Tests the indicator and printer options that the program keeps in an ini file: reading them,
 * refusing bad files, writing them back, comparing, copying and installing them. Each case writes
 * its text to a fresh file in a temporary directory and opens it as a ZozereConfig, and round
 * trips serialize the config and open that text again. The installed instances are cleared after
 * every test, so getInstance starts from defaults. Some expectations about port names differ
 * between Windows and other platforms.
 */
#include "secenekler.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "comm.h"
#include "indikator_baykon.h"
#include "indikator_fexa.h"
#include "indikator_leon.h"
#include "printer.h"
#include "testenv.h"
#include "zozereapp.h"
#include "zozereexception.h"

namespace zozere {
namespace {

namespace fs = std::filesystem;

// Fixture files live under the test data directory given at build time.
const fs::path FIXTURES = fs::path(ZOZERE_TEST_DATA) / "options";

class SeceneklerTest : public testing::Test {
protected:
    void TearDown() override
    {
        // Clearing both instances lets the next test see freshly made defaults from getInstance.
        IndikatorSecenekleri::setInstance(nullptr);
        YaziciSecenekleri::setInstance(nullptr);
    }

    // The text as a file object read from disk.
    std::unique_ptr<ZozereConfig> cfgOf(const std::string& text)
    {
        // The counter gives each call its own file name, so several configs made in one test do
        // not overwrite one another.
        fs::path p = dir / ("cfg" + std::to_string(++n) + ".ini");
        test::writeFile(p, text);
        // The ZozereConfig is opened from the file on disk, not from the string, so every case
        // goes through the real load path.
        return std::make_unique<ZozereConfig>(p);
    }

    // What another program would read after the file is saved.
    std::unique_ptr<ZozereConfig> yeniden(const ZozereConfig& cfg) { return cfgOf(cfg.serialize()); }

    std::string fixture(const std::string& name) { return test::readFile(FIXTURES / name); }

    // Directory that holds every file written by cfgOf in this test.
    test::TempDir dir;
    int n = 0;
};

// Sets the nickname and returns the same pointer, so a named indicator can be built inside a
// braced list.
std::shared_ptr<Indikator> indikator(std::shared_ptr<Indikator> ind, const std::string& isim)
{
    ind->setTakmaIsim(isim);
    return ind;
}

// ---- reading ----------------------------------------------------------------------

struct OkumaDurumu {
    const char* ad;
    // An empty value leaves the fixture unchanged; a value ending in a line break removes that
    // whole line when yeni is empty.
    const char* eski;   // text of the valid fixture to replace
    const char* yeni;
    // Whether both readers are expected to accept the edited file.
    bool gecerli;
};

TEST_F(SeceneklerTest, ReadsOrRefusesEachVariantOfTheFile)
{
    // The nickname limit counts characters, not bytes: 24 Turkish letters taking 48 bytes are
    // accepted while 25 plain letters are refused.
    const std::string long24(24, 'x');
    const std::string long25(25, 'x');
    const std::string turkish24 = "ÇĞİÖŞÜçğıöşüÇĞİÖŞÜçğıöşü";  // 24 characters, 48 bytes
    const std::string nick24 = "takma_isim = " + long24 + "\n";
    const std::string nick25 = "takma_isim = " + long25 + "\n";
    const std::string nickTr = "takma_isim = " + turkish24 + "\n";
    // A count of 1 with two sections present is accepted and reads fewer indicators, while 0, -1,
    // 3 and a word are refused. surekli_ara takes only 0 or 1, brand names are case-sensitive, and
    // a lone % is refused because the file escapes it as %%.
    const OkumaDurumu durumlar[] = {
        {"as written", "", "", true},
        {"no indicators", "indikator_sayisi = 2", "indikator_sayisi = 0", false},
        {"negative count", "indikator_sayisi = 2", "indikator_sayisi = -1", false},
        {"count not a number", "indikator_sayisi = 2", "indikator_sayisi = iki", false},
        {"count beyond sections", "indikator_sayisi = 2", "indikator_sayisi = 3", false},
        {"fewer indicators read", "indikator_sayisi = 2", "indikator_sayisi = 1", true},
        {"missing count", "indikator_sayisi = 2\n", "", false},
        {"second section missing", "[indikator_2]", "[indikator_9]", false},
        {"search again true", "surekli_ara = 1", "surekli_ara = true", false},
        {"search again off", "surekli_ara = 1", "surekli_ara = 0", true},
        {"search again missing", "surekli_ara = 1\n", "", false},
        {"excluded ports missing", "aranmayacak_adresler = /dev/ttyS3,/dev/ttyS1,/dev/ttyS99,/dev/ttyS3\n", "",
         false},
        {"unknown brand", "marka = Baykon", "marka = Tunaylar", false},
        {"brand in other case", "marka = FEXA", "marka = fexa", false},
        {"unknown model", "model = R310", "model = R320", false},
        {"Q5 model", "model = R310", "model = Q5", true},
        {"maker's without model", "model = R310\n", "", false},
        {"brand missing", "marka = Baykon\n", "", false},
        {"nickname missing", "takma_isim = Çıkış\n", "", false},
        {"nickname of 24", "takma_isim = Çıkış\n", nick24.c_str(), true},
        {"nickname of 24 letters in 48 bytes", "takma_isim = Çıkış\n", nickTr.c_str(), true},
        {"nickname of 25", "takma_isim = Çıkış\n", nick25.c_str(), false},
        {"nickname not UTF-8", "takma_isim = Çıkış", "takma_isim = \xff\xfe", false},
        {"empty nickname", "takma_isim = Çıkış", "takma_isim =", true},
        {"printer section missing", "[yazici]", "[yazicilar]", false},
        {"unknown ticket printer", "fis_yazicisi = epson", "fis_yazicisi = lazer", false},
        {"unknown report printer", "rapor_yazicisi = sistem_epson", "rapor_yazicisi = EPSON", false},
        {"HTML printer", "rapor_yazicisi = sistem_epson", "rapor_yazicisi = fexa_mini", true},
        {"report printer missing", "rapor_yazicisi = sistem_epson\n", "", false},
        {"port lpt2", "epson_port = /dev/ttyS2", "epson_port = lpt2", true},
        {"port LPT1 in capitals", "epson_port = /dev/ttyS2", "epson_port = LPT1", false},
        {"port outside the table", "epson_port = /dev/ttyS2", "epson_port = /dev/ttyS20", false},
        {"port missing", "epson_port = /dev/ttyS2\n", "", false},
        {"paper 70/6", "epson_kagit = 5.5", "epson_kagit = 70/6", true},
        {"paper not a key", "epson_kagit = 5.5", "epson_kagit = 4.5", false},
        {"paper missing", "epson_kagit = 5.5\n", "", false},
        {"lone percent", "takma_isim = Çıkış", "takma_isim = 50% dolu", false},
    };
    // The unedited fixture is expected to pass, as the first case shows.
    const std::string gecerli = fixture("secenekler.ini");
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        std::string text = gecerli;
        if (*d.eski) {
            auto at = text.find(d.eski);
            // Stops the test if the fixture no longer contains the text, so a case cannot pass
            // only because nothing was replaced.
            ASSERT_NE(at, std::string::npos);
            // Only the first occurrence is replaced.
            text.replace(at, std::string(d.eski).size(), d.yeni);
        }
        auto cfg = cfgOf(text);
        bool okundu = true;
        try {
            // The indicator reader runs first; if it throws, the printer reader is skipped and the
            // case counts as refused.
            IndikatorSecenekleri::cfgDenGetir(*cfg);
            YaziciSecenekleri::cfgDenGetir(*cfg);
        } catch (const std::exception&) {
            okundu = false;
        }
        EXPECT_EQ(okundu, d.gecerli);
    }
}

TEST_F(SeceneklerTest, ReadsIndicatorsAndSearchSettings)
{
    auto cfg = cfgOf(fixture("secenekler.ini"));
    auto s = IndikatorSecenekleri::cfgDenGetir(*cfg);
    ASSERT_EQ(s->indikatorler.size(), 2u);
    // The concrete driver class comes from the brand and model keys: FEXA with R310 makes a
    // FEXAR310Indikator.
    EXPECT_NE(dynamic_cast<FEXAR310Indikator*>(s->indikatorler[0].get()), nullptr);
    EXPECT_EQ(s->indikatorler[0]->model(), "R310");
    EXPECT_EQ(s->indikatorler[0]->takmaIsim(), "Giriş Kantarı");
    EXPECT_NE(dynamic_cast<BaykonIndikator*>(s->indikatorler[1].get()), nullptr);
    EXPECT_EQ(s->indikatorler[1]->takmaIsim(), "Çıkış");
    EXPECT_TRUE(s->surekliAra());
    // Outside the table dropped, repeats kept once, sorted.
    EXPECT_EQ(s->aranmayacakAdresler(), (std::vector<std::string>{"/dev/ttyS1", "/dev/ttyS3"}));
}

TEST_F(SeceneklerTest, ReadsEachDriverAndTheExcludedPortForms)
{
    struct Durum {
        const char* bolum;
        const char* adresler;
        std::string marka, model;
        std::vector<std::string> beklenen;
    };
    const Durum durumlar[] = {
        {"marka = FEXA\nmodel = Q5\n", "", "FEXA", "Q7", {}},
        {"marka = Leon\n", "/dev/ttyUSB9, /dev/ttyS2", "Leon", "", {"/dev/ttyUSB9"}},
        {"marka = Baykon\n", "/dev/ttyUSB1,,/dev/ttyS9,", "Baykon", "", {"/dev/ttyS9", "/dev/ttyUSB1"}},
        {"marka = FEXA\nmodel = R310\n", "COM3,COM1", "FEXA", "R310", {}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.bolum);
        // Builds a file with one indicator, searching off and the case's excluded ports; the
        // nickname is padded with spaces, and the reader returns it trimmed to "A".
        auto cfg = cfgOf(std::string("[indikator]\nindikator_sayisi = 1\nsurekli_ara = 0\naranmayacak_adresler =") +
                         d.adresler + "\n[indikator_1]\n" + d.bolum + "takma_isim =   A  \n");
        auto s = IndikatorSecenekleri::cfgDenGetir(*cfg);
        ASSERT_EQ(s->indikatorler.size(), 1u);
        EXPECT_EQ(s->indikatorler[0]->marka(), d.marka);
        if (!d.model.empty()) {
            EXPECT_EQ(s->indikatorler[0]->model(), d.model);
        }
        EXPECT_EQ(s->indikatorler[0]->takmaIsim(), "A");
        EXPECT_FALSE(s->surekliAra());
        // In the Baykon case empty entries are skipped and the rest sorted, giving "/dev/ttyS9"
        // before "/dev/ttyUSB1" since 'S' < 'U'; in the Leon case the entry after ", " is not
        // kept.
        EXPECT_EQ(s->aranmayacakAdresler(), d.beklenen);
    }
}

TEST_F(SeceneklerTest, PortNamesAreThePlatformsOwn)
{
    // The windows.ini fixture names COM ports for both the excluded list and the printer port.
    auto cfg = cfgOf(fixture("windows.ini"));
    auto ind = IndikatorSecenekleri::cfgDenGetir(*cfg);
#ifdef _WIN32
    // On Windows the COM names are valid, so the excluded list comes back sorted and the printer
    // section reads without error.
    EXPECT_EQ(ind->aranmayacakAdresler(), (std::vector<std::string>{"COM1", "COM3"}));
    EXPECT_NO_THROW(YaziciSecenekleri::cfgDenGetir(*cfg));
#else
    // Elsewhere COM names are outside the port table: they drop out of the excluded list, but as
    // the printer port they make the reader throw SecenekHatasi.
    EXPECT_TRUE(ind->aranmayacakAdresler().empty());
    EXPECT_THROW(YaziciSecenekleri::cfgDenGetir(*cfg), SecenekHatasi);
#endif
}

// For every pair of kinds the reader builds the two printers; equal kinds yield one object serving
// both roles, and port and paper reach every printer built.
TEST_F(SeceneklerTest, ReadsPrinterKindsIntoSharedOrSeparateObjects)
{
    struct Durum {
        const char* fis;
        const char* rapor;
        bool ortak;
    };
    const Durum durumlar[] = {
        {"epson", "epson", true},
        {"sistem_epson", "sistem_epson", true},
        {"fexa_mini", "fexa_mini", true},
        {"epson", "sistem_epson", false},
        {"fexa_mini", "epson", false},
        {"sistem_epson", "fexa_mini", false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(std::string(d.fis) + "/" + d.rapor);
        auto cfg = cfgOf(std::string("[yazici]\nfis_yazicisi = ") + d.fis + "\nrapor_yazicisi = " + d.rapor +
                         "\nepson_port = /dev/ttyS4\nepson_kagit = 8.5\n");
        auto s = YaziciSecenekleri::cfgDenGetir(*cfg);
        // yaziciTuru maps a printer object back to the kind name used in the file.
        EXPECT_EQ(YaziciSecenekleri::yaziciTuru(*s->fisYazicisi()), d.fis);
        EXPECT_EQ(YaziciSecenekleri::yaziciTuru(*s->raporYazicisi()), d.rapor);
        EXPECT_EQ(s->fisYazicisi() == s->raporYazicisi(), d.ortak);
        EXPECT_EQ(s->epsonPort(), EpsonPort(std::string("/dev/ttyS4")));
        for (const auto& p : {s->fisYazicisi(), s->raporYazicisi()}) {
            auto* base = dynamic_cast<EpsonBasePrinter*>(p.get());
            ASSERT_NE(base, nullptr);
            EXPECT_EQ(base->kagitBoyu, std::optional<std::string>("8.5"));
            if (auto* e = dynamic_cast<EpsonUyumluPrinter*>(p.get())) {
                // Compared as pointers, so an Epson-compatible printer holds the very comm object
                // getComm returns for that port name.
                EXPECT_EQ(e->comm(), SerialComm::getComm("/dev/ttyS4"));
            }
        }
    }
}

// ---- setter rules -------------------------------------------------------------------

TEST_F(SeceneklerTest, SettersDecideWhichObjectServesEachRole)
{
    // Printers are numbered as made: 0 is the default object of both roles.
    struct Adim {
        bool fis;           // role set: ticket, else report
        const char* tur;    // kind of the new printer (number = step + 1)
        int beklenenFis, beklenenRapor;
    };
    // The rules the table traces: a new printer of the kind its role already has is dropped; if
    // the other role holds that kind, both roles share that object; otherwise the new one takes
    // the role. Worked example at the end: step 7 brings a second epson for reports, which already
    // has epson (7), so it is dropped; step 8 puts epson on tickets, and reports hold object 7, so
    // both roles share 7.
    const Adim adimlar[] = {
        {true, "epson", 0, 0},          // same kind: dropped
        {true, "sistem_epson", 2, 0},   // another kind takes the role
        {false, "sistem_epson", 2, 2},  // the other role has that kind: shared
        {false, "fexa_mini", 2, 4},
        {true, "fexa_mini", 4, 4},
        {true, "sistem_epson", 6, 4},
        {false, "epson", 6, 7},
        {false, "epson", 6, 7},
        {true, "epson", 7, 7},
    };
    YaziciSecenekleri s;
    s.setEpsonPort(std::string("/dev/ttyS5"));
    s.setEpsonKagitBoyu("12");
    // Index 0 is the default printer; the printer made at step i is stored at i + 1, matching the
    // numbers in the table.
    std::vector<std::shared_ptr<Printer>> yapilan{s.fisYazicisi()};
    for (std::size_t i = 0; i < std::size(adimlar); ++i) {
        const auto& a = adimlar[i];
        SCOPED_TRACE(i);
        // yaziciYap builds a printer from a kind name as written in the file.
        auto p = YaziciSecenekleri::yaziciYap(a.tur);
        yapilan.push_back(p);
        if (a.fis)
            s.setFisYazicisi(p);
        else
            s.setRaporYazicisi(p);
        EXPECT_EQ(s.fisYazicisi(), yapilan[a.beklenenFis]);
        EXPECT_EQ(s.raporYazicisi(), yapilan[a.beklenenRapor]);
    }
    // The kept default still has the port and paper it was given.
    auto* e = dynamic_cast<EpsonUyumluPrinter*>(yapilan[0].get());
    // Port and paper were set before the loop, while object 0 served both roles.
    EXPECT_EQ(e->comm(), SerialComm::getComm("/dev/ttyS5"));
    EXPECT_EQ(e->kagitBoyu, std::optional<std::string>("12"));
}

TEST_F(SeceneklerTest, PortAndPaperReachThePrintersOfBothRoles)
{
    YaziciSecenekleri s;
    // The report role is changed before port and paper are set, so the test shows later settings
    // still reach both roles' printers.
    s.setRaporYazicisi(std::make_shared<SistemESCPPrinter>());
    s.setEpsonPort(ParallelComm::PORT_LPT2);
    s.setEpsonKagitBoyu("17");
    auto* fis = dynamic_cast<EpsonUyumluPrinter*>(s.fisYazicisi().get());
    ASSERT_NE(fis, nullptr);
    // The LPT2 port gives the ticket printer a ParallelComm.
    auto* lpt = dynamic_cast<ParallelComm*>(fis->comm());
    ASSERT_NE(lpt, nullptr);
    EXPECT_EQ(lpt->port(), ParallelComm::PORT_LPT2);
    EXPECT_EQ(fis->kagitBoyu, std::optional<std::string>("17"));
    EXPECT_EQ(dynamic_cast<EpsonBasePrinter*>(s.raporYazicisi().get())->kagitBoyu, std::optional<std::string>("17"));
    // A parallel port is not a serial port, so yaziciSeriPortu is empty.
    EXPECT_FALSE(s.yaziciSeriPortu());

    s.setEpsonPort(std::string("/dev/ttyUSB0"));
    // Switching to a serial name replaces the comm on the same printer object that was read
    // earlier.
    EXPECT_EQ(fis->comm(), SerialComm::getComm("/dev/ttyUSB0"));
    EXPECT_EQ(s.yaziciSeriPortu(), std::optional<std::string>("/dev/ttyUSB0"));

    // A port outside the table, a bare number and an unknown paper name each throw SecenekHatasi
    // and leave the earlier port and paper as they were.
    EXPECT_THROW(s.setEpsonPort(std::string("COM77")), SecenekHatasi);
    EXPECT_THROW(s.setEpsonPort(7), SecenekHatasi);
    EXPECT_THROW(s.setEpsonKagitBoyu("A4"), SecenekHatasi);
    EXPECT_EQ(s.epsonPort(), EpsonPort(std::string("/dev/ttyUSB0")));
    EXPECT_EQ(s.epsonKagitBoyu(), "17");
}

// ---- writing, equality, copies ------------------------------------------------------------

TEST_F(SeceneklerTest, WrittenOptionsReadBackEqual)
{
    struct Durum {
        const char* ad;
        // Builds the indicator options to save for this case.
        std::function<std::shared_ptr<IndikatorSecenekleri>()> indikator;
        // Changes a default YaziciSecenekleri into the printer options to save for this case.
        std::function<void(YaziciSecenekleri&)> yazici;
    };
    const Durum durumlar[] = {
        {"defaults", [] { return std::make_shared<IndikatorSecenekleri>(
                              std::vector<std::shared_ptr<Indikator>>{std::make_shared<LeonIndikator>()}); },
         [](YaziciSecenekleri&) {}},
        {"all drivers",
         [] {
             return std::make_shared<IndikatorSecenekleri>(
                 std::vector<std::shared_ptr<Indikator>>{
                     indikator(std::make_shared<FEXAR310Indikator>(), "Giriş"),
                     indikator(std::make_shared<FEXAQ5Indikator>(), "%100 doğru %(x)s"),
                     indikator(std::make_shared<BaykonIndikator>(), "ÇĞİÖŞÜçğıöşüÇĞİÖŞÜçğıöşü"),
                     indikator(std::make_shared<LeonIndikator>(), "")},
                 false, std::vector<std::string>{"/dev/ttyS1", "/dev/ttyS7", "/dev/ttyUSB3"});
         },
         [](YaziciSecenekleri& y) {
             y.setFisYazicisi(std::make_shared<HTMLPrinter>());
             y.setRaporYazicisi(std::make_shared<SistemESCPPrinter>());
             y.setEpsonPort(ParallelComm::PORT_LPT2);
             y.setEpsonKagitBoyu("70/6");
         }},
        {"serial port printer",
         [] {
             return std::make_shared<IndikatorSecenekleri>(
                 std::vector<std::shared_ptr<Indikator>>{indikator(std::make_shared<BaykonIndikator>(), "50%")},
                 true, std::vector<std::string>{"/dev/ttyS0"});
         },
         [](YaziciSecenekleri& y) {
             y.setRaporYazicisi(std::make_shared<HTMLPrinter>());
             y.setEpsonPort(std::string("/dev/ttyS9"));
             y.setEpsonKagitBoyu("3.5");
         }},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto ind = d.indikator();
        YaziciSecenekleri yaz;
        d.yazici(yaz);
        // The file already holds an unrelated [genel] section, so saving has to work alongside
        // other sections.
        auto cfg = cfgOf("[genel]\ndil = en\n");
        ind->cfgYeKaydet(*cfg);
        yaz.cfgYeKaydet(*cfg);
        // Serializes and opens the text again, as another program would see the saved file.
        auto okunan = yeniden(*cfg);
        auto ind2 = IndikatorSecenekleri::cfgDenGetir(*okunan);
        auto yaz2 = YaziciSecenekleri::cfgDenGetir(*okunan);
        EXPECT_TRUE(*ind2 == *ind);
        EXPECT_TRUE(*yaz2 == yaz);
        EXPECT_EQ(ind2->indikatorler.size(), ind->indikatorler.size());
        for (std::size_t i = 0; i < ind->indikatorler.size(); ++i)
            EXPECT_EQ(ind2->indikatorler[i]->takmaIsim(), ind->indikatorler[i]->takmaIsim());
    }
}

TEST_F(SeceneklerTest, WritesTheKeysOfTheFile)
{
    // Excluded ports are given unsorted to show that the writer keeps their order.
    IndikatorSecenekleri ind({indikator(std::make_shared<FEXAQ5Indikator>(), "A%B"),
                              indikator(std::make_shared<LeonIndikator>(), "L")},
                             false, {"/dev/ttyS2", "/dev/ttyS1"});
    // The default printer options give the epson, lpt1 and "4" values checked below.
    YaziciSecenekleri yaz;
    yaz.setRaporYazicisi(std::make_shared<HTMLPrinter>());
    auto cfg = cfgOf("");
    ind.cfgYeKaydet(*cfg);
    yaz.cfgYeKaydet(*cfg);
    EXPECT_EQ(cfg->getRaw("indikator", "indikator_sayisi"), "2");
    EXPECT_EQ(cfg->getRaw("indikator_1", "marka"), "FEXA");
    EXPECT_EQ(cfg->getRaw("indikator_1", "model"), "Q5");
    // A single % in a nickname is written doubled.
    EXPECT_EQ(cfg->getRaw("indikator_1", "takma_isim"), "A%%B");
    EXPECT_EQ(cfg->getRaw("indikator_2", "marka"), "Leon");
    // Leon is written without a model key.
    EXPECT_FALSE(cfg->has("indikator_2", "model"));
    EXPECT_EQ(cfg->getRaw("indikator", "surekli_ara"), "0");
    // Written in the given order, not sorted.
    EXPECT_EQ(cfg->getRaw("indikator", "aranmayacak_adresler"), "/dev/ttyS2,/dev/ttyS1");
    EXPECT_EQ(cfg->getRaw("yazici", "epson_port"), "lpt1");
    EXPECT_EQ(cfg->getRaw("yazici", "epson_kagit"), "4");
    EXPECT_EQ(cfg->getRaw("yazici", "fis_yazicisi"), "epson");
    EXPECT_EQ(cfg->getRaw("yazici", "rapor_yazicisi"), "fexa_mini");
}

TEST_F(SeceneklerTest, RefusesIndicatorOptionsTheReaderWouldReject)
{
    struct Durum {
        const char* ad;
        std::vector<std::shared_ptr<Indikator>> indikatorler;
        std::vector<std::string> adresler;
        // True when the error must be a ZozereException; the port-name case only needs some
        // exception.
        bool kullaniciHatasi;  // a text the user is shown
    };
    auto leon = [] { return std::vector<std::shared_ptr<Indikator>>{std::make_shared<LeonIndikator>()}; };
    const Durum durumlar[] = {
        {"no indicator", {}, {}, true},
        {"line break", {indikator(std::make_shared<LeonIndikator>(), "ok"),
                        indikator(std::make_shared<BaykonIndikator>(), "iki\nsatır")}, {}, true},
        {"carriage return", {indikator(std::make_shared<LeonIndikator>(), "a\rb")}, {}, true},
        {"too long", {indikator(std::make_shared<LeonIndikator>(), std::string(25, 'z'))}, {}, true},
        {"port name with a line break", leon(), {"/dev/ttyS1\n[yazici]"}, false},
    };
    // A valid one-indicator file that every refused save must leave exactly as it was.
    const std::string once = "[indikator]\nindikator_sayisi = 1\nsurekli_ara = 1\naranmayacak_adresler =\n"
                             "[indikator_1]\nmarka = Leon\ntakma_isim = eski\n";
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        auto cfg = cfgOf(once);
        std::string onceki = cfg->serialize();
        IndikatorSecenekleri s(d.indikatorler, true, d.adresler);
        if (d.kullaniciHatasi)
            EXPECT_THROW(s.cfgYeKaydet(*cfg), ZozereException);
        else
            EXPECT_ANY_THROW(s.cfgYeKaydet(*cfg));
        // A refused save writes nothing, so the file text matches the text taken before the call.
        EXPECT_EQ(cfg->serialize(), onceki);
        // The file still reads back after the refused save.
        EXPECT_NO_THROW(IndikatorSecenekleri::cfgDenGetir(*yeniden(*cfg)));
    }
}

TEST_F(SeceneklerTest, EqualityComparesSortedCopiesAndTheRightFields)
{
    auto yap = [](const std::string& isim, bool surekli, std::vector<std::string> adresler) {
        return std::make_shared<IndikatorSecenekleri>(
            std::vector<std::shared_ptr<Indikator>>{indikator(std::make_shared<FEXAR310Indikator>(), isim)}, surekli,
            std::move(adresler));
    };
    auto a = yap("A", true, {"/dev/ttyS3", "/dev/ttyS1"});
    auto b = yap("A", true, {"/dev/ttyS1", "/dev/ttyS3"});
    // Equality sorts copies of the excluded lists, so the two objects are equal while a keeps its
    // own order, as the next line shows.
    EXPECT_TRUE(*a == *b);
    EXPECT_EQ(a->aranmayacakAdresler(), (std::vector<std::string>{"/dev/ttyS3", "/dev/ttyS1"}));
    // Nickname, search flag, list length and list contents each make a difference.
    EXPECT_FALSE(*a == *yap("B", true, {"/dev/ttyS1", "/dev/ttyS3"}));
    EXPECT_FALSE(*a == *yap("A", false, {"/dev/ttyS1", "/dev/ttyS3"}));
    EXPECT_FALSE(*a == *yap("A", true, {"/dev/ttyS1"}));
    EXPECT_FALSE(*a == *yap("A", true, {"/dev/ttyS1", "/dev/ttyS4"}));
    IndikatorSecenekleri baska({indikator(std::make_shared<FEXAQ5Indikator>(), "A")}, true,
                               {"/dev/ttyS1", "/dev/ttyS3"});
    // Same nickname and list but a different driver class (Q5 rather than R310) makes the options
    // unequal.
    EXPECT_TRUE(*a != baska);

    YaziciSecenekleri x, y;
    EXPECT_TRUE(x == y);
    y.setEpsonKagitBoyu("5.5");
    EXPECT_FALSE(x == y);
    YaziciSecenekleri z;
    z.setRaporYazicisi(std::make_shared<SistemESCPPrinter>());
    // A different report kind makes them unequal, as a different paper did above.
    EXPECT_FALSE(x == z);
    // Printer objects and ports do not take part.
    YaziciSecenekleri w;
    // A printer of the default kind on another port still compares equal.
    w.setFisYazicisi(std::make_shared<EpsonUyumluPrinter>(SerialComm::getComm("/dev/ttyS1")));
    EXPECT_TRUE(x == w);

    // esittir is false between indicator and printer options in either direction.
    EXPECT_FALSE(a->esittir(x));
    EXPECT_FALSE(x.esittir(*a));
    EXPECT_TRUE(x.esittir(w));
}

TEST_F(SeceneklerTest, CopiesAreEqualAndIndependent)
{
    IndikatorSecenekleri ind({indikator(std::make_shared<BaykonIndikator>(), "B")}, false, {"/dev/ttyS2"});
    // kopyala makes new indicator objects, so the copy can be edited without touching the
    // original.
    auto ik = ind.kopyala();
    EXPECT_TRUE(*ik == ind);
    EXPECT_NE(ik->indikatorler[0], ind.indikatorler[0]);
    ik->indikatorler[0]->setTakmaIsim("C");
    ik->setAranmayacakAdresler({});
    EXPECT_EQ(ind.indikatorler[0]->takmaIsim(), "B");
    EXPECT_EQ(ind.aranmayacakAdresler().size(), 1u);

    struct Durum {
        const char* fis;
        const char* rapor;
    };
    // Cases cover both roles sharing one printer and each role having its own.
    for (const auto& d : {Durum{"sistem_epson", "sistem_epson"}, Durum{"fexa_mini", "epson"},
                          Durum{"epson", "sistem_epson"}}) {
        SCOPED_TRACE(std::string(d.fis) + "/" + d.rapor);
        YaziciSecenekleri y;
        y.setFisYazicisi(YaziciSecenekleri::yaziciYap(d.fis));
        y.setRaporYazicisi(YaziciSecenekleri::yaziciYap(d.rapor));
        y.setEpsonPort(std::string("/dev/ttyS6"));
        y.setEpsonKagitBoyu("11");
        auto k = y.kopyala();
        EXPECT_TRUE(*k == y);
        EXPECT_NE(k->fisYazicisi(), y.fisYazicisi());
        EXPECT_NE(k->raporYazicisi(), y.raporYazicisi());
        // The copy has new printer objects but keeps whether the two roles share one.
        EXPECT_EQ(k->fisYazicisi() == k->raporYazicisi(), y.fisYazicisi() == y.raporYazicisi());
        // Editing the copy leaves the original's printers alone.
        k->setEpsonKagitBoyu("3");
        EXPECT_EQ(dynamic_cast<EpsonBasePrinter*>(y.fisYazicisi().get())->kagitBoyu,
                  std::optional<std::string>("11"));
        EXPECT_EQ(dynamic_cast<EpsonBasePrinter*>(y.raporYazicisi().get())->kagitBoyu,
                  std::optional<std::string>("11"));
    }
}

// ---- installed objects ----------------------------------------------------------------------

TEST_F(SeceneklerTest, InstancesDefaultAndFeedTheIndicatorSearch)
{
    // With nothing installed, getInstance makes default options with no indicators and searching
    // on, and returns the same object on later calls.
    auto d = IndikatorSecenekleri::getInstance();
    EXPECT_TRUE(d->indikatorler.empty());
    EXPECT_TRUE(d->surekliAra());
    EXPECT_EQ(IndikatorSecenekleri::getInstance(), d);
    auto y = YaziciSecenekleri::getInstance();
    EXPECT_TRUE(*y == YaziciSecenekleri());
    // The default printer port is lpt1, which is not serial, so the search gets no printer ports.
    EXPECT_FALSE(indikatorAramaAyarlari().yaziciPortlari.size());

    auto ind = std::make_shared<IndikatorSecenekleri>(std::vector<std::shared_ptr<Indikator>>{}, false,
                                                      std::vector<std::string>{"/dev/ttyS8"});
    IndikatorSecenekleri::setInstance(ind);
    auto yaz = std::make_shared<YaziciSecenekleri>();
    yaz->setEpsonPort(std::string("/dev/ttyS3"));
    YaziciSecenekleri::setInstance(yaz);
    // The search settings join the installed indicator options' flag and excluded list with the
    // installed printer options' serial port.
    auto a = indikatorAramaAyarlari();
    EXPECT_FALSE(a.surekliAra);
    EXPECT_EQ(a.aranmayacakAdresler, (std::vector<std::string>{"/dev/ttyS8"}));
    EXPECT_EQ(a.yaziciPortlari, (std::vector<std::string>{"/dev/ttyS3"}));

    // A spooler printer in both roles holds no serial port.
    yaz->setFisYazicisi(std::make_shared<SistemESCPPrinter>());
    yaz->setRaporYazicisi(std::make_shared<SistemESCPPrinter>());
    EXPECT_TRUE(indikatorAramaAyarlari().yaziciPortlari.empty());
}

TEST_F(SeceneklerTest, ReadersOnOtherThreadsSurviveReplacement)
{
    // Three reader threads build search settings over and over while the main thread replaces both
    // installed instances 300 times.
    std::atomic<bool> bitti{false};
    std::atomic<int> okuma{0};
    std::vector<std::thread> okuyucular;
    for (int t = 0; t < 3; ++t)
        okuyucular.emplace_back([&] {
            while (!bitti) {
                auto a = indikatorAramaAyarlari();
                // Every list installed in the loop starts with "/dev/ttyS1", so any other first
                // entry means a reader saw a half-replaced list.
                if (!a.aranmayacakAdresler.empty() && a.aranmayacakAdresler[0] != "/dev/ttyS1")
                    ADD_FAILURE() << a.aranmayacakAdresler[0];
                ++okuma;
            }
        });
    for (int i = 0; i < 300; ++i) {
        IndikatorSecenekleri::setInstance(std::make_shared<IndikatorSecenekleri>(
            std::vector<std::shared_ptr<Indikator>>{}, i % 2 == 0, std::vector<std::string>{"/dev/ttyS1"}));
        // The installed list is changed right after installation, while readers may already be
        // using it.
        IndikatorSecenekleri::getInstance()->setAranmayacakAdresler({"/dev/ttyS1", "/dev/ttyS2"});
        auto y = std::make_shared<YaziciSecenekleri>();
        YaziciSecenekleri::setInstance(y);
        // The printer port flips between serial and parallel each round, so readers see both
        // kinds.
        y->setEpsonPort(i % 2 ? EpsonPort(std::string("/dev/ttyS4")) : EpsonPort(ParallelComm::PORT_LPT1));
    }
    // Waits for at least ten reads in all before stopping the readers.
    while (okuma < 10)
        std::this_thread::yield();
    bitti = true;
    for (auto& t : okuyucular)
        t.join();
}

}  // namespace
}  // namespace zozere
