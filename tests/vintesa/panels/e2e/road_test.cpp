// The road of two vehicles through the real operator program under Xvfb: a
// simulated Baykon indicator on one pseudo-terminal, a direct-port ticket
// printer on another, keys through xdotool, then the rows and the printed bytes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "database_fixture.h"
#include "e2e/harness.h"
#include "indicator_sim.h"
#include "model/fisformat.h"
#include "model/indikator_baykon.h"
#include "model/printer.h"
#include "model/secenekler.h"
#include "model/zozereapp.h"
#include "testenv.h"
#include "vintesa/giris_e2e.h"

namespace zozere::test {
namespace {

namespace fs = std::filesystem;
using namespace zozere::e2e;

constexpr const char* INDIKATOR_PORTU = "/dev/ttyUSB0";
constexpr const char* YAZICI_PORTU = "/dev/ttyUSB1";

// An installation as the setup wizard leaves it: one operator OPR (password
// 1234, may delete first weighings), two code fields, the missed-weighing
// control on at 400 kg, a Baykon indicator and the ticket printer on a serial port.
void kurulum(const fs::path& kok)
{
    useInstallationRoot(kok);
    Database::resetInstance();
    util::setTaksimat(Agirlik::fromString("1 kg"));
    Database& db = Database::getInstance();
    db.create();
    {
        DatabaseOturumu o(db);
        DatabaseIslemi t(db);
        db.insert_DatabaseBilgi(DatabaseBilgi(util::u_checksum("admin"), DateTime::parse("2026-01-01 10:00:00"),
                                              41, ZozereApp::VERSION, Agirlik::fromString("1 kg")));
        db.insert_KOperator(KOperator(std::string("OPR"), util::u_checksum("1234"), false, true));
        db.insert_FisBaslik(FisBaslik({Satir("ZOZERE KANTAR", true), Satir("ROAD TEST")}));
        db.insert_TartiKacirmaKontrol(TartiKacirmaKontrol(true, Agirlik::fromString("400 kg")));
        db.insert_KodAlan(KodAlan(std::nullopt, std::string("Material")));
        db.insert_KodAlan(KodAlan(std::nullopt, std::string("Customer")));
        t.commit();
    }
    Database::resetInstance();
    ZozereConfig cfg(ZozereConfig::PATH());
    cfg.set("genel", "dil", "en");
    IndikatorSecenekleri(std::vector<std::shared_ptr<Indikator>>{std::make_shared<BaykonIndikator>()}, true)
        .cfgYeKaydet(cfg);
    YaziciSecenekleri yazici;
    yazici.setEpsonPort(EpsonPort(std::string(YAZICI_PORTU)));
    yazici.cfgYeKaydet(cfg);
    cfg.kaydet();
    FisFormat().dosyayaKaydet();
    util::setTaksimat(std::nullopt);
}

class Yol : public ::testing::Test {
protected:
    void SetUp() override
    {
        kurulum(kok.path());
        sim.set(gosterge(0));
    }
    static sim::Gosterge gosterge(long long kg, bool stable = true)
    {
        sim::Gosterge g;
        g.brut = kg;
        g.stable = stable;
        return g;
    }
    std::unique_ptr<Session> baslat()
    {
        auto s = std::make_unique<Session>(
            programPath("Vintesa"),
            SessionOptions{.root = kok.path(),
                           .args = {"-l", "en"},
                           .ports = {{INDIKATOR_PORTU, sim.path()}, {YAZICI_PORTU, yazici.path()}}});
        const Mark giris = demoGirisi(*s);
        // The indicator may be found before or after the window is ready.
        s->trace().waitForAll({{{"ev", "ready"}}, {{"ev", "indicator"}, {"mode", "calisiyor"}}}, giris, 30s);
        s->waitForFocus("FEXA Vintesa 1.3");
        return s;
    }
    // Opens a panel with `tuslar`; keys go to it once its first control `ilk`
    // has the focus. Returns the trace position before the keys.
    Mark ac(Session& s, const std::vector<std::string>& tuslar, const Match& m, const std::string& ilk = "License Plate:")
    {
        const Mark once = s.trace().mark();
        keys::send(tuslar);
        s.trace().waitForAll({m, {{"ev", "focus"}, {"window", "FEXA Vintesa 1.3"}, {"control", ilk}}}, once);
        return once;
    }
    // The weighing buttons of the open panel once a weighable reading came.
    void tartilabilir(Session& s) { s.trace().waitFor({{"ev", "buttons"}, {"withTicket", "true"}}); }
    // The save puts the waiting message up at the next reading; the vehicle leaves
    // only once it is shown, as at the scale.
    void aracIndi(Session& s)
    {
        // From the last indicator event seen: the message, or the next one.
        const auto& olaylar = s.trace().events();
        Mark son{olaylar.size()};
        for (std::size_t i = olaylar.size(); i-- > 0;)
            if (olaylar[i].ev() == "indicator") {
                son.index = i;
                break;
            }
        s.trace().waitFor({{"ev", "indicator"}, {"mode", "mesaj"}}, son, 5s);
        sim.set(gosterge(0));
        s.trace().waitFor({{"ev", "indicator"}, {"mode", "calisiyor"}});
    }
    std::string sorgu(const std::string& sql) { return rawScalar(kok.path() / "data/veritabani.dat", sql); }

    TempDir kok;
    sim::Simulator sim{sim::Aile::BaykonSurekli};
    PtyPrinter yazici;
};

TEST_F(Yol, TwoVehiclesFromLoginToExit)
{
    auto s = baslat();

    // F1, then Escape closes the panel again.
    ac(*s, {"F1"}, {{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "true"}});
    keys::send({"Escape"});
    s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}});

    // First weighing with ticket.
    sim.set(gosterge(12340));
    ac(*s, {"F1"}, {{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "true"}, {"fisNo", "41"}});
    keys::type("34abc12");
    keys::send({"Tab"});
    keys::type("SAND");
    tartilabilir(*s);
    keys::send({"alt+w"});
    s->trace().waitFor({{"ev", "print"}, {"kind", "ticket"}, {"state", "done"}});
    s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}});
    ASSERT_TRUE(yazici.waitFor([](const std::string& b) { return b.find("34 ABC 12") != std::string::npos; }));
    const std::string giris = yazici.bytes();

    // Ctrl-L: the entry ticket again, marked as a copy.
    yazici.clear();
    keys::send({"ctrl+l"});
    s->trace().waitFor({{"ev", "print"}, {"kind", "ticket"}, {"state", "done"}});
    ASSERT_TRUE(yazici.waitFor([](const std::string& b) { return b.find("34 ABC 12") != std::string::npos; }));
    const std::string girisKopya = yazici.bytes();
    EXPECT_NE(girisKopya, giris);

    // The vehicle leaves, comes back empty: F2 and the second weighing with ticket.
    aracIndi(*s);
    sim.set(gosterge(4560));
    ac(*s, {"F2"}, {{"ev", "panel"}, {"name", "Tarti2Presenter"}, {"open", "true"}});
    const Mark acik = ac(*s, {"alt+s"}, {{"ev", "panel"}, {"name", "IkinciTartimPresenter"}, {"open", "true"}, {"fisNo", "41"}}, "Material:");
    // The figures and the buttons follow the same reading, in no promised order.
    s->trace().waitForAll({{{"ev", "buttons"}, {"withTicket", "true"}},
                           {{"ev", "figures"}, {"gross", "12340 kg"}, {"tare", "4560 kg"}, {"net", "7780 kg"}}},
                          acik);
    yazici.clear();
    keys::send({"alt+w"});
    s->trace().waitFor({{"ev", "print"}, {"kind", "ticket"}, {"state", "done"}});
    s->trace().waitFor({{"ev", "panel"}, {"name", "IkinciTartimPresenter"}, {"open", "false"}});
    ASSERT_TRUE(yazici.waitFor([](const std::string& b) { return b.find("7780") != std::string::npos; }));
    const std::string cikis = yazici.bytes();
    yazici.clear();
    keys::send({"ctrl+l"});
    s->trace().waitFor({{"ev", "print"}, {"kind", "ticket"}, {"state", "done"}});
    ASSERT_TRUE(yazici.waitFor([](const std::string& b) { return b.find("7780") != std::string::npos; }));
    const std::string cikisKopya = yazici.bytes();

    // Nothing waits now.
    aracIndi(*s);
    keys::send({"F2"});
    EXPECT_EQ(s->trace().waitFor({{"ev", "dialog"}, {"kind", "error"}}).str("text"),
              "There is not any waiting vehicle.");
    keys::send({"Return"});
    s->trace().waitFor({{"ev", "answer"}, {"value", "ok"}});

    // A second vehicle without ticket, completed with "Tamamla".
    sim.set(gosterge(9000));
    ac(*s, {"F1"}, {{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "true"}, {"fisNo", "42"}});
    keys::type("06 xy 1234");
    tartilabilir(*s);
    keys::send({"alt+o"});
    s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}});
    aracIndi(*s);
    ac(*s, {"F2"}, {{"ev", "panel"}, {"name", "Tarti2Presenter"}, {"open", "true"}});
    // Plate entry, Select, Delete, then "Tamamla".
    keys::send({"Tab", "Tab", "Tab", "space"});
    EXPECT_EQ(s->trace().waitFor({{"ev", "dialog"}, {"kind", "yesno"}}).str("text"),
              "'06 XY 1234' plaka nolu aracın tartısını tamamlamak istediğinize emin misiniz?");
    keys::send({"alt+y"});
    s->trace().waitFor({{"ev", "answer"}, {"value", "yes"}});
    s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti2Presenter"}, {"open", "false"}});

    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
    EXPECT_FALSE(s->trace().all({{"ev", "indicator"}, {"mode", "mesaj"},
                                 {"text", "/dev/ttyUSB0 - Waiting for the vehicle to exit the platform"}})
                     .empty());

    // The rows.
    EXPECT_EQ(sorgu("SELECT group_concat(fis_no || ':' || flag || ':' || net, ' ') FROM "
                    "(SELECT * FROM cift_tarti ORDER BY id)"),
              "41:2:7780 42:2:9000");
    EXPECT_EQ(sorgu("SELECT count(*) FROM bekleyen"), "0");
    EXPECT_EQ(sorgu("SELECT siradaki_fis_no FROM database_bilgi"), "43");
    EXPECT_EQ(sorgu("SELECT group_concat(ad, ',') FROM (SELECT ad FROM plaka ORDER BY id)"), "34 ABC 12,06 XY 1234");
    EXPECT_EQ(sorgu("SELECT group_concat(k.ad, ',') FROM cift_tarti_kod ck JOIN kod k ON k.id = ck.kod_id "
                    "WHERE ck.cift_tarti_id = 1"),
              "SAND,");
    EXPECT_EQ(sorgu("SELECT count(*) FROM tarti_kacirma"), "0") << "every vehicle was weighed";

    // The printed bytes against the golden tickets, date-times from the rows.
    const std::string t1 = sorgu("SELECT tarih_saat FROM tek_tarti WHERE id = (SELECT tek_tarti1_id FROM cift_tarti WHERE id = 1)");
    const std::string t2 = sorgu("SELECT tarih_saat FROM tek_tarti WHERE id = (SELECT tek_tarti2_id FROM cift_tarti WHERE id = 1)");
    const DateTime dt1 = DateTime::parse(t1).value();
    const DateTime dt2 = DateTime::parse(t2).value();
    const std::vector<std::pair<std::string, std::string>> yerler = {
        {"@TARIH1@", util::tarihStr(dt1)}, {"@SAAT1@", util::saatStr(dt1)},
        {"@TARIH2@", util::tarihStr(dt2)}, {"@SAAT2@", util::saatStr(dt2)}};
    // A golden ticket with its date-time marks filled in. A missing one is
    // written (marks put back) beside the test for review, and the test fails.
    auto karsilastir = [&](const std::string& ad, const std::string& basilan) {
        fs::path dosya = fs::path(ZOZERE_TEST_DATA) / "vintesa" / ad;
        if (!fs::exists(dosya)) {
            std::string b = basilan;
            for (const auto& [yer, deger] : yerler)
                for (std::size_t p; (p = b.find(deger)) != std::string::npos;)
                    b.replace(p, deger.size(), yer);
            writeFile(fs::current_path() / ad, b);
            ADD_FAILURE() << "no golden ticket " << dosya << "; written to " << (fs::current_path() / ad);
            return;
        }
        std::string b = readFile(dosya);
        for (const auto& [yer, deger] : yerler)
            for (std::size_t p; (p = b.find(yer)) != std::string::npos;)
                b.replace(p, yer.size(), deger);
        EXPECT_EQ(basilan, b) << ad;
    };
    karsilastir("yol_giris.bin", giris);
    karsilastir("yol_giris_kopya.bin", girisKopya);
    karsilastir("yol_cikis.bin", cikis);
    karsilastir("yol_cikis_kopya.bin", cikisKopya);
}

TEST_F(Yol, ManualAndConstantTareWeighings)
{
    auto s = baslat();

    // A tare typed by hand, then the loaded vehicle on the scale.
    sim.set(gosterge(16000));
    ac(*s, {"F4"}, {{"ev", "panel"}, {"name", "ManuelTartiPresenter"}, {"open", "true"}});
    keys::type("35abc99");
    keys::send({"Tab"});
    keys::type("4500");
    const Mark acik = ac(*s, {"alt+o"}, {{"ev", "panel"}, {"name", "IkinciTartimPresenter"}, {"open", "true"}, {"fisNo", "41"}}, "Material:");
    s->trace().waitForAll({{{"ev", "buttons"}, {"withTicket", "true"}},
                           {{"ev", "figures"}, {"gross", "16000 kg"}, {"tare", "4500 kg"}, {"net", "11500 kg"}}},
                          acik);
    keys::send({"alt+o"});
    s->trace().waitFor({{"ev", "panel"}, {"name", "IkinciTartimPresenter"}, {"open", "false"}});
    aracIndi(*s);

    // A constant tare stored while the empty vehicle stands on the scale.
    sim.set(gosterge(6000));
    ac(*s, {"F3"}, {{"ev", "panel"}, {"name", "SabitDaraliTartiPresenter"}, {"open", "true"}});
    keys::type("06 xy 1234");
    s->trace().waitFor({{"ev", "buttons"}, {"save", "true"}});
    keys::send({"alt+a"});
    s->trace().waitFor({{"ev", "indicator"}, {"mode", "mesaj"}});
    EXPECT_EQ(sorgu("SELECT t.durum || '/' || p.ad FROM tarti_kacirma t JOIN plaka p ON p.id = t.plaka_id"),
              "2/06 XY 1234");
    keys::send({"Escape"});
    s->trace().waitFor({{"ev", "panel"}, {"name", "SabitDaraliTartiPresenter"}, {"open", "false"}});
    aracIndi(*s);

    // It comes back loaded and is weighed against the stored tare.
    sim.set(gosterge(18000));
    s->trace().waitFor({{"ev", "display"}, {"value", "  18000"}});
    ac(*s, {"F3"}, {{"ev", "panel"}, {"name", "SabitDaraliTartiPresenter"}, {"open", "true"}});
    keys::type("06 xy 1234");
    ac(*s, {"alt+s"}, {{"ev", "panel"}, {"name", "IkinciTartimPresenter"}, {"open", "true"}, {"fisNo", "42"}}, "Material:");
    tartilabilir(*s);
    keys::send({"alt+o"});
    s->trace().waitFor({{"ev", "panel"}, {"name", "IkinciTartimPresenter"}, {"open", "false"}});
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);

    EXPECT_EQ(sorgu("SELECT group_concat(fis_no || ':' || flag || ':' || net, ' ') FROM "
                    "(SELECT * FROM cift_tarti ORDER BY id)"),
              "41:3:11500 42:4:12000");
    EXPECT_EQ(sorgu("SELECT t1.tarih_saat = t2.tarih_saat FROM cift_tarti c JOIN tek_tarti t1 ON "
                    "t1.id = c.tek_tarti1_id JOIN tek_tarti t2 ON t2.id = c.tek_tarti2_id WHERE c.id = 1"),
              "1") << "the typed tare takes the second weighing's date-time";
    EXPECT_EQ(sorgu("SELECT c.tek_tarti1_id = s.tek_tarti_id FROM cift_tarti c, sabit_dara s WHERE c.id = 2"), "1");
    EXPECT_EQ(sorgu("SELECT count(*) FROM tarti_kacirma"), "0");
    EXPECT_EQ(sorgu("SELECT siradaki_fis_no FROM database_bilgi"), "43");
    EXPECT_TRUE(yazici.bytes().empty()) << "no ticket was asked for";
}

// The file held by another program (an exclusive lock of this test's own
// connection), taken as soon as nobody else has it.
std::unique_ptr<DosyaKilidi> tut(const fs::path& db)
{
    const auto son = std::chrono::steady_clock::now() + scaled(10s);
    for (;;) {
        try {
            return std::make_unique<DosyaKilidi>(db, DosyaKilidi::OzelKilit);
        } catch (const std::runtime_error&) {
            if (std::chrono::steady_clock::now() > son)
                throw;
        }
        std::this_thread::sleep_for(1ms);
    }
}

// A station that holds no waiting weighing (it started with none) finds on F2
// the truck whose first weighing another station stored since, and weighs it out.
TEST_F(Yol, F2FindsTheTruckAnotherStationWeighedIn)
{
    auto s = baslat();
    {
        // The other station, on the same file.
        Database& db = Database::getInstance();
        DatabaseOturumu o(db);
        DatabaseIslemi t(db);
        CiftTarti c(std::nullopt, 77, Plaka("34 ZZ 1"),
                    std::vector<Kod>{Kod(KodAlan(1, "Material"), "SAND"), Kod(KodAlan(2, "Customer"), "")},
                    tek(12340, "2026-03-05 09:15:00", "OPR"), std::nullopt, std::nullopt, CiftTarti::FLAG_BEKLIYOR);
        db.insert_CiftTarti(c);
        db.bekleyenEkle(c);
        t.commit();
    }
    Database::resetInstance();
    sim.set(gosterge(4560));
    ac(*s, {"F2"}, {{"ev", "panel"}, {"name", "Tarti2Presenter"}, {"open", "true"}});
    EXPECT_TRUE(s->trace().all({{"ev", "dialog"}, {"kind", "error"}}).empty());
    const Mark acik =
        ac(*s, {"alt+s"}, {{"ev", "panel"}, {"name", "IkinciTartimPresenter"}, {"open", "true"}, {"fisNo", "77"}},
           "Material:");
    s->trace().waitForAll({{{"ev", "buttons"}, {"withoutTicket", "true"}},
                           {{"ev", "figures"}, {"gross", "12340 kg"}, {"tare", "4560 kg"}, {"net", "7780 kg"}}},
                          acik);
    keys::send({"alt+o"});
    s->trace().waitFor({{"ev", "panel"}, {"name", "IkinciTartimPresenter"}, {"open", "false"}}, acik);
    EXPECT_EQ(sorgu("SELECT count(*) FROM bekleyen"), "0");
    EXPECT_EQ(sorgu("SELECT fis_no || '/' || flag || '/' || net FROM cift_tarti"), "77/2/7780");
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
}

// Another program holds the file while a second station issues a ticket number
// every 20 ms. F1 opens at once on the number the station holds and then shows
// the one read off the GUI thread; a save waits behind the please-wait dialog
// while the display goes on, and completes once the file is free, the ticket
// carrying the number the panel shows; held past the busy wait, the save says
// the file is in use and stores nothing.
TEST_F(Yol, PanelsAndSavesWhileAnotherProgramHoldsTheFile)
{
    const fs::path db = kok.path() / "data/veritabani.dat";
    // No suspicion records: only the panels use the file here.
    rawQuery(db, "UPDATE tarti_kacirma_kontrol SET aktif = 0");
    auto s = baslat();
    rawQuery(db, "UPDATE database_bilgi SET siradaki_fis_no = 600");
    SurekliYazan ikinciIstasyon(db);
    sim.set(gosterge(12340));
    s->trace().waitFor({{"ev", "display"}, {"value", "  12340"}});

    auto ozel = tut(db);
    Mark once = s->trace().mark();
    keys::send({"F1"});
    // At once, though the file stays held for longer than the busy wait.
    s->trace().waitForAll({{{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "true"}, {"fisNo", "41"}},
                           {{"ev", "focus"}, {"window", "FEXA Vintesa 1.3"}, {"control", "License Plate:"}}},
                          once, scaled(2s));
    keys::type("34abc12");
    sim.set(gosterge(12350));
    s->trace().waitFor({{"ev", "display"}, {"value", "  12350"}}, once, scaled(2s));
    EXPECT_TRUE(s->trace().all({{"ev", "ticketNumber"}}).empty()) << "read while the file is held";
    ozel.reset();
    const Event taze = s->trace().waitFor({{"ev", "ticketNumber"}, {"name", "Tarti1Presenter"}}, once);
    EXPECT_GE(std::stoi(taze.str("fisNo")), 600) << "the number read off the GUI thread";

    // A save while the file is held, freed within the busy wait.
    s->trace().waitFor({{"ev", "buttons"}, {"withTicket", "true"}}, once);
    ozel = tut(db);
    once = s->trace().mark();
    keys::send({"alt+w"});
    EXPECT_EQ(s->trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}}, once).str("text"), "Saving. Please wait...");
    sim.set(gosterge(12360));
    s->trace().waitFor({{"ev", "display"}, {"value", "  12360"}});
    ozel.reset();
    s->trace().waitFor({{"ev", "print"}, {"kind", "ticket"}, {"state", "done"}}, once);
    s->trace().waitFor({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}}, once);
    const std::string saklanan = sorgu("SELECT fis_no FROM cift_tarti");
    const auto numaralar = s->trace().all({{"ev", "ticketNumber"}, {"name", "Tarti1Presenter"}});
    ASSERT_FALSE(numaralar.empty());
    EXPECT_EQ(numaralar.back().str("fisNo"), saklanan) << "the label ends on the number stored";
    ASSERT_TRUE(yazici.waitFor([](const std::string& b) { return b.find("34 ABC 12") != std::string::npos; }));
    EXPECT_NE(yazici.bytes().find(saklanan), std::string::npos) << "the ticket carries the number shown";
    sim.set(gosterge(0));
    s->trace().waitFor({{"ev", "display"}, {"value", "      0"}});

    // Held past the busy wait: the message of a file in use, nothing stored.
    sim.set(gosterge(9000));
    ac(*s, {"F1"}, {{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "true"}});
    keys::type("06 xy 1234");
    tartilabilir(*s);
    ozel = tut(db);
    once = s->trace().mark();
    keys::send({"alt+o"});
    s->trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}}, once);
    sim.set(gosterge(9010));
    s->trace().waitFor({{"ev", "display"}, {"value", "   9010"}});
    EXPECT_EQ(s->trace().waitFor({{"ev", "dialog"}, {"kind", "error"}}, once, 20s).str("text"),
              "The database is being used by another program. Please try again later.");
    ozel.reset();
    s->waitForFocus("Error");
    keys::send({"Return"});
    s->trace().waitFor({{"ev", "answer"}, {"value", "ok"}});
    EXPECT_EQ(sorgu("SELECT count(*) FROM cift_tarti"), "1");
    EXPECT_EQ(sorgu("SELECT count(*) FROM bekleyen"), "1");
    EXPECT_EQ(sorgu("SELECT count(*) FROM plaka WHERE ad = '06 XY 1234'"), "0");
    keys::send({"ctrl+q"});
    EXPECT_EQ(s->waitExit(), 0);
}

}  // namespace
}  // namespace zozere::test
