// Trial tickets of the two template pages: the unsaved header and templates on
// the ticket printer the Printer page selects, a direct port played by a
// pseudo-terminal or the spooler played by a capturing fake.
#include <cstdlib>

#include "e2e/harness.h"
#include "model/comm.h"
#include "model/printer.h"
#include "platform/parallelport.h"
#include "platform/spooler.h"
#include "sayfa_fixture.h"

namespace zozere::test {
namespace {

// A direct-port printer's port that keeps what is written.
class YakalayanPort : public Comm {
public:
    explicit YakalayanPort(std::string& hedef) : hedef_(hedef) {}
    void write(std::string_view d) override { hedef_ += d; }

private:
    std::string& hedef_;
};

// The spooler: one document's bytes kept.
class YakalayanSpooler : public platform::Spooler {
public:
    explicit YakalayanSpooler(std::shared_ptr<std::string> hedef) : hedef_(std::move(hedef)) {}
    std::string getDefaultPrinter() override { return "deneme"; }
    void openPrinter(const std::string&) override {}
    void startDocPrinter(const std::string&, const std::string& tur) override { EXPECT_EQ(tur, "RAW"); }
    void writePrinter(std::string_view b) override { *hedef_ += b; }
    void endDocPrinter() override {}
    void closePrinter() override {}

private:
    std::shared_ptr<std::string> hedef_;
};

class DenemeFisiTest : public SayfaTest {
protected:
    void SetUp() override
    {
        SayfaTest::SetUp();
        const char* m = std::getenv("ZOZERE_PORT_MAP");
        eskiHarita = m ? std::optional<std::string>(m) : std::nullopt;
        seriPort = SerialComm::PORTS().at(0);
        ::setenv("ZOZERE_PORT_MAP", (seriPort + "=" + pty.path()).c_str(), 1);
        ZozereConfig cfg(ZozereConfig::PATH());
        YaziciSecenekleri y;
        y.setEpsonPort(seriPort);
        y.cfgYeKaydet(cfg);
        cfg.kaydet();
        ZozereConfig::resetInstance();
    }
    void TearDown() override
    {
        platform::setSpoolerFactory({});
        if (eskiHarita)
            ::setenv("ZOZERE_PORT_MAP", eskiHarita->c_str(), 1);
        else
            ::unsetenv("ZOZERE_PORT_MAP");
        SayfaTest::TearDown();
    }

    // The trial weighing as the page defines it, built here from the fixture's
    // two code fields and the fixed clock.
    CiftTarti beklenenTarti(int fisNo) const
    {
        auto kg = [](std::int64_t v) { return Agirlik::withoutDivision(v, "kg", 0); };
        const DateTime zaman = *DateTime::parse("2026-03-05 07:04:00");
        std::vector<Kod> kodlar;
        const std::vector<KodAlan>& alanlar = p->kodAlanlar;
        for (int n = 1; n <= 5; ++n)
            kodlar.emplace_back(n <= 2 ? alanlar[static_cast<std::size_t>(n - 1)]
                                       : KodAlan(n, "Code Field " + std::to_string(n)),
                                "CODE " + std::to_string(n));
        return CiftTarti(1, fisNo, Plaka("TRIAL"), kodlar,
                         TekTarti(kg(10000), zaman, 1, KOperator("OPERATOR 1"), TekTarti::FLAG_MANUEL),
                         TekTarti(kg(20000), zaman, 2, KOperator("OPERATOR 2"), TekTarti::FLAG_MANUEL), std::nullopt,
                         CiftTarti::FLAG_NORMAL);
    }

    // The bytes a direct-port printer gives for the trial weighing now.
    std::string beklenen(bool cikis, bool tekrar, int fisNo) const
    {
        std::string bytes;
        EpsonUyumluPrinter yazici(std::make_unique<YakalayanPort>(bytes), view->kagit);
        auto is = cikis ? yazici.cikisTartiFisi(beklenenTarti(fisNo), tekrar)
                        : yazici.girisTartiFisi(beklenenTarti(fisNo), tekrar);
        while (is->step()) {
        }
        is->close();
        return bytes;
    }

    e2e::PtyPrinter pty;
    std::string seriPort;
    std::optional<std::string> eskiHarita;
};

TEST_F(DenemeFisiTest, BothTicketsPrintTheUnsavedSettingsOnTheDirectPortAndStoreNothing)
{
    baslat();
    ASSERT_EQ(view->port, seriPort);
    std::get<0>(view->baslik[0]) = "DENEME BASLIK";
    view->fisno = 4321;
    view->giris = "%(START)sGIRIS %(LICENSE_PLATE)s\n" + view->giris;
    const std::string kayitliFisNo = sql("SELECT siradaki_fis_no FROM database_bilgi");
    const std::string tartiSayisi = sql("SELECT COUNT(*) FROM cift_tarti");

    for (bool cikis : {false, true}) {
        SCOPED_TRACE(cikis ? "exit" : "entry");
        pty.clear();
        ekran() = Ekran{};
        cikis ? p->cikisDenemeFisiYazdir() : p->girisDenemeFisiYazdir();
        EXPECT_TRUE(ekran().hatalar().empty()) << ekran().son();
        EXPECT_EQ(mesajlar("waiting"), std::vector<std::string>{"Printing ticket. Please wait..."});
        // The page's header and template reached the working copies the ticket printed.
        EXPECT_EQ(FisBaslik::getInstance()->satirlar()[0].text(), "DENEME BASLIK");
        EXPECT_EQ(FisFormat::getInstance()->girisTartiFisiFormati, view->giris);
        const std::string istenen = beklenen(cikis, true, 4321);
        ASSERT_TRUE(pty.waitForSize(istenen.size(), std::chrono::seconds(10)));
        EXPECT_EQ(pty.bytes(), istenen);
        // The copy marker: not the ticket printed the first time.
        EXPECT_NE(istenen, beklenen(cikis, false, 4321));
        EXPECT_NE(istenen.find("DENEME BASLIK"), std::string::npos);
        EXPECT_NE(istenen.find("TRIAL"), std::string::npos);
    }
    // Positions past the installation's two code fields are numbered on.
    EXPECT_NE(pty.bytes().find("CODE FIELD 3"), std::string::npos);
    EXPECT_NE(pty.bytes().find("CODE 5"), std::string::npos);
    EXPECT_EQ(sql("SELECT siradaki_fis_no FROM database_bilgi"), kayitliFisNo);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM cift_tarti"), tartiSayisi);
    EXPECT_EQ(baskiSayisi, 2);
    // The port was given back: another owner may take it.
    Comm* port = SerialComm::getComm(seriPort);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->acquire(this));
    port->release();
}

TEST_F(DenemeFisiTest, TheSpoolerKindSendsTheSameBytesAsOneRawDocument)
{
    auto belge = std::make_shared<std::string>();
    platform::setSpoolerFactory([belge] { return std::make_unique<YakalayanSpooler>(belge); });
    baslat();
    view->fisYazici = YAZICI_SISTEM_ESCP;
    p->cikisDenemeFisiYazdir();
    EXPECT_TRUE(ekran().hatalar().empty()) << ekran().son();
    EXPECT_EQ(*belge, beklenen(true, true, view->fisno));
    EXPECT_TRUE(pty.bytes().empty());
}

TEST_F(DenemeFisiTest, APrinterThatIsNotReadyOrACancelledPrintEndsWithoutATicket)
{
    // Not ready: the port's device is gone.
    ::setenv("ZOZERE_PORT_MAP", (seriPort + "=" + (root.path() / "yok").string()).c_str(), 1);
    baslat();
    p->girisDenemeFisiYazdir();
    ASSERT_EQ(ekran().hatalar().size(), 1u);
    EXPECT_FALSE(ekran().hatalar()[0].empty());
    EXPECT_EQ(baskiSayisi, 0);

    // Cancelled: no error, and the port is free again.
    ::setenv("ZOZERE_PORT_MAP", (seriPort + "=" + pty.path()).c_str(), 1);
    ekran() = Ekran{};
    baskiIptal = true;
    p->girisDenemeFisiYazdir();
    EXPECT_EQ(baskiSayisi, 1);
    EXPECT_TRUE(ekran().hatalar().empty()) << ekran().son();
    Comm* port = SerialComm::getComm(seriPort);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(port->acquire(this));
    port->release();
    EXPECT_EQ(sql("SELECT COUNT(*) FROM cift_tarti"), "0");
}

// A new installation's direct-port printer on LPT1, played by the fake parallel port.
TEST_F(SayfaTest, ANewInstallationsTrialTicketGoesToLpt1)
{
    auto lpt = platform::installFakeParallelPort();
    baslat();
    ASSERT_EQ(view->port, "LPT1");
    p->cikisDenemeFisiYazdir();
    platform::setParallelPortOpener({});
    EXPECT_TRUE(ekran().hatalar().empty()) << ekran().son();
    const std::string bytes = lpt->printedBytes();
    EXPECT_NE(bytes.find("TRIAL"), std::string::npos);
    EXPECT_NE(bytes.find("ACME KANTAR"), std::string::npos);
    EXPECT_EQ(lpt->lastNumber, 0);  // the first parallel port

    // A printer that is out of paper is not ready: its text, no print.
    lpt = platform::installFakeParallelPort();
    lpt->error = false;
    lpt->paperOut = true;
    ekran() = Ekran{};
    p->girisDenemeFisiYazdir();
    platform::setParallelPortOpener({});
    EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{"Printer is out of paper."});
    EXPECT_TRUE(lpt->printedBytes().empty());
    EXPECT_EQ(baskiSayisi, 1);
}

}  // namespace
}  // namespace zozere::test
