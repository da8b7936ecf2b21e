/*
 * Tests the installation check in `util`, which decides whether the folder in `ZOZERE_DIR` holds a
 * usable database, options file and ticket format of this version, and also tests the weighing
 * checks tied to the installation's division (`TAKSIMAT`) and the marking of waiting records when
 * constant tares are deleted. `KurulumTest` builds a full version 1.0.11 installation, and each
 * case breaks one part of it. Singletons are reset before every check so it reads the files afresh
 * instead of reusing objects left from writing them. A file access hook (`setErisimSinamasi`)
 * makes one chosen file count as unreadable.
 */
#include "kurulum.h"

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include "database.h"
#include "database_fixture.h"
#include "fisformat.h"
#include "indikator_leon.h"
#include "secenekler.h"
#include "testenv.h"
#include "zozereapp.h"
#include "zozereexception.h"

namespace zozere {
namespace {

namespace fs = std::filesystem;

// A complete installation of the current version in a folder of its own.
class KurulumTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* s = std::getenv("ZOZERE_DIR");
        saved = s ? s : "";
        test::useInstallationRoot(root.path());
        kurulumYap();
    }

    void TearDown() override
    {
        temizle();
        test::useInstallationRoot(saved);
    }

    // The final reset drops the database, options and ticket format objects made while writing, so
    // a later check has to load them from disk.
    static void kurulumYap()
    {
        sifirla();
        veritabaniYaz("1.0.11");
        secenekYaz([](ZozereConfig&) {});
        FisFormat().dosyayaKaydet();
        sifirla();
    }

    static void temizle()
    {
        // An empty hook ends any refusal that `sinamaReddet` set up.
        util::setErisimSinamasi({});
        sifirla();
        // The check can install indicator and printer options; clearing them keeps one case's
        // options out of the next.
        IndikatorSecenekleri::setInstance(nullptr);
        YaziciSecenekleri::setInstance(nullptr);
    }

    static void sifirla()
    {
        Database::resetInstance();
        ZozereConfig::resetInstance();
        FisFormat::setInstance(nullptr);
    }

    // Writes one information row carrying the given version, which the check compares with the
    // program's: "1.0.10" fails and "1.1.0" passes, so only an older database is rejected.
    static void veritabaniYaz(const std::string& surum)
    {
        Database& db = Database::getInstance();
        db.create();
        db.connect();
        db.startTransaction();
        db.insert_DatabaseBilgi(DatabaseBilgi(std::string("x"), DateTime::now(), 1, Version(surum)));
        db.commitTransaction();
        db.close();
    }

    // The options file of a new installation, changed by `degistir` before it is saved.
    static void secenekYaz(const std::function<void(ZozereConfig&)>& degistir)
    {
        // Starts from Turkish, one Leon indicator and default printer options; `degistir` runs
        // after `kaydet` and the file is then rewritten from `cfg`, so its edits are what end up
        // on disk.
        ZozereConfig cfg(ZozereConfig::PATH());
        cfg.set("genel", "dil", "tr");
        IndikatorSecenekleri ind({std::make_shared<LeonIndikator>()});
        ind.cfgYeKaydet(cfg);
        YaziciSecenekleri().cfgYeKaydet(cfg);
        cfg.kaydet();
        degistir(cfg);
        test::writeFile(cfg.path(), cfg.serialize());
    }

    static void sinamaReddet(const fs::path& dosya)
    {
        // Every path except `dosya` passes the access test.
        util::setErisimSinamasi([dosya](const fs::path& p) { return p != dosya; });
    }

    test::TempDir root;
    std::string saved;
};

TEST_F(KurulumTest, PassesOnlyWhenEveryFileIsPresentReadableAndCurrent)
{
    struct Durum {
        const char* ad;
        std::function<void()> boz;
        bool beklenen;
    };
    const Durum durumlar[] = {
        {"complete", [] {}, true},
        {"no database", [] { fs::remove(Database::PATH()); }, false},
        {"database unreadable", [] { sinamaReddet(Database::PATH()); }, false},
        {"database older", [] { veritabaniYaz("1.0.10"); }, false},
        {"database newer", [] { veritabaniYaz("1.1.0"); }, true},
        {"database broken", [] { test::writeFile(Database::PATH(), "not a database"); }, false},
        {"no options file", [] { fs::remove(ZozereConfig::PATH()); }, false},
        {"options unreadable", [] { sinamaReddet(ZozereConfig::PATH()); }, false},
        {"options older", [] { secenekYaz([](ZozereConfig& c) { c.set("genel", "surum", "1.0.9"); }); }, false},
        {"options without language",
         [] { secenekYaz([](ZozereConfig& c) { c.removeSection("genel"); c.set("genel", "surum", "1.0.11"); }); },
         false},
        {"options with unknown language", [] { secenekYaz([](ZozereConfig& c) { c.set("genel", "dil", "xx"); }); },
         false},
        {"options without indicator section", [] { secenekYaz([](ZozereConfig& c) { c.removeSection("indikator"); }); },
         false},
        {"options with bad printer",
         [] { secenekYaz([](ZozereConfig& c) { c.set("yazici", "epson_port", "COM99"); }); }, false},
        {"options broken", [] { test::writeFile(ZozereConfig::PATH(), "no section here\n"); }, false},
        {"no ticket format", [] { fs::remove(FisFormat::PATH()); }, false},
        {"ticket format unreadable", [] { sinamaReddet(FisFormat::PATH()); }, false},
        {"ticket format broken", [] { test::writeFile(FisFormat::PATH(), "\x80\x02garbage"); }, false},
        {"ticket format older",
         [] {
             FisFormat f;
             f.version = Version("1.0.9");
             f.checksum = FisFormat::dosyaChecksumGetir(f);
             test::writeFile(FisFormat::PATH(), f.nesneAkisi());
         },
         false},
    };
    // Each case gets a fresh installation, breaks it, resets the singletons so the check reads
    // from disk, and is cleaned up before the next.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        kurulumYap();
        d.boz();
        sifirla();
        EXPECT_EQ(util::mevcutKurulumKontrol(), d.beklenen);
        temizle();
    }
}

// Another station holding the database: its write transaction leaves the file
// readable; an exclusive lock past the busy wait is busy, not an invalid installation.
TEST_F(KurulumTest, ADatabaseHeldByAnotherProgramIsBusyNotInvalid)
{
    using util::KurulumDurumu;
    {
        test::DosyaKilidi yazan(Database::PATH(), test::DosyaKilidi::YazmaIslemi);
        // A write transaction held elsewhere still leaves the installation valid.
        EXPECT_EQ(util::kurulumDurumu(true), KurulumDurumu::Gecerli);
    }
    temizle();
    {
        test::DosyaKilidi ozel(Database::PATH(), test::DosyaKilidi::OzelKilit);
        // An exclusive lock gives Mesgul, and the plain yes/no check treats busy as not passing.
        EXPECT_EQ(util::kurulumDurumu(true), KurulumDurumu::Mesgul);
        EXPECT_FALSE(util::mevcutKurulumKontrol());
    }
    temizle();
    // Once the lock is gone the installation is valid again; without the database it is invalid.
    EXPECT_EQ(util::kurulumDurumu(), KurulumDurumu::Gecerli);
    fs::remove(Database::PATH());
    temizle();
    EXPECT_EQ(util::kurulumDurumu(), KurulumDurumu::Gecersiz);
}

TEST_F(KurulumTest, LeavesTheTicketFormatAndOnRequestTheOptionsInstalled)
{
    // The options file now turns continuous search off, which shows whether the check loaded it.
    secenekYaz([](ZozereConfig& c) { c.set("indikator", "surekli_ara", "0"); });
    sifirla();
    ASSERT_TRUE(util::mevcutKurulumKontrol());
    // Without the argument the check leaves the default indicator options in place, yet it does
    // set the ticket format instance.
    EXPECT_TRUE(IndikatorSecenekleri::getInstance()->surekliAra());  // not installed
    EXPECT_NE(FisFormat::getInstance(), nullptr);

    sifirla();
    // With `true` the options from the file are installed: continuous search is off and the single
    // Leon indicator is present.
    ASSERT_TRUE(util::mevcutKurulumKontrol(true));
    auto ind = IndikatorSecenekleri::getInstance();
    EXPECT_FALSE(ind->surekliAra());
    ASSERT_EQ(ind->indikatorler.size(), 1u);
    EXPECT_EQ(ind->indikatorler[0]->marka(), "Leon");
}

TEST_F(KurulumTest, OptionsCheckGivesNoneForAnInvalidFile)
{
    ZozereConfig yok(root / "yok.ini");
    // A missing options file gives an empty result.
    EXPECT_FALSE(util::cfgKontrol(yok, true));
    ZozereConfig iyi(ZozereConfig::PATH());
    auto s = util::cfgKontrol(iyi);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->first->indikatorler.size(), 1u);
    // The result pairs the indicator options with the printer options.
    EXPECT_EQ(YaziciSecenekleri::yaziciTuru(*s->second->fisYazicisi()), "epson");
}

// ---- weighing checks --------------------------------------------------------------------

class TartiKontrolTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Saves the installation's division and sets it to 1 kg with no decimals for every case.
        eski = util::TAKSIMAT();
        util::setTaksimat(Agirlik::withoutDivision(1, "kg", 0));
    }
    void TearDown() override { util::setTaksimat(eski); }

    std::optional<Agirlik> eski;
};

struct TaksimatDurumu {
    const char* ad;
    std::optional<Agirlik> agirlik;
    bool kabul;
};

const std::vector<TaksimatDurumu>& taksimatDurumlari()
{
    // The third argument is the number of decimals, so "0.5 kg" is 5 with one decimal; against 1
    // kg, only the same unit with no decimals passes: 10 kg and 1 kg pass, while 0.5 kg, 20.0 kg
    // and 1 t fail.
    static const std::vector<TaksimatDurumu> d = {
        {"0.5 kg", Agirlik::withoutDivision(5, "kg", 1), false},
        {"10 kg", Agirlik::withoutDivision(10, "kg", 0), true},
        {"1 kg", Agirlik::withoutDivision(1, "kg", 0), true},
        {"20.0 kg", Agirlik::withoutDivision(200, "kg", 1), false},
        {"1 t", Agirlik::withoutDivision(1, "t", 0), false},
    };
    return d;
}

TEST_F(TartiKontrolTest, IndicatorDivisionMustMatchTheInstallations)
{
    for (const auto& d : taksimatDurumlari()) {
        SCOPED_TRACE(d.ad);
        LeonIndikator ind;
        ind.setTaksimat(d.agirlik);
        if (d.kabul) {
            EXPECT_NO_THROW(util::indikatorKayitKontrol(ind));
        } else {
            try {
                util::indikatorKayitKontrol(ind);
                ADD_FAILURE() << "accepted";
            } catch (const ZozereException& e) {
                EXPECT_STREQ(e.what(), "Indicator is not compatible with your database.");
            }
        }
    }
    // An indicator with no division set is accepted.
    LeonIndikator bolumsuz;
    EXPECT_NO_THROW(util::indikatorKayitKontrol(bolumsuz));
}

TEST_F(TartiKontrolTest, StoredWeightMustMatchTheInstallationsDivision)
{
    std::vector<TaksimatDurumu> durumlar = taksimatDurumlari();
    // A record without a weight fails, while 12340 kg, in kg with no decimals, passes.
    durumlar.push_back({"no weight", std::nullopt, false});
    durumlar.push_back({"12340 kg", Agirlik::withoutDivision(12340, "kg", 0), true});
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        IndikatorKayit kayit;
        kayit.agirlik = d.agirlik;
        if (d.kabul)
            EXPECT_NO_THROW(util::tartiKayitKontrol(kayit));
        else
            EXPECT_THROW(util::tartiKayitKontrol(kayit), ZozereException);
    }
}

TEST_F(KurulumTest, DeletedConstantTareMarksOnlyTheFirstWaitingRecord)
{
    Database& db = Database::getInstance();
    KOperator op(std::string("AHMET"));
    auto kayit = [&](int saniye, const char* plaka, int durum) {
        return TartiKacirma(op, DateTime{2026, 3, 5, 10, 0, saniye}, durum, Plaka(plaka),
                            Agirlik::withoutDivision(1000, "kg", 0));
    };
    const int BEKLIYOR = TartiKacirma::DURUM_SABIT_DARA_KAYDEDILMIS_AMA_HALA_TARTI_KAYDEDILMEMIS;
    const int SILINMIS = TartiKacirma::DURUM_SABIT_DARA_KAYDEDILMIS_AMA_SILINMIS;
    const int YOK = TartiKacirma::DURUM_TARTI_KAYDEDILMEMIS;
    db.connect();
    db.startTransaction();
    db.insert_KOperator(op);
    db.insert_TartiKacirma(kayit(1, "06 ABC 123", YOK));
    db.insert_TartiKacirma(kayit(2, "06 ABC 123", BEKLIYOR));
    db.insert_TartiKacirma(kayit(3, "06 ABC 123", BEKLIYOR));
    db.insert_TartiKacirma(kayit(4, "34 XY 99", BEKLIYOR));
    db.commitTransaction();
    db.close();

    db.connect();
    db.startTransaction();
    // Deletes the tares of "06 ABC 123" and of "35 Z 1", which has no records and so changes
    // nothing.
    util::tartiKacirmaSabitDaraSil(db, {SabitDara(Plaka("06 ABC 123")), SabitDara(Plaka("35 Z 1"))});
    db.commitTransaction();
    auto sonra = db.getAll_TartiKacirma();
    db.close();

    std::map<int, int> durumlar;
    for (const auto& t : sonra)
        durumlar[t.tarih()->second] = t.durum();
    // Only the earliest waiting record of the deleted plate, second 2, is marked deleted; second
    // 3, the other plate's record and the record that was never waiting keep their state.
    EXPECT_EQ(durumlar, (std::map<int, int>{{1, YOK}, {2, SILINMIS}, {3, BEKLIYOR}, {4, BEKLIYOR}}));
}

}  // namespace
}  // namespace zozere
