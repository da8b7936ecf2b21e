/*
 * Writes a test installation into a directory and reads its data files back. kurulumYap points the
 * installation root there, clears the singletons, fills the database in one transaction, then
 * saves the options file and the ticket format. It clears the singletons again so the code under
 * test opens what was written. dosyalariOku returns the bytes of the three files, so tests can
 * compare them before and after.
 */
#include "kurulum.h"

#include <stdexcept>

#include "model/database.h"
#include "model/fisbaslik.h"
#include "model/fisformat.h"
#include "model/indikator_leon.h"
#include "model/secenekler.h"
#include "model/translation.h"
#include "model/zozereapp.h"
#include "testenv.h"

namespace zozere::test::quenbar {

namespace fs = std::filesystem;

void singletonlariSifirla()
{
    Database::resetInstance();
    ZozereConfig::resetInstance();
    FisFormat::setInstance(nullptr);
    IndikatorSecenekleri::setInstance(nullptr);
    YaziciSecenekleri::setInstance(nullptr);
    FisBaslik::setInstance(nullptr);
    // The division is cleared as well, since kurulumYap sets it process-wide.
    util::setTaksimat(std::nullopt);
}

namespace {

std::optional<KodAlan> alanBul(const std::vector<KodAlan>& alanlar, const std::string& ad)
{
    for (const KodAlan& a : alanlar)
        if (a.str() == ad)
            return a;
    // An unknown field name throws instead of returning an empty optional, so a misspelt name in
    // test data stops the setup.
    throw std::runtime_error("no code field " + ad);
}

TekTarti tek(const TekTartiVerisi& v)
{
    std::optional<DateTime> t;
    // An empty date string stores the weight with no date.
    if (!v.tarih.empty())
        t = DateTime::parse(v.tarih);
    return TekTarti(Agirlik(v.kg), t, v.kayitNo, KOperator(v.kim), v.flag);
}

}  // namespace

void kurulumYap(const fs::path& root, const KurulumVerisi& veri)
{
    useInstallationRoot(root);
    // Clearing first keeps singletons from an earlier installation from being used for this root.
    singletonlariSifirla();
    fs::create_directories(root / "data");
    const Agirlik taksimat = Agirlik::fromString(veri.taksimat);
    // The division is set before the database is filled, and the same value goes into the
    // DatabaseBilgi row.
    util::setTaksimat(taksimat);

    Database& db = Database::getInstance();
    db.create();
    db.connect();
    db.startTransaction();
    db.insert_DatabaseBilgi(DatabaseBilgi(std::string("admin-digest"), DateTime::parse("2024-01-01 10:00:00"), 1,
                                          ZozereApp::VERSION, taksimat));
    for (const std::string& a : veri.kodAlanlar)
        db.insert_KodAlan(KodAlan(std::nullopt, a));
    db.insert_FisBaslik(FisBaslik({Satir("ACME WEIGHBRIDGE"), Satir("")}));
    db.insert_TartiKacirmaKontrol(TartiKacirmaKontrol());
    // The fields are read back after insertion, so every Kod below refers to a stored field, not
    // to the ones built with nullopt.
    const std::vector<KodAlan> alanlar = db.getAll_KodAlan();
    for (const std::string& o : veri.operatorler)
        db.insert_KOperator(KOperator(o, std::string("digest-") + o, false, false));
    for (const std::string& p : veri.plakalar)
        db.insert_Plaka(Plaka(p));
    for (const auto& [alan, deger] : veri.kodlar)
        db.insert_Kod(Kod(alanBul(alanlar, alan), deger));
    int fisNo = 0;
    for (const TartiVerisi& t : veri.tartilar) {
        std::vector<Kod> kodlar;
        for (const auto& [alan, deger] : t.kodlar)
            kodlar.emplace_back(alanBul(alanlar, alan), deger);
        // The counter goes up for every weighing, waiting ones included, so default ticket numbers
        // equal position + 1.
        ++fisNo;
        std::optional<TekTarti> ikinci;
        if (t.ikinci)
            ikinci = tek(*t.ikinci);
        std::optional<Agirlik> net;
        if (t.ikinci)
            net = Agirlik(t.birinci.kg > t.ikinci->kg ? t.birinci.kg - t.ikinci->kg : t.ikinci->kg - t.birinci.kg);
        CiftTarti c(std::nullopt, t.fisNo ? t.fisNo : fisNo, Plaka(t.plaka), kodlar, tek(t.birinci), ikinci, net,
                    t.ikinci ? t.flag : CiftTarti::FLAG_BEKLIYOR);
        db.insert_CiftTarti(c);
        if (!t.ikinci)
            db.bekleyenEkle(c);
    }
    db.commitTransaction();
    // The database is committed and closed before the options file is written.
    db.close();

    ZozereConfig cfg(ZozereConfig::PATH());
    cfg.set("genel", "dil", veri.dil);
    IndikatorSecenekleri({std::make_shared<LeonIndikator>()}).cfgYeKaydet(cfg);
    YaziciSecenekleri yazici;
    if (!veri.yaziciPortu.empty())
        yazici.setEpsonPort(veri.yaziciPortu);
    yazici.cfgYeKaydet(cfg);
    cfg.kaydet();
    FisFormat().dosyayaKaydet();
    // Cleared again so the next reader builds its singletons from the files just written.
    singletonlariSifirla();
}

DosyaIcerikleri dosyalariOku(const fs::path& root)
{
    // The paths are relative to `root`, so files the installation writes elsewhere are not
    // compared.
    return {readFile(root / "data/veritabani.dat"), readFile(root / "data/secenekler.ini"),
            readFile(root / "data/fis.dat")};
}

}  // namespace zozere::test::quenbar
