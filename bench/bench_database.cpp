// Database layer against the same SQL through the sqlite3 C API, on a file of
// 1,000,000 ended weighings over five years (2,000 plates, 3 code fields of
// 200 values, 10 operators, 300 waiting).
//
// The file is generated once into $ZOZERE_BENCH_DB (default
// /tmp/zozere-bench-veritabani.dat) and reused while it has the expected rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "database.h"
#include "database_ic.h"
#include "util.h"

using namespace zozere;

namespace {

// BITMIS ended weighings get ids 1 to 1,000,000 and BEKLEYEN waiting ones follow them, up to id
// 1,000,300. The other counts are the sizes of the id ranges the generator fills, and of the
// ranges it draws from at random.
constexpr long long BITMIS = 1000000;
constexpr int PLAKA = 2000, KOD = 200, ALAN = 3, OPERATOR = 10, BEKLEYEN = 300;

// It reads the same variable and default path as bench_dalmora's kaynak, so the file generated
// here is the one bench_dalmora copies.
std::string dosya()
{
    const char* e = std::getenv("ZOZERE_BENCH_DB");
    return e ? e : "/tmp/zozere-bench-veritabani.dat";
}

// sqlite3_step reports success as SQLITE_DONE or SQLITE_ROW rather than SQLITE_OK, so all three
// pass. Any other code throws with the connection's current error message.
void check(int rc, sqlite3* h)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(h));
}

// Owns one prepared statement for its lifetime. run steps it once and resets it, so the loops
// below can rebind every parameter and insert the next row without preparing the statement again.
struct Stmt {
    Stmt(sqlite3* h, const char* sql) : h(h) { check(sqlite3_prepare_v2(h, sql, -1, &s, nullptr), h); }
    ~Stmt() { sqlite3_finalize(s); }
    void run()
    {
        check(sqlite3_step(s), h);
        sqlite3_reset(s);
    }
    sqlite3* h;
    sqlite3_stmt* s = nullptr;
};

// Returns the first column of the first row as a 64-bit integer, or -1 when there is no row.
// Besides counts, BM_Tarti_Raw uses it to read siradaki_fis_no.
long long rawCount(sqlite3* h, const char* sql)
{
    Stmt st(h, sql);
    if (sqlite3_step(st.s) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int64(st.s, 0);
}

// Opening read-only makes a missing file fail instead of creating an empty one. The handle is
// closed even on failure because sqlite3_open_v2 can still allocate it.
bool hazirMi(const std::string& file)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        return false;
    }
    // The id bound keeps the records that BM_Tarti and BM_Tarti_Raw add and complete (ids after
    // 1,000,300) out of the count. Those runs therefore do not trigger regeneration, although the
    // count must still equal BITMIS exactly.
    long long n = rawCount(h, "SELECT COUNT(*) FROM cift_tarti WHERE flag = 2 AND id <= 1000300");
    sqlite3_close(h);
    return n == BITMIS;
}

// One transaction, prepared statements, no journal for the generator's connection.
void uret(const std::string& file)
{
    // The database layer creates the schema. The raw connection below then fills it.
    SQLiteDatabase(file).create();
    sqlite3* h = nullptr;
    check(sqlite3_open(file.c_str(), &h), h);
    // A negative cache_size is in KiB, so about 200 MB. Journal and sync are off for this
    // connection only, and everything up to the COMMIT at the end of uret is one transaction.
    check(sqlite3_exec(h, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -200000; BEGIN",
                       nullptr, nullptr, nullptr),
          h);
    check(sqlite3_exec(h,
                       "INSERT INTO database_bilgi VALUES (1, 'x', '2020-01-01 00:00:00', 1, '1.0.11', '1 kg');"
                       "INSERT INTO tarti_kacirma_kontrol VALUES (1, 0, 400);"
                       "INSERT INTO fis_baslik (text, genis, dar) VALUES ('', 0, 0), ('', 0, 0);"
                       "INSERT INTO kod_alan (id, ad) VALUES (1, 'Firma'), (2, 'Yer'), (3, 'Cins');",
                       nullptr, nullptr, nullptr),
          h);
    {
        // Operators get ids 1 to OPERATOR. The weighings below pick k_operator_id uniformly from
        // that range.
        Stmt op(h, "INSERT INTO koperator (id, ad, sifre, silindi, birinci_tarti_silebilir) VALUES (?, ?, 'd', 0, 0)");
        for (int i = 1; i <= OPERATOR; ++i) {
            std::string ad = "OPERATOR" + std::to_string(i);
            sqlite3_bind_int(op.s, 1, i);
            sqlite3_bind_text(op.s, 2, ad.c_str(), -1, SQLITE_TRANSIENT);
            op.run();
        }
        Stmt pl(h, "INSERT INTO plaka (id, ad) VALUES (?, ?)");
        for (int i = 1; i <= PLAKA; ++i) {
            std::string ad = "PL" + std::to_string(i);
            sqlite3_bind_int(pl.s, 1, i);
            sqlite3_bind_text(pl.s, 2, ad.c_str(), -1, SQLITE_TRANSIENT);
            pl.run();
        }
        Stmt kod(h, "INSERT INTO kod (id, ad, kod_alan_id, gorunur) VALUES (?, ?, ?, 1)");
        for (int a = 1; a <= ALAN; ++a)
            for (int i = 1; i <= KOD; ++i) {
                // Each field gets its own block of code ids, (a - 1) * KOD + i, with the name
                // prefixed by that field's letter. For example, a = 2 and i = 7 give id 207 named
                // "Y7". BM_Tarti_Raw relies on this numbering.
                std::string ad = std::string(1, "FYC"[a - 1]) + std::to_string(i);
                sqlite3_bind_int(kod.s, 1, (a - 1) * KOD + i);
                sqlite3_bind_text(kod.s, 2, ad.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(kod.s, 3, a);
                kod.run();
            }
    }
    // Ids are given explicitly, so the counter tekId must match the rows inserted. tekEkle returns
    // each new id for the cift_tarti row that references it.
    Stmt tek(h, "INSERT INTO tek_tarti (id, agirlik, tarih_saat, kayit_no, k_operator_id, flag) VALUES (?, ?, ?, NULL, ?, 1)");
    Stmt cift(h, "INSERT INTO cift_tarti (id, fis_no, plaka_id, tek_tarti1_id, tek_tarti2_id, net, flag) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?)");
    Stmt bag(h, "INSERT INTO cift_tarti_kod (cift_tarti_id, kod_id) VALUES (?, ?)");
    Stmt bek(h, "INSERT INTO bekleyen (cift_tarti_id) VALUES (?)");
    // The fixed seed makes every generated file hold the same data.
    std::mt19937 rng(7);
    const DateTime bas{2020, 1, 1, 0, 0, 0};
    // 5 × 365 × 86,400 = 157,680,000 seconds over 1,000,000 records. Integer division truncates
    // that to 157 s per record, so the last ended weighing falls 157,000,000 s after the start.
    const long long adim = 5LL * 365 * 86400 / BITMIS;
    long long tekId = 0;
    auto tekEkle = [&](long long agirlik, const std::string& tarih) {
        sqlite3_bind_int64(tek.s, 1, ++tekId);
        sqlite3_bind_int64(tek.s, 2, agirlik);
        sqlite3_bind_text(tek.s, 3, tarih.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(tek.s, 4, 1 + static_cast<int>(rng() % OPERATOR));
        tek.run();
        return tekId;
    };
    for (long long i = 1; i <= BITMIS + BEKLEYEN; ++i) {
        bool bekliyor = i > BITMIS;
        // The min clamps every waiting record (i > BITMIS) to the time of the last ended one.
        DateTime t2 = bas.addSeconds(std::min(i, BITMIS) * adim);
        // The first weight lies in 10,000–39,999 and the second in 3,000–7,999. The net a1 - a2 is
        // therefore always between 2,001 and 36,999.
        long long a1 = 10000 + rng() % 30000, a2 = 3000 + rng() % 5000;
        // The first weighing is stamped 1,800 s before the second and inserted first, so it always
        // gets the lower tek_tarti id.
        long long t1 = tekEkle(a1, t2.addSeconds(-1800).str());
        sqlite3_bind_int64(cift.s, 1, i);
        // Ticket numbers cycle through 1 to 99,999: i = 99,999 gives 99,999, and i = 100,000 gives
        // 1 again.
        sqlite3_bind_int64(cift.s, 2, (i - 1) % 99999 + 1);
        sqlite3_bind_int(cift.s, 3, 1 + static_cast<int>(rng() % PLAKA));
        sqlite3_bind_int64(cift.s, 4, t1);
        // A waiting record has no second weighing and no net, and flag 1. An ended one has both,
        // and flag 2, which hazirMi counts.
        if (bekliyor) {
            sqlite3_bind_null(cift.s, 5);
            sqlite3_bind_null(cift.s, 6);
            sqlite3_bind_int(cift.s, 7, 1);
        } else {
            sqlite3_bind_int64(cift.s, 5, tekEkle(a2, t2.str()));
            sqlite3_bind_int64(cift.s, 6, a1 - a2);
            sqlite3_bind_int(cift.s, 7, 2);
        }
        cift.run();
        for (int a = 0; a < ALAN; ++a) {
            sqlite3_bind_int64(bag.s, 1, i);
            // One code per field, drawn from that field's id block: for a = 1 the range is
            // 201–400.
            sqlite3_bind_int(bag.s, 2, a * KOD + 1 + static_cast<int>(rng() % KOD));
            bag.run();
        }
        if (bekliyor) {
            sqlite3_bind_int64(bek.s, 1, i);
            bek.run();
        }
    }
    // The next ticket number is reset to 1 in the same transaction as the data.
    check(sqlite3_exec(h, "UPDATE database_bilgi SET siradaki_fis_no = 1; COMMIT", nullptr, nullptr, nullptr), h);
    sqlite3_close(h);
}

// The static local is initialised once per process, so the check, any generation and the
// setTaksimat call happen only on the first benchmark that asks for the file.
const std::string& hazirDosya()
{
    static const std::string file = [] {
        std::string f = dosya();
        if (!hazirMi(f)) {
            std::fprintf(stderr, "generating %s ...\n", f.c_str());
            uret(f);
        }
        util::setTaksimat(Agirlik::fromString("1 kg"));
        return f;
    }();
    return file;
}

RaporFiltresi filtre(bool yil, bool plaka)
{
    RaporFiltresi f;
    // yil selects the whole of 2023 and otherwise March 2023. plaka narrows the filter to one
    // plate, PL77.
    f.baslangicTarihi = DateTime::parse(yil ? "2023-01-01 00:00:00" : "2023-03-01 00:00:00");
    f.bitisTarihi = DateTime::parse(yil ? "2023-12-31 23:59:59" : "2023-03-31 23:59:59");
    if (plaka)
        f.plaka = Plaka("PL77");
    return f;
}

constexpr int EKRAN = 30;  // rows of the report grid's first screen

// Arguments are (yil, plaka, liste). liste = 1 also reads the first EKRAN rows, as the grid shows
// them. say keeps the last iteration's count.
void BM_Rapor(benchmark::State& state)
{
    SQLiteDatabase db(hazirDosya());
    RaporFiltresi f = filtre(state.range(0), state.range(1));
    std::size_t ekran = state.range(2) ? EKRAN : 0;
    long long say = 0;
    for (auto _ : state) {
        RaporVerisi r = db.raporVer(f);
        // The min lets a report with fewer than EKRAN records be read without going past its end.
        for (std::size_t i = 0; i < std::min<std::size_t>(ekran, r.ciftTartilar->size()); ++i)
            benchmark::DoNotOptimize(r.ciftTartilar->at(i));
        say = r.say;
    }
    state.counters["say"] = static_cast<double>(say);
}

// The same statements straight through the C API: the report query, then the two
// reads of every record of the first window (50), as the list loads it.
void BM_Rapor_Raw(benchmark::State& state)
{
    // A new connection is opened and closed in every iteration, so that cost is timed too. The
    // return codes here go unchecked.
    const std::string& file = hazirDosya();
    RaporFiltresi f = filtre(state.range(0), state.range(1));
    std::string sql = raporSorgusuSql(f);
    long long say = 0;
    for (auto _ : state) {
        sqlite3* h = nullptr;
        sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr);
        // Parameters are bound in order: the plate first if the filter has one, then the two
        // dates. The end date is passed one second later, so 2023-12-31 23:59:59 becomes
        // 2024-01-01 00:00:00.
        int p = 1;
        if (f.plaka)
            sqlite3_bind_text(s, p++, f.plaka->ad().c_str(), -1, SQLITE_TRANSIENT);
        std::string b1 = f.baslangicTarihi->str(), b2 = f.bitisTarihi->addSeconds(1).str();
        sqlite3_bind_text(s, p++, b1.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, p++, b2.c_str(), -1, SQLITE_TRANSIENT);
        std::vector<long long> ids;
        long long toplam = 0;
        // Column 0 is collected as the record id, and column 1 is summed so the total is actually
        // read.
        while (sqlite3_step(s) == SQLITE_ROW) {
            ids.push_back(sqlite3_column_int64(s, 0));
            toplam += sqlite3_column_int64(s, 1);
        }
        sqlite3_finalize(s);
        sqlite3_stmt *q1 = nullptr, *q2 = nullptr;
        // Both weighings are inner-joined. For a waiting record, whose tek_tarti2_id is NULL, this
        // query therefore returns no row.
        sqlite3_prepare_v2(h,
                           "SELECT ct.fis_no, p.ad, ct.net, t1.agirlik, t1.tarih_saat, t1.kayit_no, o1.ad, t1.flag, "
                           "t2.agirlik, t2.tarih_saat, t2.kayit_no, o2.ad, t2.flag, ct.flag FROM cift_tarti ct "
                           "JOIN plaka p ON p.id = ct.plaka_id "
                           "JOIN tek_tarti t1 ON t1.id = ct.tek_tarti1_id JOIN koperator o1 ON o1.id = t1.k_operator_id "
                           "JOIN tek_tarti t2 ON t2.id = ct.tek_tarti2_id JOIN koperator o2 ON o2.id = t2.k_operator_id "
                           "WHERE ct.id = ?",
                           -1, &q1, nullptr);
        sqlite3_prepare_v2(h,
                           "SELECT ka.id, ka.ad, k.ad FROM cift_tarti_kod x JOIN kod k ON k.id = x.kod_id "
                           "JOIN kod_alan ka ON ka.id = k.kod_alan_id WHERE x.cift_tarti_id = ? ORDER BY ka.id",
                           -1, &q2, nullptr);
        // Each of at most 50 ids runs both queries. The reset after each one lets the next id be
        // bound to the same statement.
        for (std::size_t i = 0; i < std::min<std::size_t>(50, ids.size()); ++i) {
            for (sqlite3_stmt* q : {q1, q2}) {
                sqlite3_bind_int64(q, 1, ids[i]);
                while (sqlite3_step(q) == SQLITE_ROW)
                    for (int c = 0; c < sqlite3_column_count(q); ++c)
                        benchmark::DoNotOptimize(sqlite3_column_text(q, c));
                sqlite3_reset(q);
            }
        }
        sqlite3_finalize(q1);
        sqlite3_finalize(q2);
        sqlite3_close(h);
        say = static_cast<long long>(ids.size());
        benchmark::DoNotOptimize(toplam);
    }
    state.counters["say"] = static_cast<double>(say);
}

// Expands to the four combinations of yil and plaka with liste fixed at e. BM_Rapor runs eight
// cases and the raw version only the four with liste.
#define RAPOR_ARGS(e) \
    ArgNames({"yil", "plaka", "liste"})->Args({0, 0, e})->Args({0, 1, e})->Args({1, 0, e})->Args({1, 1, e})
// With liste:0 the report query alone (count, total, ids), without reading the list.
BENCHMARK(BM_Rapor)->RAPOR_ARGS(1)->RAPOR_ARGS(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rapor_Raw)->RAPOR_ARGS(1)->Unit(benchmark::kMillisecond);

// A first weighing and its completion, each in its own transaction.
void BM_Tarti(benchmark::State& state)
{
    // This works on the shared file itself, not a copy. Each iteration leaves one more completed
    // record behind, with an id above the range hazirMi counts.
    SQLiteDatabase db(hazirDosya());
    int n = 0;
    for (auto _ : state) {
        ++n;
        KOperator op("OPERATOR3", std::string("d"), false, false);
        db.connect();
        db.startTransaction();
        DatabaseBilgi b = db.get_DatabaseBilgi();
        // The ticket number comes from database_bilgi and the plate cycles through PL1 to PL2000.
        // Codes F5, Y7 and C9 match the raw variant's kod ids 5, 207 and 409.
        CiftTarti c(std::nullopt, *b.siradakiFisNo(), Plaka("PL" + std::to_string(1 + n % PLAKA)),
                    std::vector<Kod>{Kod(KodAlan(1, "Firma"), "F5"), Kod(KodAlan(2, "Yer"), "Y7"),
                                     Kod(KodAlan(3, "Cins"), "C9")},
                    TekTarti(Agirlik(20000 + n), DateTime::now(), std::nullopt, op), std::nullopt, std::nullopt,
                    CiftTarti::FLAG_BEKLIYOR);
        db.insert_CiftTarti(c);
        db.bekleyenEkle(c);
        // The next ticket number is advanced and stored in the same transaction as the insert.
        b.setSiradakiFisNo(util::fisNoArttir(*b.siradakiFisNo()));
        db.update_DatabaseBilgi(b);
        db.commitTransaction();
        db.close();

        db.connect();
        db.startTransaction();
        // The second transaction removes the record from the waiting list, adds the second
        // weighing and marks it ended.
        db.bekleyenSil(c);
        c.setTekTarti2(TekTarti(Agirlik(5000), DateTime::now(), std::nullopt, op));
        c.setFlag(CiftTarti::FLAG_NORMAL);
        db.update_CiftTarti(c);
        db.commitTransaction();
        db.close();
    }
}

// The inserts and updates those two transactions need, straight, with the ids
// known, at the synchronous level of the argument: 2 is FULL, SQLite's default
// here; 3 is EXTRA, which the database layer sets (the journal's deletion also
// syncs its folder). The difference is the cost of EXTRA per weighing.
void BM_Tarti_Raw(benchmark::State& state)
{
    const std::string& file = hazirDosya();
    // The argument is the level itself: 2 or 3.
    const std::string senkron = "PRAGMA synchronous = " + std::to_string(state.range(0));
    auto ac = [&] {
        sqlite3* h = nullptr;
        sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr);
        // With a five-second busy timeout, a lock held by another connection makes the statement
        // wait instead of failing at once.
        sqlite3_busy_timeout(h, 5000);
        check(sqlite3_exec(h, senkron.c_str(), nullptr, nullptr, nullptr), h);
        return h;
    };
    int n = 0;
    for (auto _ : state) {
        ++n;
        sqlite3* h = ac();
        std::string now = DateTime::now().str();
        // BEGIN IMMEDIATE takes the write lock at the start, before the ticket number is read.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        long long fis = rawCount(h, "SELECT siradaki_fis_no FROM database_bilgi WHERE id = 1");
        {
            Stmt t(h, "INSERT INTO tek_tarti (agirlik, tarih_saat, kayit_no, k_operator_id, flag) VALUES (?, ?, NULL, 3, 1)");
            sqlite3_bind_int(t.s, 1, 20000 + n);
            sqlite3_bind_text(t.s, 2, now.c_str(), -1, SQLITE_TRANSIENT);
            t.run();
        }
        // No id is supplied, so the new tek_tarti id is read back from the connection.
        long long t1 = sqlite3_last_insert_rowid(h);
        {
            Stmt c(h, "INSERT INTO cift_tarti (fis_no, plaka_id, tek_tarti1_id, flag) VALUES (?, ?, ?, 1)");
            sqlite3_bind_int64(c.s, 1, fis);
            sqlite3_bind_int(c.s, 2, 1 + n % PLAKA);
            sqlite3_bind_int64(c.s, 3, t1);
            c.run();
        }
        long long id = sqlite3_last_insert_rowid(h);
        {
            Stmt k(h, "INSERT INTO cift_tarti_kod (cift_tarti_id, kod_id) VALUES (?, ?)");
            // These are the generator's ids for F5, Y7 and C9 (5, 200 + 7, 400 + 9).
            for (int kod : {5, KOD + 7, 2 * KOD + 9}) {
                sqlite3_bind_int64(k.s, 1, id);
                sqlite3_bind_int(k.s, 2, kod);
                k.run();
            }
            Stmt b(h, "INSERT INTO bekleyen (cift_tarti_id) VALUES (?)");
            sqlite3_bind_int64(b.s, 1, id);
            b.run();
            Stmt u(h, "UPDATE database_bilgi SET siradaki_fis_no = ? WHERE id = 1");
            sqlite3_bind_int64(u.s, 1, util::fisNoArttir(static_cast<int>(fis)));
            u.run();
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);

        h = ac();
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        {
            Stmt d(h, "DELETE FROM bekleyen WHERE cift_tarti_id = ?");
            sqlite3_bind_int64(d.s, 1, id);
            d.run();
            Stmt t(h, "INSERT INTO tek_tarti (agirlik, tarih_saat, kayit_no, k_operator_id, flag) VALUES (5000, ?, NULL, 3, 1)");
            sqlite3_bind_text(t.s, 1, now.c_str(), -1, SQLITE_TRANSIENT);
            t.run();
            long long t2 = sqlite3_last_insert_rowid(h);
            Stmt u(h, "UPDATE cift_tarti SET tek_tarti2_id = ?, net = ?, flag = 2 WHERE id = ?");
            sqlite3_bind_int64(u.s, 1, t2);
            // The net equals the first weight (20000 + n) minus the second (5000).
            sqlite3_bind_int64(u.s, 2, 15000 + n);
            sqlite3_bind_int64(u.s, 3, id);
            u.run();
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
}

BENCHMARK(BM_Tarti)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_Tarti_Raw)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(50);

// What the operator program loads at its start, in one transaction rolled back.
void BM_Acilis(benchmark::State& state)
{
    // The transaction is rolled back, so each iteration reads the same data and leaves nothing
    // behind.
    SQLiteDatabase db(hazirDosya());
    std::size_t n = 0;
    for (auto _ : state) {
        db.connect();
        db.startTransaction();
        // Assignment restarts the total each iteration, and the sum of all lists loaded is
        // reported as kayit.
        n = db.bekleyenCiftTartilariGetir().size();
        n += db.getAll_Plaka().size();
        for (const KodAlan& a : db.getAll_KodAlan())
            n += db.getAll_Kod(a).size();
        n += db.getAll_KOperator().size();
        n += db.getAll_SabitDara().size();
        db.rollbackTransaction();
        db.close();
    }
    state.counters["kayit"] = static_cast<double>(n);
}
BENCHMARK(BM_Acilis)->Unit(benchmark::kMillisecond);

void BM_EnSonCiftTartilar(benchmark::State& state)
{
    SQLiteDatabase db(hazirDosya());
    for (auto _ : state)
        benchmark::DoNotOptimize(db.enSonCiftTartilariGetir());
}
BENCHMARK(BM_EnSonCiftTartilar)->Unit(benchmark::kMillisecond)->Iterations(3);

long long rssKb()
{
    std::ifstream in("/proc/self/statm");
    long long size = 0, rss = 0;
    in >> size >> rss;
    // The second field of /proc/self/statm is the resident size in pages. Multiplying by the page
    // size in KiB (4 for 4,096-byte pages) gives KiB.
    return rss * (sysconf(_SC_PAGESIZE) / 1024);
}

// Walks a lazy list over every ended weighing; reports the growth of the resident size.
void BM_TumListe(benchmark::State& state)
{
    SQLiteDatabase db(hazirDosya());
    // once is taken before any list exists. tepe keeps the highest size seen.
    long long once = rssKb(), tepe = once;
    for (auto _ : state) {
        RaporVerisi r = db.raporVer();
        for (std::size_t i = 0; i < r.ciftTartilar->size(); ++i) {
            benchmark::DoNotOptimize(r.ciftTartilar->at(i));
            // The size is sampled at rows 0, 50,000, 100,000 and so on, and again after the walk.
            // A peak between samples is not seen.
            if (i % 50000 == 0)
                tepe = std::max(tepe, rssKb());
        }
        tepe = std::max(tepe, rssKb());
    }
    // Reported in MB, as the peak minus the size at the start.
    state.counters["rss_artis_MB"] = static_cast<double>(tepe - once) / 1024.0;
}
BENCHMARK(BM_TumListe)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// BENCHMARK_MAIN supplies main. Unlike bench_dalmora, this program starts no child processes.
BENCHMARK_MAIN();
