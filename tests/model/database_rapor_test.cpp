// Waiting list, report queries, lazily loaded lists, newest weighing per plate
// and the maintenance deletions.
#include <dirent.h>

#include "database_fixture.h"
#include "database_ic.h"

namespace zozere::test {
namespace {

int acikDosyaSayisi()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (readdir(d))
            ++n;
        closedir(d);
    }
    return n;
}

class Reports : public DatabaseTest {
protected:
    std::vector<std::int64_t> ids(const RaporVerisi& r)
    {
        std::vector<std::int64_t> out;
        for (std::size_t i = 0; i < r.ciftTartilar->size(); ++i)
            out.push_back(*r.ciftTartilar->at(i).id());
        return out;
    }
    RaporVerisi rapor(const RaporFiltresi& f = {})
    {
        RaporVerisi r = db.raporVer(f);
        EXPECT_EQ(r.say, static_cast<long long>(r.ciftTartilar->size()));
        return r;
    }
    // Copies the first stored weighing n - 1 times, in one go.
    void cogalt(int n)
    {
        rawQuery(db.path(),
                 "BEGIN; WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " +
                     std::to_string(n - 1) +
                     ") INSERT INTO cift_tarti (fis_no, plaka_id, tek_tarti1_id, tek_tarti2_id, net, flag) "
                     "SELECT 100 + i, plaka_id, tek_tarti1_id, tek_tarti2_id, net, flag FROM s, cift_tarti "
                     "WHERE cift_tarti.id = 1; "
                     "INSERT INTO cift_tarti_kod SELECT c.id, k.kod_id FROM cift_tarti c, cift_tarti_kod k "
                     "WHERE c.id > 1 AND k.cift_tarti_id = 1; COMMIT");
    }
};

TEST_F(Reports, WithoutFiltersEveryEndedWeighingInIdOrder)
{
    CiftTarti a = bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    CiftTarti w = birinciTarti("06 A 1234", 9000, "2024-01-02 09:10:00");
    CiftTarti b = bitmis("35 B 1", 8000, 3000, "2024-01-02 09:20:00");
    CiftTarti x = bitmis("35 B 1", 8000, 3000, "2024-01-02 09:30:00");
    CiftTarti m = bitmis("35 B 1", 7000, 3000, "2024-01-02 09:40:00");
    rawQuery(db.path(), "UPDATE cift_tarti SET flag = 0 WHERE id = " + std::to_string(*x.id()) +
                            "; UPDATE cift_tarti SET flag = 4 WHERE id = " + std::to_string(*m.id()));
    RaporVerisi r = rapor();
    EXPECT_EQ(r.say, 3);
    EXPECT_EQ(r.net.str(), "16500 kg");
    EXPECT_EQ(ids(r), (std::vector<std::int64_t>{*a.id(), *b.id(), *m.id()}));
    CiftTarti first = r.ciftTartilar->at(0);
    EXPECT_EQ(first.plaka(), Plaka("34 ABC 12"));
    EXPECT_EQ(first.kodlar(), kodlar("ACME", "ANKARA"));
    EXPECT_EQ(first.tekTarti2()->kOperator()->ad(), "ALI");
    EXPECT_FALSE(first.tekTarti2()->kOperator()->sifre());
    EXPECT_EQ(first.net(), Agirlik::fromString("7500 kg"));
    EXPECT_EQ(r.ciftTartilar->at(2).flag(), CiftTarti::FLAG_SABIT_DARALI);
    EXPECT_THROW(r.ciftTartilar->at(3), std::out_of_range);
    (void)w;
}

TEST_F(Reports, FiltersAllHold)
{
    CiftTarti a = bitmis("34 ABC 12", 12000, 4500, "2024-01-02 08:29:59", "VELI", "ACME", "ANKARA");
    CiftTarti b = bitmis("34 ABC 12", 12000, 4000, "2024-01-02 08:30:00", "ALI", "ACME", "IZMIR");
    CiftTarti c = bitmis("06 A 1234", 11000, 4000, "2024-01-03 08:30:00", "VELI", "BETA", "IZMIR");
    CiftTarti d = bitmis("06 A 1234", 10000, 4000, "2024-01-03 08:30:01", "ALI", "BETA", "ANKARA");
    auto id = [](const CiftTarti& x) { return *x.id(); };
    using V = std::vector<std::int64_t>;
    struct Case {
        const char* name;
        RaporFiltresi f;
        V want;
    };
    auto gun = [](const char* s) { return DateTime::parse(s); };
    const std::vector<Case> cases = {
        {"plate", {Plaka("06a1234")}, {id(c), id(d)}},
        {"unknown plate", {Plaka("99 X 1")}, {}},
        {"one code", {std::nullopt, kodlar("ACME", "IZMIR")}, {id(b)}},
        {"firm only", {std::nullopt, std::vector<Kod>{Kod(KodAlan(1, "Firma"), "beta")}}, {id(c), id(d)}},
        {"two codes of one field",
         {std::nullopt, std::vector<Kod>{Kod(KodAlan(1, "Firma"), "ACME"), Kod(KodAlan(1, "Firma"), "BETA")}},
         {}},
        {"empty code list", {std::nullopt, std::vector<Kod>{}}, {id(a), id(b), id(c), id(d)}},
        {"second operator", {std::nullopt, std::nullopt, KOperator("veli")}, {id(a), id(c)}},
        {"from 08:30:00", {std::nullopt, std::nullopt, std::nullopt, gun("2024-01-02 08:30:00")}, {id(b), id(c), id(d)}},
        {"until 08:30:00",
         {std::nullopt, std::nullopt, std::nullopt, std::nullopt, gun("2024-01-03 08:30:00")},
         {id(a), id(b), id(c)}},
        {"exactly one second",
         {std::nullopt, std::nullopt, std::nullopt, gun("2024-01-02 08:30:00"), gun("2024-01-02 08:30:00")},
         {id(b)}},
        {"everything",
         {Plaka("06 A 1234"), std::vector<Kod>{Kod(KodAlan(2, "Yer"), "IZMIR")}, KOperator("VELI"),
          gun("2024-01-03 00:00:00"), gun("2024-01-03 23:59:59")},
         {id(c)}},
    };
    for (const auto& k : cases) {
        RaporVerisi r = rapor(k.f);
        EXPECT_EQ(ids(r), k.want) << k.name;
    }
    RaporVerisi none = rapor({Plaka("99 X 1")});
    EXPECT_EQ(none.say, 0);
    EXPECT_EQ(none.net, Agirlik::fromString("0 kg"));
}

TEST_F(Reports, UpperDateBoundIncludesLongerStoredTextsOfThatSecond)
{
    CiftTarti a = bitmis("34 ABC 12", 12000, 4500, "2024-01-02 08:30:00");
    rawQuery(db.path(), "UPDATE tek_tarti SET tarih_saat = '2024-01-02 08:30:00.750000' WHERE agirlik = 4500");
    RaporFiltresi f;
    f.bitisTarihi = DateTime::parse("2024-01-02 08:30:00");
    EXPECT_EQ(rapor(f).say, 1);
    f.bitisTarihi = DateTime::parse("2024-01-02 08:29:59");
    EXPECT_EQ(rapor(f).say, 0);
    (void)a;
}

TEST_F(Reports, DateRangeQueriesUseTheDateIndex)
{
    db.connect();
    RaporFiltresi f;
    f.baslangicTarihi = DateTime::parse("2024-01-01 00:00:00");
    f.bitisTarihi = DateTime::parse("2024-01-31 23:59:59");
    for (bool plaka : {false, true}) {
        if (plaka)
            f.plaka = Plaka("34 ABC 12");
        auto plan = rawQuery(db.path(), "EXPLAIN QUERY PLAN " + raporSorgusuSql(f));
        std::string all;
        for (auto& r : plan)
            all += r.back() + "\n";
        EXPECT_NE(all.find("INDEX"), std::string::npos) << all;
        EXPECT_EQ(all.find("SCAN ct\n"), std::string::npos) << all;
        EXPECT_EQ(all.find("SCAN t2\n"), std::string::npos) << all;
    }
}

TEST_F(Reports, LazyListLoadsWindowsOfFiftyAroundTheIndex)
{
    bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    cogalt(300);
    RaporVerisi r = rapor();
    ASSERT_EQ(r.say, 300);
    auto* cache = dynamic_cast<CiftTartiCache*>(r.ciftTartilar.get());
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->at(120).fisNo(), 100 + 120);
    EXPECT_EQ(cache->pencereBasi(), 70u);
    EXPECT_EQ(cache->pencereSonu(), 170u);
    EXPECT_EQ(cache->yuklenenSayisi(), 100u);
    cache->at(160);
    EXPECT_EQ(cache->yuklenenSayisi(), 100u);
    cache->at(200);
    EXPECT_EQ(cache->pencereBasi(), 150u);
    EXPECT_EQ(cache->pencereSonu(), 250u);
    EXPECT_EQ(cache->yuklenenSayisi(), 180u);
    // A sequential pass loads every record once.
    CiftTartiCache seq(db.path(), cache->idList());
    for (std::size_t i = 0; i < seq.size(); ++i)
        EXPECT_EQ(*seq.at(i).id(), cache->idList()[i]);
    EXPECT_EQ(seq.yuklenenSayisi(), 300u);
    CiftTartiCache small(db.path(), std::vector<std::int64_t>(cache->idList().begin(), cache->idList().begin() + 30));
    small.at(10);
    EXPECT_EQ(small.pencereBasi(), 0u);
    EXPECT_EQ(small.pencereSonu(), 30u);
}

TEST_F(Reports, LazyListsOpenTheirConnectionOnFirstRead)
{
    bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    int before = acikDosyaSayisi();
    std::vector<RaporVerisi> results;
    for (int i = 0; i < 2000; ++i)
        results.push_back(db.raporVer({Plaka("34 ABC 12")}));
    EXPECT_LE(acikDosyaSayisi(), before + 2);
    results[5].ciftTartilar->at(0);
    EXPECT_GE(acikDosyaSayisi(), before + 1);
    results.clear();
    EXPECT_LE(acikDosyaSayisi(), before);
}

TEST_F(Reports, ALazyListGivesUpItsConnectionAndOpensItAgainWhenItMustLoad)
{
    bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    cogalt(120);
    int before = acikDosyaSayisi();
    // A program walking many results reads each and lets its connection go.
    std::vector<RaporVerisi> results;
    for (int i = 0; i < 40; ++i) {
        results.push_back(db.raporVer());
        auto* c = dynamic_cast<CiftTartiCache*>(results.back().ciftTartilar.get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->at(0).fisNo(), 1);
        EXPECT_TRUE(c->bagli());
        c->baglantiyiBirak();
        EXPECT_FALSE(c->bagli());
    }
    EXPECT_LE(acikDosyaSayisi(), before + 1);
    auto* c = dynamic_cast<CiftTartiCache*>(results[7].ciftTartilar.get());
    // Inside the window: no connection needed.
    EXPECT_EQ(c->at(20).fisNo(), 120);
    EXPECT_FALSE(c->bagli());
    // Outside it: opened again, and the window moves on as before.
    EXPECT_EQ(c->at(110).fisNo(), 210);
    EXPECT_TRUE(c->bagli());
    EXPECT_EQ(c->pencereBasi(), 60u);
    c->baglantiyiBirak();
    c->baglantiyiBirak();  // twice is harmless
    // The weighings were deleted meanwhile: the next load fails cleanly.
    db.tumTartilariSil();
    EXPECT_THROW(c->at(0), DatabaseException);
}

// Nets summed past the range of an integer are a damaged file, not a small total.
TEST_F(Reports, ATotalThatOverflowsIsADamagedFile)
{
    for (int i = 0; i < 3; ++i)
        bitmis("34 ABC " + std::to_string(10 + i), 12000, 4500, "2024-01-02 09:00:0" + std::to_string(i));
    rawQuery(db.path(), "UPDATE cift_tarti SET net = 9223372036854775807 WHERE id IN (1, 2); "
                        "UPDATE cift_tarti SET net = 3 WHERE id = 3");
    EXPECT_THROW(db.raporVer(), DatabaseException);
    rawQuery(db.path(), "UPDATE cift_tarti SET net = -9223372036854775807 WHERE id = 2");
    EXPECT_EQ(db.raporVer().net.deger(), 3);
}

TEST_F(Reports, ALazyListWhoseWeighingsWereDeletedFails)
{
    bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    RaporVerisi r = rapor();
    db.tumTartilariSil();
    EXPECT_THROW(r.ciftTartilar->at(0), DatabaseException);
}

TEST_F(Reports, ALazyListDoesNotBlockWriters)
{
    bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    cogalt(120);
    RaporVerisi r = rapor();
    r.ciftTartilar->at(60);
    // Between two reads the list holds no lock: a write commits at once.
    auto t0 = std::chrono::steady_clock::now();
    bitmis("06 A 1234", 12000, 4500, "2024-01-02 10:00:00");
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    r.ciftTartilar->at(119);
}

TEST_F(Reports, WaitingListInTheOrderWeighingsStartedWaiting)
{
    CiftTarti a = birinciTarti("34 ABC 12", 12000, "2024-01-02 09:00:00");
    CiftTarti b = birinciTarti("06 A 1234", 9000, "2024-01-02 08:00:00");
    CiftTarti c = birinciTarti("35 B 1", 9000, "2024-01-02 10:00:00");
    ikinciTarti(b, 3000, "2024-01-02 11:00:00");
    db.connect();
    auto bekleyenler = db.bekleyenCiftTartilariGetir();
    ASSERT_EQ(bekleyenler.size(), 2u);
    EXPECT_EQ(bekleyenler[0].id(), a.id());
    EXPECT_EQ(bekleyenler[1].id(), c.id());
    EXPECT_EQ(bekleyenler[0].tekTarti1()->kOperator(), op());
    // Only plates still on the list wait; an ended weighing's plate does not.
    EXPECT_TRUE(db.bekleyenPlakaVar(Plaka("34 ABC 12")));
    EXPECT_TRUE(db.bekleyenPlakaVar(Plaka("35 B 1")));
    EXPECT_FALSE(db.bekleyenPlakaVar(Plaka("06 A 1234")));
    EXPECT_FALSE(db.bekleyenPlakaVar(Plaka("34 ABC 1")));
    EXPECT_THROW(db.bekleyenEkle(a), DatabaseException);
    db.bekleyenSil(b);  // not on the list: nothing changes
    EXPECT_EQ(raw("SELECT COUNT(*) FROM bekleyen"), "2");
    CiftTarti yok = a;
    yok.setId(777);
    EXPECT_THROW(db.bekleyenSil(yok), DatabaseException);

    // c's first weight was typed by hand: the light record keeps that flag.
    rawQuery(db.path(), "UPDATE tek_tarti SET flag = 2 WHERE id = (SELECT tek_tarti1_id FROM cift_tarti "
                        "WHERE id = " + std::to_string(*c.id()) + ")");
    BekleyenRaporVerisi r = db.bekleyenCiftTartilarRaporuVer();
    EXPECT_EQ(r.say, 2);
    EXPECT_EQ(r.ciftTartilar->at(0).tekTarti1()->flag(), TekTarti::FLAG_NORMAL);
    CiftTarti light = r.ciftTartilar->at(1);
    EXPECT_EQ(light.tekTarti1()->flag(), TekTarti::FLAG_MANUEL);
    EXPECT_EQ(light.id(), c.id());
    EXPECT_EQ(light.flag(), CiftTarti::FLAG_BEKLIYOR);
    EXPECT_FALSE(light.tekTarti2());
    EXPECT_EQ(light.tekTarti1()->agirlik(), Agirlik::fromString("9000 kg"));
    EXPECT_EQ(light.fisNo(), 3);
}

TEST_F(Reports, NewestWeighingOfEveryPlateByHighestId)
{
    bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    CiftTarti iptal = bitmis("34 ABC 12", 12000, 4500, "2024-01-02 10:00:00");
    rawQuery(db.path(), "UPDATE cift_tarti SET flag = 0 WHERE id = " + std::to_string(*iptal.id()));
    CiftTarti bekleyen = birinciTarti("06 A 1234", 9000, "2024-01-02 11:00:00");
    // An older date with a higher id is still the newest.
    CiftTarti son = bitmis("35 B 1", 8000, 3000, "2024-01-05 09:00:00");
    CiftTarti eski = bitmis("35 B 1", 8000, 2000, "2023-01-01 09:00:00");
    db.connect();
    db.insert_Plaka(Plaka("01 BOS 1"));
    auto m = db.enSonCiftTartilariGetir();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_FALSE(m.at("34 ABC 12"));
    EXPECT_FALSE(m.at("01 BOS 1"));
    ASSERT_TRUE(m.at("06 A 1234"));
    EXPECT_EQ(m.at("06 A 1234")->flag(), CiftTarti::FLAG_BEKLIYOR);
    EXPECT_EQ(m.at("06 A 1234")->id(), bekleyen.id());
    ASSERT_TRUE(m.at("35 B 1"));
    EXPECT_EQ(m.at("35 B 1")->id(), eski.id());
    EXPECT_EQ(m.at("35 B 1")->net(), Agirlik::fromString("6000 kg"));
    (void)son;
}

TEST_F(Reports, DeletingACodeMovesItsWeighingsToTheEmptyCode)
{
    for (int i = 0; i < 5; ++i)
        birinciTarti("34 ABC 12", 1000 + i, "2024-01-02 09:00:0" + std::to_string(i), "SIL", "ANKARA");
    birinciTarti("34 ABC 12", 2000, "2024-01-02 10:00:00", "KAL", "ANKARA");
    Kod sil(KodAlan(1, "Firma"), "SIL");
    db.kodSil(sil);
    EXPECT_EQ(raw("SELECT COUNT(*) FROM kod WHERE ad = 'SIL'"), "0");
    EXPECT_EQ(raw("SELECT COUNT(*) FROM cift_tarti_kod x JOIN kod k ON k.id = x.kod_id WHERE k.ad = ''"), "5");
    EXPECT_EQ(raw("SELECT gorunur IS NULL FROM kod WHERE ad = '' AND kod_alan_id = 1"), "1");
    db.connect();
    EXPECT_TRUE(db.get_CiftTarti(1)->kodlar()->at(0).bos());
    db.close();
    // The empty code itself is never deleted.
    db.kodSil(Kod(KodAlan(1, "Firma"), ""));
    EXPECT_EQ(raw("SELECT COUNT(*) FROM kod WHERE ad = '' AND kod_alan_id = 1"), "1");
    EXPECT_THROW(db.kodSil(Kod(KodAlan(1, "Firma"), "YOK")), DatabaseException);
    EXPECT_EQ(raw("SELECT COUNT(*) FROM kod WHERE ad = '' AND kod_alan_id = 1"), "1");
}

TEST_F(Reports, CancellingAndDeletingWeighings)
{
    bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    CiftTarti w = birinciTarti("06 A 1234", 9000, "2024-01-02 10:00:00");
    db.tamamlanmisTartilariSil();
    EXPECT_EQ(raw("SELECT group_concat(flag) FROM cift_tarti"), "0,1");
    EXPECT_EQ(raw("SELECT COUNT(*) FROM bekleyen"), "1");
    EXPECT_EQ(rapor().say, 0);
    db.tumTartilariSil();
    for (const char* t : {"cift_tarti", "cift_tarti_kod", "bekleyen"})
        EXPECT_EQ(raw(std::string("SELECT COUNT(*) FROM ") + t), "0") << t;
    for (const char* t : {"tek_tarti", "plaka", "kod", "koperator"})
        EXPECT_NE(raw(std::string("SELECT COUNT(*) FROM ") + t), "0") << t;
    (void)w;
}

TEST_F(Reports, MaintenanceInsideATransactionIsUndoneByItsRollback)
{
    bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    db.connect();
    db.startTransaction();
    db.tamamlanmisTartilariSil();
    db.tumTartilariSil();
    db.kodSil(Kod(KodAlan(1, "Firma"), "ACME"));
    db.rollbackTransaction();
    db.close();
    EXPECT_EQ(raw("SELECT flag FROM cift_tarti"), "2");
    EXPECT_EQ(raw("SELECT COUNT(*) FROM kod WHERE ad = 'ACME'"), "1");
}

}  // namespace
}  // namespace zozere::test
