// Waiting list, report queries, lazily loaded lists, newest weighing per plate
// and the maintenance deletions.
#include <dirent.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "database_fixture.h"
#include "database_ic.h"

namespace zozere::test {
namespace {

// Counts the entries of /proc/self/fd, which are the descriptors this process has open. The count
// also includes the directory's dot entries and the descriptor opendir itself holds, so it only
// means something as a difference between two calls, and every test here uses it that way. If the
// directory cannot be opened it returns 0.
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
    // Reads every row through the list's at(), so on a lazy list this call itself triggers window
    // loads. Each row must carry an id, because the optional is dereferenced without a check.
    std::vector<std::int64_t> ids(const RaporVerisi& r)
    {
        std::vector<std::int64_t> out;
        for (std::size_t i = 0; i < r.ciftTartilar->size(); ++i)
            out.push_back(*r.ciftTartilar->at(i).id());
        return out;
    }
    // Wraps raporVer and checks, on every call, that the reported count say equals the length of
    // the returned list. The default argument is a filter with nothing set, which means no
    // filtering.
    RaporVerisi rapor(const RaporFiltresi& f = {})
    {
        RaporVerisi r = db.raporVer(f);
        EXPECT_EQ(r.say, static_cast<long long>(r.ciftTartilar->size()));
        return r;
    }
    // Copies the first stored weighing n - 1 times, in one go.
    void cogalt(int n)
    {
        // The recursive CTE yields i = 1 .. n - 1, and each i inserts a copy of weighing id 1 with
        // slip number 100 + i. For n = 300 that is 299 copies and 300 rows in all, so in id order
        // the row at index k has slip number 100 + k for k >= 1. The second insert copies id 1's
        // code links to every row with an id above 1, which assumes id 1 was the only weighing
        // stored beforehand. Both inserts run in one transaction.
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
    // Flag 0 on x must drop it from the report, while flag 4 on m keeps it. w has only its first
    // weighing, so it is absent too, which leaves three rows.
    rawQuery(db.path(), "UPDATE cift_tarti SET flag = 0 WHERE id = " + std::to_string(*x.id()) +
                            "; UPDATE cift_tarti SET flag = 4 WHERE id = " + std::to_string(*m.id()));
    RaporVerisi r = rapor();
    EXPECT_EQ(r.say, 3);
    // Each net is gross minus tare: 12000 - 4500 = 7500 for a, 8000 - 3000 = 5000 for b and 7000 -
    // 3000 = 4000 for m, summing to 16500.
    EXPECT_EQ(r.net.str(), "16500 kg");
    EXPECT_EQ(ids(r), (std::vector<std::int64_t>{*a.id(), *b.id(), *m.id()}));
    CiftTarti first = r.ciftTartilar->at(0);
    EXPECT_EQ(first.plaka(), Plaka("34 ABC 12"));
    EXPECT_EQ(first.kodlar(), kodlar("ACME", "ANKARA"));
    EXPECT_EQ(first.tekTarti2()->kOperator()->ad(), "ALI");
    // The operator loaded with a report row carries its name but no password.
    EXPECT_FALSE(first.tekTarti2()->kOperator()->sifre());
    EXPECT_EQ(first.net(), Agirlik::fromString("7500 kg"));
    EXPECT_EQ(r.ciftTartilar->at(2).flag(), CiftTarti::FLAG_SABIT_DARALI);
    // Index 3 is one past say, and the list reports it with std::out_of_range rather than loading
    // anything.
    EXPECT_THROW(r.ciftTartilar->at(3), std::out_of_range);
    (void)w;
}

TEST_F(Reports, FiltersAllHold)
{
    // The trailing arguments give the operator, the firm code and the place code. The dates
    // straddle 08:30:00 by one second on each side, so the bound cases below can tell inclusive
    // from exclusive.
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
    // Each case lists the expected ids in id order. The plate written in lower case without
    // spaces, the firm "beta" and the operator "veli" still match their stored upper-case, spaced
    // forms. Two codes of the same field must both hold, and a weighing has one firm, so that case
    // is empty. An empty code list filters nothing. Both date bounds are inclusive to the second:
    // the lower bound 08:30:00 keeps b, and the upper bound 2024-01-03 08:30:00 keeps c but not d,
    // one second later.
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
    // An empty result still has a count of 0 and a net of 0 kg, rather than no value.
    RaporVerisi none = rapor({Plaka("99 X 1")});
    EXPECT_EQ(none.say, 0);
    EXPECT_EQ(none.net, Agirlik::fromString("0 kg"));
}

TEST_F(Reports, UpperDateBoundIncludesLongerStoredTextsOfThatSecond)
{
    CiftTarti a = bitmis("34 ABC 12", 12000, 4500, "2024-01-02 08:30:00");
    // Gives the row weighing 4500 a stored time with a fractional part. As text, '2024-01-02
    // 08:30:00.750000' sorts after '2024-01-02 08:30:00', so the query has to treat the upper
    // bound as covering that whole second. The 08:29:59 bound must still exclude the row.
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
        // The last column of each EXPLAIN QUERY PLAN row is its detail text. The searches for
        // "SCAN ct\n" and "SCAN t2\n" include the newline, so only a bare table scan of those
        // aliases fails the test, not a line that goes on to name an index. The loop checks the
        // plan both with and without a plate filter.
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
    // Reading index 120 loads a window of 50 rows on each side, 70 up to 170, so 100 records are
    // loaded; the slip number is 100 + 120 as cogalt set it. Index 160 lies inside that window and
    // loads nothing. Index 200 moves the window to 150..250, where only 170..250 is new, so 80
    // more records bring the running total to 180.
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
    // With only 30 ids, the window around index 10 is clamped to the list's bounds, 0..30.
    CiftTartiCache small(db.path(), std::vector<std::int64_t>(cache->idList().begin(), cache->idList().begin() + 30));
    small.at(10);
    EXPECT_EQ(small.pencereBasi(), 0u);
    EXPECT_EQ(small.pencereSonu(), 30u);
}

TEST_F(Reports, LazyListsOpenTheirConnectionOnFirstRead)
{
    bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    // 2000 results are made without any read. Allowing at most two new descriptors means the lists
    // must not open a connection when they are created. Reading one of them opens at least one.
    // Clearing the vector destroys every list, which must bring the count back to its starting
    // level.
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
    // Each result reads index 0, which loads the window 0..50, and then gives its connection back.
    // The 40 results therefore end up holding at most one extra descriptor between them.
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
    // Three ended weighings on distinct plates, one second apart.
    for (int i = 0; i < 3; ++i)
        bitmis("34 ABC " + std::to_string(10 + i), 12000, 4500, "2024-01-02 09:00:0" + std::to_string(i));
    // 9223372036854775807 is the largest signed 64-bit integer, so two of them plus 3 cannot be
    // summed and raporVer must throw. Setting id 2 to its negative makes the sum
    // 9223372036854775807 - 9223372036854775807 + 3 = 3. This shows that large single values are
    // accepted and only a total that overflows is rejected.
    rawQuery(db.path(), "UPDATE cift_tarti SET net = 9223372036854775807 WHERE id IN (1, 2); "
                        "UPDATE cift_tarti SET net = 3 WHERE id = 3");
    EXPECT_THROW(db.raporVer(), DatabaseException);
    rawQuery(db.path(), "UPDATE cift_tarti SET net = -9223372036854775807 WHERE id = 2");
    EXPECT_EQ(db.raporVer().net.deger(), 3);
}

TEST_F(Reports, ALazyListWhoseWeighingsWereDeletedFails)
{
    // The list has never been read, so its first load happens after the deletion and must fail
    // with DatabaseException.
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
    // at(60) loads the window 10..110. A lock kept by the list after that read would make the
    // write below wait, and the two-second bound detects that. Index 119 lies outside the window,
    // so the list must load again after the write.
    r.ciftTartilar->at(60);
    // Between two reads the list holds no lock: a write commits at once.
    auto t0 = std::chrono::steady_clock::now();
    bitmis("06 A 1234", 12000, 4500, "2024-01-02 10:00:00");
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    r.ciftTartilar->at(119);
}

// Painting reads without waiting for a lock; a read refused that way leaves
// nothing behind on the list's connection, so the next read waits for the
// lock like any other and gets its rows once the lock is gone.
TEST_F(Reports, AReadRefusedWithoutWaitingLeavesTheNextReadItsWholeWait)
{
    bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    cogalt(300);
    RaporVerisi r = rapor();
    auto* bitmisler = dynamic_cast<CiftTartiCache*>(r.ciftTartilar.get());
    ASSERT_NE(bitmisler, nullptr);
    // The waiting-list variant is built over the same ids, so both list types are checked against
    // identical rows.
    BekleyenCiftTartiCache bekleyenler(db.path(), bitmisler->idList());
    for (CiftTartiCache* liste : {bitmisler, static_cast<CiftTartiCache*>(&bekleyenler)}) {
        SCOPED_TRACE(liste == bitmisler ? "ended" : "waiting");
        // The list has read before: its statements are prepared.
        EXPECT_EQ(liste->at(0).fisNo(), 1);
        // The test holds an exclusive lock on the database file. Index 200 lies outside the window
        // 0..50 loaded by at(0), so reading it needs the file. Inside a no-wait scope that read
        // throws BusyDatabaseException, and kesildi reports the refusal.
        DosyaKilidi ozel(db.path(), DosyaKilidi::OzelKilit);
        {
            BeklemeKapsami beklemeden(BeklemeKapsami::Beklemeden{});
            EXPECT_THROW(liste->at(200), BusyDatabaseException);
            EXPECT_TRUE(beklemeden.kesildi());
        }
        const auto once = std::chrono::steady_clock::now();
        // The thread is declared after ozel, so it is destroyed and joined first at the end of
        // each iteration, and its reference to ozel never dangles. It releases the lock after 300
        // ms. The read below must wait through that and then succeed; the 250 ms lower bound
        // leaves some slack for timing.
        std::jthread birakan([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ozel.birak();
        });
        EXPECT_EQ(liste->at(200).fisNo(), 100 + 200);
        EXPECT_GE(std::chrono::steady_clock::now() - once, std::chrono::milliseconds(250));
        // The read at index 200 centres the window at 150..250.
        EXPECT_EQ(liste->pencereBasi(), 150u);
    }
}

// A row that cannot be read ends its statement: the list keeps no read lock
// that would stop other programs from committing.
TEST_F(Reports, ALazyListThatFailsOnARowHoldsNoLock)
{
    bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    cogalt(120);
    // Storing the text 'bozuk' as the slip number of id 100, which is index 99 in the list, makes
    // that row unreadable.
    rawQuery(db.path(), "UPDATE cift_tarti SET fis_no = 'bozuk' WHERE id = 100");
    RaporVerisi r = rapor();
    auto* bitmisler = dynamic_cast<CiftTartiCache*>(r.ciftTartilar.get());
    ASSERT_NE(bitmisler, nullptr);
    BekleyenCiftTartiCache bekleyenler(db.path(), bitmisler->idList());
    // Both list types are taken through their common base. After each failed read, a write from
    // the fixture must commit within two seconds, which a read lock left behind by the failed
    // statement would prevent.
    for (LazyCiftTartiList* liste : {r.ciftTartilar.get(), static_cast<LazyCiftTartiList*>(&bekleyenler)}) {
        EXPECT_THROW(liste->at(99), DatabaseException);
        const auto once = std::chrono::steady_clock::now();
        EXPECT_NO_THROW(bitmis("06 A 1234", 12000, 4500, "2024-01-02 10:00:00"));
        EXPECT_LT(std::chrono::steady_clock::now() - once, std::chrono::seconds(2));
    }
}

TEST_F(Reports, WaitingListInTheOrderWeighingsStartedWaiting)
{
    CiftTarti a = birinciTarti("34 ABC 12", 12000, "2024-01-02 09:00:00");
    CiftTarti b = birinciTarti("06 A 1234", 9000, "2024-01-02 08:00:00");
    CiftTarti c = birinciTarti("35 B 1", 9000, "2024-01-02 10:00:00");
    // b gets its second weighing and leaves the waiting list, leaving a and c.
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
    // Adding a weighing that is already on the list fails. Removing b, which exists but is not
    // waiting, is a no-op, while removing id 777, an id this test never created, throws.
    EXPECT_THROW(db.bekleyenEkle(a), DatabaseException);
    db.bekleyenSil(b);  // not on the list: nothing changes
    EXPECT_EQ(raw("SELECT COUNT(*) FROM bekleyen"), "2");
    CiftTarti yok = a;
    yok.setId(777);
    EXPECT_THROW(db.bekleyenSil(yok), DatabaseException);

    // c's first weight was typed by hand: the light record keeps that flag.
    rawQuery(db.path(), "UPDATE tek_tarti SET flag = 2 WHERE id = (SELECT tek_tarti1_id FROM cift_tarti "
                        "WHERE id = " + std::to_string(*c.id()) + ")");
    // The report over the waiting list returns light records. Each has the first weighing with its
    // own flag and weight, no second weighing, and the weighing flagged FLAG_BEKLIYOR.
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
    // The newest weighing of this plate is cancelled with flag 0, and the map then holds no
    // weighing for the plate rather than the older ended one.
    rawQuery(db.path(), "UPDATE cift_tarti SET flag = 0 WHERE id = " + std::to_string(*iptal.id()));
    CiftTarti bekleyen = birinciTarti("06 A 1234", 9000, "2024-01-02 11:00:00");
    // An older date with a higher id is still the newest.
    CiftTarti son = bitmis("35 B 1", 8000, 3000, "2024-01-05 09:00:00");
    // eski is created after son, so its higher id wins despite the earlier date. Its net is 8000 -
    // 2000 = 6000.
    CiftTarti eski = bitmis("35 B 1", 8000, 2000, "2023-01-01 09:00:00");
    db.connect();
    // A plate with no weighing at all still appears in the map, with an empty value, so all four
    // stored plates are keys.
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
    // Deleting SIL removes the code row and relinks its five weighings to the empty code of the
    // same field. That code's gorunur is NULL, and a weighing read back through get_CiftTarti
    // shows it as an empty code.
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
    // Ending the completed weighings marks the ended one with flag 0. The waiting one keeps flag 1
    // and its bekleyen row, and the report becomes empty.
    db.tamamlanmisTartilariSil();
    EXPECT_EQ(raw("SELECT group_concat(flag) FROM cift_tarti"), "0,1");
    EXPECT_EQ(raw("SELECT COUNT(*) FROM bekleyen"), "1");
    EXPECT_EQ(rapor().say, 0);
    // Deleting all weighings clears the weighings, their code links and the waiting list. It keeps
    // the single weighings, plates, codes and operators.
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
    // All three maintenance calls run inside one transaction. After the rollback, the ended
    // weighing still has flag 2 and the ACME code still exists.
    db.startTransaction();
    db.tamamlanmisTartilariSil();
    db.tumTartilariSil();
    db.kodSil(Kod(KodAlan(1, "Firma"), "ACME"));
    db.rollbackTransaction();
    db.close();
    EXPECT_EQ(raw("SELECT flag FROM cift_tarti"), "2");
    EXPECT_EQ(raw("SELECT COUNT(*) FROM kod WHERE ad = 'ACME'"), "1");
}

// A generated database: 40 plates, 6 operators, two code fields whose values
// include the empty text, a text stored twice in one field, a NULL text and a
// weighing linked twice to one text; weighings over two years with every flag,
// some without a net, a plate, a second weighing or a code of a field.
class GroupedReports : public Reports {
protected:
    void SetUp() override
    {
        Reports::SetUp();
        // Empties the fixture's tables and rebuilds them with fixed ids, so the data below does
        // not depend on what the base fixture stored.
        std::string sql = "BEGIN; DELETE FROM cift_tarti; DELETE FROM cift_tarti_kod; DELETE FROM tek_tarti; "
                          "DELETE FROM kod; DELETE FROM kod_alan; DELETE FROM plaka; DELETE FROM koperator; "
                          "INSERT INTO kod_alan (id, ad) VALUES (1, 'Firma'), (2, 'Yer');";
        for (int i = 1; i <= 40; ++i)
            sql += "INSERT INTO plaka (id, ad) VALUES (" + std::to_string(i) + ", '34 P " + std::to_string(i) + "');";
        for (int i = 1; i <= 6; ++i)
            sql += "INSERT INTO koperator (id, ad) VALUES (" + std::to_string(i) + ", 'OP" + std::to_string(i) + "');";
        // Field 1: F0..F7 and '' (id 9), F3 again (id 10), NULL (id 11); field 2: Y0..Y4 and ''.
        for (int i = 0; i < 8; ++i)
            sql += "INSERT INTO kod (id, ad, kod_alan_id) VALUES (" + std::to_string(i + 1) + ", 'F" +
                   std::to_string(i) + "', 1);";
        sql += "INSERT INTO kod (id, ad, kod_alan_id) VALUES (9, '', 1), (10, 'F3', 1), (11, NULL, 1);";
        for (int i = 0; i < 5; ++i)
            sql += "INSERT INTO kod (id, ad, kod_alan_id) VALUES (" + std::to_string(20 + i) + ", 'Y" +
                   std::to_string(i) + "', 2);";
        sql += "INSERT INTO kod (id, ad, kod_alan_id) VALUES (25, '', 2);";
        // A linear congruential generator with a fixed seed, so every run builds the same
        // database. rnd(n) yields 0..n-1, taken from the state's bits above the lowest eight.
        unsigned r = 12345;
        auto rnd = [&r](unsigned n) {
            r = r * 1103515245u + 12345u;
            return (r >> 8) % n;
        };
        for (int i = 1; i <= 3000; ++i) {
            const std::string id = std::to_string(i);
            char tarih[32];
            std::snprintf(tarih, sizeof tarih, "%04u-%02u-%02u %02u:%02u:%02u", 2023 + rnd(2), 1 + rnd(12),
                          1 + rnd(28), rnd(24), rnd(60), rnd(60));
            // Weighing i gets two single weighings. 2i is 5000 kg with a fixed date and operator
            // 1. 2i + 1 is 20000 kg with a random date in 2023 or 2024, and it has no operator
            // about one time in 20.
            sql += "INSERT INTO tek_tarti (id, agirlik, tarih_saat, k_operator_id, flag) VALUES (" +
                   std::to_string(2 * i) + ", 5000, '2023-01-01 00:00:00', 1, 2), (" + std::to_string(2 * i + 1) +
                   ", 20000, '" + tarih + "', " + (rnd(20) == 0 ? std::string("NULL") : std::to_string(1 + rnd(6))) +
                   ", 2);";
            // About one weighing in 30 has no plate, one in 40 has no second weighing and one in
            // 15 has no net. The flag is drawn from 0..4, so every flag can occur.
            const std::string plaka = rnd(30) == 0 ? "NULL" : std::to_string(1 + rnd(40));
            const std::string ikinci = rnd(40) == 0 ? "NULL" : std::to_string(2 * i + 1);
            const std::string net = rnd(15) == 0 ? "NULL" : std::to_string(1000 + rnd(30000));
            sql += "INSERT INTO cift_tarti (id, fis_no, plaka_id, tek_tarti1_id, tek_tarti2_id, net, flag) VALUES (" +
                   id + ", " + id + ", " + plaka + ", " + std::to_string(2 * i) + ", " + ikinci + ", " + net + ", " +
                   std::to_string(rnd(5)) + ");";
            // Nine in ten weighings get a field 1 code among ids 1..11, which include the empty
            // text, the second F3 and the NULL text. One in 50 gets a second link to F3 under id 4
            // or id 10, which can repeat a code already linked. Nine in ten get a field 2 code
            // among ids 20..25.
            if (rnd(10) != 0)
                sql += "INSERT INTO cift_tarti_kod VALUES (" + id + ", " + std::to_string(1 + rnd(11)) + ");";
            if (rnd(50) == 0)
                sql += "INSERT INTO cift_tarti_kod VALUES (" + id + ", " + std::to_string(rnd(2) ? 4 : 10) + ");";
            if (rnd(10) != 0)
                sql += "INSERT INTO cift_tarti_kod VALUES (" + id + ", " + std::to_string(20 + rnd(6)) + ");";
        }
        rawQuery(db.path(), sql + "COMMIT");
    }

    // Each batch through raporlarVer and each of its filters through raporVer.
    void karsilastir(const std::vector<RaporFiltresi>& fs)
    {
        // Runs the batch once and each filter alone, requiring equal counts, nets and id lists.
        // The total count must be positive, so an all-empty result cannot pass.
        std::vector<RaporVerisi> toplu = db.raporlarVer(fs);
        ASSERT_EQ(toplu.size(), fs.size());
        long long hepsi = 0;
        for (std::size_t i = 0; i < fs.size(); ++i) {
            SCOPED_TRACE(i);
            RaporVerisi tek = db.raporVer(fs[i]);
            EXPECT_EQ(toplu[i].say, tek.say);
            EXPECT_EQ(toplu[i].net, tek.net);
            auto* a = dynamic_cast<CiftTartiCache*>(toplu[i].ciftTartilar.get());
            auto* b = dynamic_cast<CiftTartiCache*>(tek.ciftTartilar.get());
            ASSERT_TRUE(a && b);
            EXPECT_EQ(a->idList(), b->idList());
            hepsi += tek.say;
        }
        EXPECT_GT(hepsi, 0);
    }
};

TEST_F(GroupedReports, EveryValueGetsTheResultOfItsOwnQuery)
{
    struct Donem {
        std::optional<DateTime> bas, bit;
    };
    // Four periods: unbounded, from 2024 on, until mid-2023, and March 2023 to February 2024.
    // Every group of filters is compared under each period.
    const Donem donemler[] = {{std::nullopt, std::nullopt},
                              {DateTime::parse("2024-01-01 00:00:00"), std::nullopt},
                              {std::nullopt, DateTime::parse("2023-06-30 23:59:59")},
                              {DateTime::parse("2023-03-01 00:00:00"), DateTime::parse("2024-02-29 23:59:59")}};
    for (const Donem& d : donemler) {
        auto taban = [&] {
            RaporFiltresi f;
            f.baslangicTarihi = d.bas;
            f.bitisTarihi = d.bit;
            return f;
        };
        std::vector<RaporFiltresi> plakalar, operatorler, firmalar, yerler;
        // A plate and an operator without weighings, and one value asked twice.
        for (const char* p : {"34 P 1", "34 P 7", "34 P 40", "35 YOK 1", "34 P 7"}) {
            plakalar.push_back(taban());
            plakalar.back().plaka = Plaka(p);
        }
        for (int i = 1; i <= 7; ++i) {
            operatorler.push_back(taban());
            operatorler.back().kOperator = KOperator("OP" + std::to_string(i));
        }
        for (const char* k : {"", "F0", "F3", "F7", "NONE"}) {
            firmalar.push_back(taban());
            firmalar.back().kodlar = std::vector<Kod>{Kod(KodAlan(1, "Firma"), k, true)};
        }
        for (const char* k : {"Y0", "Y4", ""}) {
            yerler.push_back(taban());
            yerler.back().kodlar = std::vector<Kod>{Kod(KodAlan(2, "Yer"), k, true)};
        }
        for (const auto* fs : {&plakalar, &operatorler, &firmalar, &yerler})
            karsilastir(*fs);
    }
}

TEST_F(GroupedReports, MixedBatchesAreAnsweredOneByOne)
{
    RaporFiltresi a, b, c;
    a.plaka = Plaka("34 P 3");
    b.kOperator = KOperator("OP2");
    c.plaka = Plaka("34 P 4");
    c.baslangicTarihi = DateTime::parse("2024-01-01 00:00:00");
    // One batch mixes filters of different kinds; the other holds two plate filters, one with a
    // start date. Every answer must equal its single query, and an empty batch yields an empty
    // vector.
    karsilastir({a, b});
    karsilastir({a, c});
    EXPECT_TRUE(db.raporlarVer({}).empty());
}

TEST_F(GroupedReports, ASequentialPassReadsTheRecordsTheWindowsRead)
{
    // Finished weighings of every plate, a weighing linked twice in one field
    // among them, and 250 waiting ones.
    rawQuery(db.path(), "DELETE FROM cift_tarti WHERE plaka_id IS NULL OR tek_tarti2_id IS NULL OR tek_tarti2_id IN "
                        "(SELECT id FROM tek_tarti WHERE k_operator_id IS NULL); DELETE FROM bekleyen; "
                        "INSERT INTO bekleyen (cift_tarti_id) SELECT id FROM cift_tarti WHERE flag = 1 "
                        "ORDER BY id LIMIT 250");
    auto tek = [](const std::optional<TekTarti>& t) {
        if (!t)
            return std::string("-");
        return (t->agirlik() ? t->agirlik()->str() : "") + "|" + (t->tarihSaat() ? t->tarihSaat()->str() : "") +
               "|" + std::to_string(t->kayitNo().value_or(-1)) + "|" + (t->kOperator() ? t->kOperator()->str() : "") +
               "|" + std::to_string(t->flag());
    };
    // Renders every field of a weighing, including each code's field number and name and both
    // single weighings, into one string. Two reads of the same row can then be compared as a
    // whole.
    auto metin = [&](const CiftTarti& c) {
        std::string s = std::to_string(c.id().value_or(-1)) + "|" + std::to_string(c.fisNo().value_or(-1)) + "|" +
                        (c.plaka() ? c.plaka()->str() : "") + "|";
        for (const Kod& k : c.kodlar().value_or(std::vector<Kod>{}))
            s += std::to_string(k.kodAlan()->no().value_or(-1)) + k.kodAlan()->str() + "=" + k.str() + ";";
        return s + "|" + tek(c.tekTarti1()) + "|" + tek(c.tekTarti2()) + "|" + (c.net() ? c.net()->str() : "") + "|" +
               std::to_string(c.flag().value_or(-1));
    };
    RaporVerisi bitmis = db.raporVer();
    BekleyenRaporVerisi bekleyen = db.bekleyenCiftTartilarRaporuVer();
    for (auto* l : {dynamic_cast<CiftTartiCache*>(bitmis.ciftTartilar.get()),
                    dynamic_cast<CiftTartiCache*>(bekleyen.ciftTartilar.get())}) {
        ASSERT_NE(l, nullptr);
        // The list must hold more than two batches, so the pass crosses batch boundaries.
        ASSERT_GT(l->size(), 2 * CiftTartiCache::TOPLU);
        std::size_t n = 0;
        // sirayla calls f with consecutive indices from 0 and a pointer to each row. Every row
        // must arrive non-null and equal what at(i) returns, and the pass returns true when it
        // reaches the end.
        EXPECT_TRUE(l->sirayla([&](std::size_t i, const CiftTarti* c) {
            EXPECT_EQ(i, n++);
            if (!c) {
                ADD_FAILURE() << i;
                return true;
            }
            EXPECT_EQ(metin(*c), metin(l->at(i))) << i;
            return true;
        }));
        EXPECT_EQ(n, l->size());
        // f returning false stops the pass.
        n = 0;
        // Returning false on the 150th call stops the pass after exactly 150 calls and makes
        // sirayla return false.
        EXPECT_FALSE(l->sirayla([&](std::size_t, const CiftTarti*) { return ++n < 150; }));
        EXPECT_EQ(n, 150u);
    }
    // Rows deleted behind the list: the parts that cannot be read come as none.
    rawQuery(db.path(), "DELETE FROM cift_tarti WHERE id = " + std::to_string(bitmis.ciftTartilar->at(120).id().value()));
    auto* l = dynamic_cast<CiftTartiCache*>(bitmis.ciftTartilar.get());
    std::vector<std::size_t> okunamayan;
    l->sirayla([&](std::size_t i, const CiftTarti* c) {
        if (!c)
            okunamayan.push_back(i);
        return true;
    });
    ASSERT_EQ(okunamayan.size(), CiftTartiCache::TOPLU);
    EXPECT_EQ(okunamayan.front(), 100u);
}

}  // namespace
}  // namespace zozere::test
