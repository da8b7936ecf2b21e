// The constant-tare store of an import's save: stored single weighings found
// by all five columns through the hash read before the write transaction, and
// kept up to date with what another program stores or deletes in between.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "database_fixture.h"

namespace zozere::test {
namespace {

class TopluYazim : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db.connect();
        db.insert_KOperator(op("ALI"));
        db.insert_KOperator(op("VELI"));
        // Single weighings of 4,000 kg around one second, each but the first
        // two differing from the first in one column.
        rawQuery(db.path(),
                 "INSERT INTO tek_tarti (id, agirlik, tarih_saat, kayit_no, k_operator_id, flag) VALUES "
                 "(10, 4000, '2024-01-02 07:00:00', NULL, 1, 1), "
                 "(11, 4000, '2024-01-02 07:00:00.500000', NULL, 1, 1), "
                 "(12, 4000, '2024-01-02 07:00:00', 7, 1, 1), "
                 "(13, 4000, NULL, NULL, 1, 2), "
                 "(14, 4000, '2024-01-02 07:00:00', NULL, 2, 1), "
                 "(15, 4000, '2024-01-02 07:00:00', NULL, 1, 2), "
                 "(16, 4000, '2024-01-02 07:00:01', NULL, NULL, 1)");
        // One plate with a constant tare already.
        rawQuery(db.path(), "INSERT INTO plaka (ad) VALUES ('06 A 1'); "
                            "INSERT INTO sabit_dara (plaka_id, tek_tarti_id) VALUES (1, 16)");
    }
    std::string tartisi(const std::string& plaka)
    {
        return raw("SELECT s.tek_tarti_id FROM sabit_dara s JOIN plaka p ON p.id = s.plaka_id WHERE p.ad = '" +
                   plaka + "'");
    }
};

TekTarti dara(long long kg, std::optional<std::string> tarih, const std::string& kim = "ALI",
              std::optional<std::int64_t> kayitNo = std::nullopt, int flag = TekTarti::FLAG_NORMAL)
{
    return TekTarti(Agirlik(kg), tarih ? DateTime::parse(*tarih) : std::nullopt, kayitNo, op(kim), flag);
}

// Each constant tare's weighing: a stored row equal in all five columns (the
// date-time on its first 19 characters, the lowest id of equal rows), one
// stored earlier in the same save, or a new row; whatever another program did
// to the table between the reading and the write.
TEST_F(TopluYazim, EachTareTakesTheStoredWeighingEqualInAllFiveColumns)
{
    const std::string T = "2024-01-02 07:00:00";
    const std::vector<std::pair<std::string, TekTarti>> daralar = {
        {"06 A 1", dara(4000, T)},
        {"06 A 2", dara(4000, T, "ALI", 7)},
        {"06 A 3", dara(4000, std::nullopt, "ALI", std::nullopt, TekTarti::FLAG_MANUEL)},
        {"06 A 4", dara(4000, T, "VELI")},
        {"06 A 5", dara(4000, T, "ALI", std::nullopt, TekTarti::FLAG_MANUEL)},
        {"06 A 6", dara(4001, T)},
        {"06 A 7", dara(4001, T)},
        {"06 A 8", dara(4000, "2024-01-02 07:00:01")},
        {"06 A 9", dara(4000, T, "YENI")},
        {"06 A 10", dara(4002, T)},
    };
    struct Durum {
        const char* ad;
        bool dizinli;          // the hash read before the transaction
        const char* arada;     // what another program does meanwhile
        const char* ilkTarti;  // the weighing of 06 A 1's tare
        bool onuncuBulunur;    // 06 A 10's tare finds the row stored meanwhile
    };
    const Durum durumlar[] = {
        {"read in the save", false, "", "10", false},
        {"read before, nothing meanwhile", true, "", "10", false},
        {"an equal weighing stored meanwhile", true,
         "INSERT INTO tek_tarti (id, agirlik, tarih_saat, kayit_no, k_operator_id, flag) "
         "VALUES (100, 4002, '2024-01-02 07:00:00', NULL, 1, 1)",
         "10", true},
        {"the first equal row deleted and one stored meanwhile", true,
         "DELETE FROM tek_tarti WHERE id = 10; INSERT INTO tek_tarti (id, agirlik, tarih_saat, kayit_no, "
         "k_operator_id, flag) VALUES (100, 4002, '2024-01-02 07:00:00', NULL, 1, 1)",
         "11", true},
    };
    // Each case on the file as SetUp left it.
    db.close();
    const std::filesystem::path kopya = db.path().string() + ".once";
    std::filesystem::copy_file(db.path(), kopya);
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        std::filesystem::copy_file(kopya, db.path(), std::filesystem::copy_options::overwrite_existing);
        db.connect();
        std::vector<SabitDara> sd;
        for (const auto& [plaka, t] : daralar)
            sd.emplace_back(Plaka(plaka), t);
        Database::TekTartiDizini dizin;
        if (d.dizinli)
            db.tekTartiDiziniOku(dizin, sd);
        if (*d.arada)
            rawQuery(db.path(), d.arada);
        const long long enBuyuk = std::stoll(raw("SELECT max(id) FROM tek_tarti"));
        std::vector<SabitDara> yerineKonan;
        {
            DatabaseIslemi t(db, Database::Erisim::TopluYazma);
            yerineKonan = db.sabitDaralariYaz(sd, true, {}, d.dizinli ? &dizin : nullptr);
            t.commit();
        }

        EXPECT_EQ(tartisi("06 A 1"), d.ilkTarti);
        EXPECT_EQ(tartisi("06 A 2"), "12");
        EXPECT_EQ(tartisi("06 A 3"), "13");
        EXPECT_EQ(tartisi("06 A 4"), "14");
        EXPECT_EQ(tartisi("06 A 5"), "15");
        EXPECT_EQ(tartisi("06 A 10") == "100", d.onuncuBulunur);
        // New rows: one shared by the two equal tares, one each for the others.
        const std::vector<std::string> yeniler = {"06 A 6", "06 A 8", "06 A 9"};
        std::set<long long> idler;
        for (const std::string& p : yeniler)
            idler.insert(std::stoll(tartisi(p)));
        EXPECT_EQ(idler.size(), yeniler.size());
        EXPECT_GT(*idler.begin(), enBuyuk);
        EXPECT_EQ(tartisi("06 A 7"), tartisi("06 A 6"));
        EXPECT_EQ(raw("SELECT COUNT(*) FROM tek_tarti WHERE id > " + std::to_string(enBuyuk)),
                  d.onuncuBulunur ? "3" : "4");
        EXPECT_EQ(raw("SELECT COUNT(*) FROM koperator WHERE ad = 'YENI'"), "1");
        ASSERT_EQ(yerineKonan.size(), 1u);
        EXPECT_EQ(yerineKonan[0].plaka(), Plaka("06 A 1"));

        db.close();
    }
    std::filesystem::remove(kopya);
}

// A Cancel between two tares leaves nothing of the save; the hash held for it,
// which had taken the rows written before the Cancel, still serves the next
// try, which stores every weighing once.
TEST_F(TopluYazim, ACancelledStoreLeavesNothingAndItsHashServesTheNextTry)
{
    struct Iptal {};
    std::vector<SabitDara> sd;
    for (int i = 0; i < 50; ++i)
        sd.emplace_back(Plaka("34 B " + std::to_string(i)), dara(5000 + i % 10, "2024-01-02 07:00:00"));
    Database::TekTartiDizini dizin;
    db.tekTartiDiziniOku(dizin, sd);
    const std::string once = raw("SELECT COUNT(*) || '/' || max(id) FROM tek_tarti");
    {
        DatabaseIslemi t(db, Database::Erisim::TopluYazma);
        EXPECT_THROW(db.sabitDaralariYaz(sd, false,
                                         [](std::size_t n) {
                                             if (n == 25)
                                                 throw Iptal{};
                                         },
                                         &dizin),
                     Iptal);
    }
    EXPECT_EQ(raw("SELECT COUNT(*) || '/' || max(id) FROM tek_tarti"), once);
    EXPECT_EQ(raw("SELECT COUNT(*) FROM sabit_dara"), "1");
    {
        DatabaseIslemi t(db, Database::Erisim::TopluYazma);
        db.sabitDaralariYaz(sd, false, {}, &dizin);
        t.commit();
    }
    EXPECT_EQ(raw("SELECT COUNT(*) FROM sabit_dara"), "51");
    // Ten distinct weighings, each stored once.
    EXPECT_EQ(raw("SELECT COUNT(*) FROM tek_tarti WHERE agirlik BETWEEN 5000 AND 5009"), "10");
    EXPECT_EQ(raw("SELECT COUNT(DISTINCT tek_tarti_id) FROM sabit_dara WHERE plaka_id > 1"), "10");
}

}  // namespace
}  // namespace zozere::test
