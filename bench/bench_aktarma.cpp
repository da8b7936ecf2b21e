// Exports and imports of the administration program on a database of 1,000,000
// ended weighings (2,000 plates, 3 code fields of 200 values, 10 operators), and
// the change detection that Save and Exit run, with 2,000 operators and 50
// ticket variables. Peak memory is reported as the process's high-water mark.
// Beside them, page 13's import of a database of 150,000 plates, 50,000 codes
// and 2,000 operators, from OK to the closing box, against a plain SQL
// insert-if-absent copy of the same rows, both in each iteration. Last, the
// save (Ctrl-S) of an import of 150,040 plates, 40,000 constant tares and
// 20,009 codes, into a small installation and into the file of 1,000,000
// weighings, against a sqlite3 copy of the same rows, with the longest time a
// second program was refused the write lock and a plain read during each; and
// the saves of two imports of that size whose constant tares were weighed on
// 40 mornings (1,000 in each second), into a small installation and then into
// the file that holds the first, against prepared inserts of the same rows.
//
// The database is generated once into $ZOZERE_BENCH_AKTARMA_DB (default
// /tmp/zozere-bench-aktarma.dat) and reused while it has the expected rows.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "dalmora/buyuk_kaynak.h"
#include "dalmora/fakes.h"
#include "dalmora/presenter/aktarma_presenter.h"

using namespace zozere;
namespace fs = std::filesystem;

namespace {

constexpr long long TARTI = 1000000;

std::string dosya()
{
    const char* e = std::getenv("ZOZERE_BENCH_AKTARMA_DB");
    return e ? e : "/tmp/zozere-bench-aktarma.dat";
}

void sql(sqlite3* h, const std::string& q)
{
    char* err = nullptr;
    if (sqlite3_exec(h, q.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(m);
    }
}

// The database at `file`, open for writing.
sqlite3* ac(const fs::path& file)
{
    sqlite3* h = nullptr;
    if (sqlite3_open(file.c_str(), &h) != SQLITE_OK) {
        sqlite3_close(h);
        throw std::runtime_error("open " + file.string());
    }
    return h;
}

// `hedef` open with `kaynak` attached as `k`.
sqlite3* ekliAc(const fs::path& hedef, const fs::path& kaynak)
{
    sqlite3* h = ac(hedef);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "ATTACH DATABASE ?1 AS k", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, kaynak.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
    return h;
}

// Rows 1 to `n` of a recursive count, for INSERT ... SELECT.
std::string sayac(int n)
{
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(n) + ") ";
}

long long say(const std::string& file, const char* q)
{
    sqlite3* h = nullptr;
    long long n = -1;
    if (sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, q, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(h);
    return n;
}

// The schema of the creation code, the rows by SQL of their own.
void uret(const std::string& file)
{
    SQLiteDatabase(file).create();
    sqlite3* h = ac(file);
    const std::string n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ";
    sql(h, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -200000; BEGIN;"
           "INSERT INTO database_bilgi VALUES (1, 'x', '2020-01-01 00:00:00', 1, '" +
               ZozereApp::VERSION.string() +
               "', '1 kg');"
               "INSERT INTO tarti_kacirma_kontrol VALUES (1, 0, 400);"
               "INSERT INTO fis_baslik (text, genis, dar) VALUES ('BASLIK', 1, 0);"
               "INSERT INTO kod_alan (id, ad) VALUES (1, 'Firma'), (2, 'Yer'), (3, 'Cins');");
    sql(h, n + "10) INSERT INTO koperator (id, ad, sifre, silindi, birinci_tarti_silebilir) "
               "SELECT i, 'OPERATOR' || i, 'd', 0, 0 FROM n;");
    sql(h, n + "2000) INSERT INTO plaka (id, ad) SELECT i, 'PL' || i FROM n;");
    sql(h, n + "600) INSERT INTO kod (id, ad, kod_alan_id, gorunur) SELECT i, 'K' || i, (i - 1) / 200 + 1, 1 FROM n;");
    sql(h, n + std::to_string(2 * TARTI) +
               ") INSERT INTO tek_tarti (id, agirlik, tarih_saat, kayit_no, k_operator_id, flag) "
               "SELECT i, 3000 + (i * 7919) % 30000, datetime('2020-01-01', '+' || (i * 78) || ' seconds'), NULL, "
               "1 + i % 10, 1 FROM n;");
    sql(h, n + std::to_string(TARTI) +
               ") INSERT INTO cift_tarti (id, fis_no, plaka_id, tek_tarti1_id, tek_tarti2_id, net, flag) "
               "SELECT i, (i - 1) % 99999 + 1, 1 + i % 2000, 2 * i - 1, 2 * i, 1000, 2 FROM n;");
    sql(h, n + std::to_string(TARTI) +
               ") INSERT INTO cift_tarti_kod (cift_tarti_id, kod_id) SELECT i, 1 + i % 200 FROM n "
               "UNION ALL SELECT i, 201 + i % 200 FROM n UNION ALL SELECT i, 401 + i % 200 FROM n;");
    sql(h, n + "100) INSERT INTO sabit_dara (plaka_id, tek_tarti_id) SELECT i, 2 * i FROM n;");
    sql(h, "COMMIT;");
    sqlite3_close(h);
}

const std::string& kaynak()
{
    static const std::string file = [] {
        std::string f = dosya();
        if (say(f, "SELECT COUNT(*) FROM cift_tarti") != TARTI) {
            std::fprintf(stderr, "generating %s ...\n", f.c_str());
            uret(f);
        }
        return f;
    }();
    return file;
}

long long tepeBellekKb()
{
    std::ifstream in("/proc/self/status");
    std::string satir;
    while (std::getline(in, satir))
        if (satir.rfind("VmHWM:", 0) == 0)
            return std::stoll(satir.substr(6));
    return -1;
}

void BM_ExportDb(benchmark::State& state)
{
    test::TempDir dir;
    SQLiteDatabase db(kaynak());
    const fs::path hedef = dir.path() / "veritabani_kopya.dat";
    for (auto _ : state)
        db.yedekle(hedef);
    state.counters["MiB"] = static_cast<double>(fs::file_size(hedef)) / (1024.0 * 1024.0);
    state.counters["peak_kB"] = static_cast<double>(tepeBellekKb());
}
BENCHMARK(BM_ExportDb)->Unit(benchmark::kMillisecond)->Iterations(3);

// Every box ticked, OK pressed at once.
// The administrator's login answered with the password, and the main window a
// fake `V` held in `view`, for the administration presenter made next.
template <class V>
void yoneticiOlarak(std::unique_ptr<V>& view)
{
    test::GirisDialog::kur();
    test::GirisDialog::betik = [](test::FakeGiris& v, YoneticiGirisPresenter& g) {
        v.metin = test::YONETICI_SIFRESI;
        g.girisYap();
    };
    ViewFactory<IDalmoraView, DalmoraPresenter&>::install([&view](DalmoraPresenter&) -> IDalmoraView* {
        view = std::make_unique<V>();
        return view.get();
    });
}

struct BenchDbImport : test::FakeView<IDbImportView> {
    std::string yol;
    std::string dosya() const override { return yol; }
    bool plakalar() const override { return true; }
    bool operatorler() const override { return true; }
    bool kodAlanDegerleri() const override { return true; }
    bool yoneticiSifresi() const override { return true; }
    bool baslik() const override { return true; }
    bool siradakiFisNo() const override { return true; }
    bool sabitDaralar() const override { return true; }
    bool tartiKacirma() const override { return true; }
    void dosyaOdakla() override {}
    void sabitDaralarOdakla() override {}
    void tartiKacirmaOdakla() override {}
};

class Ana : public Presenter {
public:
    wxWindow* window() const override { return nullptr; }
};

void BM_ImportDb(benchmark::State& state)
{
    const std::string yol = kaynak();
    util::setTaksimat(Agirlik::fromString("1 kg"));
    std::vector<std::unique_ptr<BenchDbImport>> views;
    ViewFactory<IDbImportView, DbImportPresenter&>::install([&](DbImportPresenter& p) -> IDbImportView* {
        views.push_back(std::make_unique<BenchDbImport>());
        BenchDbImport* v = views.back().get();
        v->yol = yol;
        v->acikken = [&p] { p.tamamSecildi(); };
        return v;
    });
    const std::vector<KodAlan> alanlar = {KodAlan(1, "Firma"), KodAlan(2, "Yer"), KodAlan(3, "Cins")};
    const std::map<std::string, SabitDara> daralar;
    Ana ana;
    std::size_t plaka = 0;
    for (auto _ : state) {
        DbImportPresenter d(ana, alanlar, daralar);
        if (!d.result())
            state.SkipWithError("import failed");
        plaka = d.plakalar ? d.plakalar->size() : 0;
        views.clear();
    }
    ViewFactory<IDbImportView, DbImportPresenter&>::install({});
    state.counters["plates"] = static_cast<double>(plaka);
    state.counters["peak_kB"] = static_cast<double>(tepeBellekKb());
}
BENCHMARK(BM_ImportDb)->Unit(benchmark::kMillisecond)->Iterations(3);

// The program started on an installation of 2,000 operators and 50 variables;
// each iteration is the comparison Save and Exit make when nothing changed.
void BM_Degistimi(benchmark::State& state)
{
    test::TempDir root;
    test::useInstallationRoot(root.path());
    test::tekilleriSifirla();
    test::dalmoraKurulumu();
    {
        util::setTaksimat(Agirlik::fromString("1 kg"));
        Database& db = Database::getInstance();
        DatabaseOturumu o(db);
        DatabaseIslemi t(db);
        for (int i = 0; i < 2000; ++i)
            db.insert_KOperator(KOperator("OP" + std::to_string(i), util::u_checksum("x"), i % 7 == 0, false));
        t.commit();
        FisFormat f;
        for (int i = 0; i < 50; ++i)
            f.degiskenler.emplace_back("DEGISKEN" + std::to_string(i), "deger " + std::to_string(i));
        f.dosyayaKaydet();
        test::tekilleriSifirla();
    }
    std::unique_ptr<test::FakeDalmoraView> view;
    yoneticiOlarak(view);
    DalmoraPresenter p;
    bool degisti = false;
    for (auto _ : state)
        degisti = p.degistimi();
    if (degisti)
        state.SkipWithError("a change was found where none was made");
    state.counters["operators"] = static_cast<double>(view->operatorler.size());
    test::GirisDialog::temizle();
    ViewFactory<IDalmoraView, DalmoraPresenter&>::install({});
}
BENCHMARK(BM_Degistimi)->Unit(benchmark::kMicrosecond);


// --- page 13's import of a large database against plain SQL ---

constexpr int BUYUK_PLAKA = 150000, BUYUK_KOD = 50000, BUYUK_OPERATOR = 2000;

// A source database of the creation code's schema at `f`, open in one
// transaction: its information row with `ozet` (the administrator digest),
// the control on or off, a header line, the code fields `alanlar` and `plaka`
// plates in the national pattern. The caller adds its rows and commits.
sqlite3* kaynakAc(const fs::path& f, const std::string& ozet, bool kacirma, const char* alanlar, int plaka,
                  int ilkPlaka = 0)
{
    SQLiteDatabase(f).create();
    sqlite3* h = ac(f);
    sql(h, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN;"
           "INSERT INTO database_bilgi VALUES (1, '" + ozet + "', '2020-01-01 00:00:00', 7, '" +
               ZozereApp::VERSION.string() + "', '1 kg');" + "INSERT INTO tarti_kacirma_kontrol VALUES (1, " +
               (kacirma ? "1" : "0") + ", 400);" + "INSERT INTO fis_baslik (text, genis, dar) VALUES ('BASLIK', 1, 0);" +
               "INSERT INTO kod_alan (id, ad) VALUES " + alanlar + ";");
    sql(h, sayac(plaka) + "INSERT INTO plaka (id, ad) SELECT i, printf('%02d %s %03d', j % 81 + 1, "
                          "char(65 + j / 1000 % 26, 65 + j / 26000 % 26, 65 + j / 676000 % 26), j % 1000) "
                          "FROM (SELECT i, i + " +
                              std::to_string(ilkPlaka) + " AS j FROM n);");
    return h;
}

// Plates in the national pattern, codes over the installation's two fields and
// one it lacks, operators with digests (every tenth deleted); no weighings.
const fs::path& buyukKaynak()
{
    static test::TempDir dir;
    static const fs::path file = [] {
        fs::path f = dir.path() / "buyuk.dat";
        sqlite3* h = kaynakAc(f, "x", false, "(1, 'FIRMA'), (2, 'yer'), (3, 'Cins')", BUYUK_PLAKA);
        sql(h, sayac(BUYUK_KOD) +
                   "INSERT INTO kod (id, ad, kod_alan_id, gorunur) SELECT i, 'KOD ' || i, (i - 1) % 3 + 1, "
                   "i % 7 <> 0 FROM n;");
        sql(h, sayac(BUYUK_OPERATOR) +
                   "INSERT INTO koperator (id, ad, sifre, silindi, birinci_tarti_silebilir) "
                   "SELECT i, 'OPERATOR ' || i, 'd' || i, i % 10 = 0, i % 2 FROM n;");
        sql(h, "COMMIT;");
        sqlite3_close(h);
        return f;
    }();
    return file;
}

// Plates, codes and operators only, as an administrator merging another station's lists.
struct ListeDbImport : BenchDbImport {
    bool yoneticiSifresi() const override { return false; }
    bool baslik() const override { return false; }
    bool siradakiFisNo() const override { return false; }
    bool sabitDaralar() const override { return false; }
    bool tartiKacirma() const override { return false; }
};

// The main window's fake, which notes when the closing box shows.
class SaatliDalmoraView : public test::FakeDalmoraView {
public:
    void showInfo(const std::string& m) override
    {
        kapanis = std::chrono::steady_clock::now();
        test::FakeDalmoraView::showInfo(m);
    }
    std::chrono::steady_clock::time_point kapanis;
};

// The source's plates and codes the installation lacks, by SQL alone.
constexpr const char* PLAKA_KOD_EKLE =
    "INSERT INTO plaka (ad) SELECT ad FROM k.plaka WHERE ad NOT IN (SELECT ad FROM main.plaka) ORDER BY id;"
    "INSERT INTO kod (ad, kod_alan_id, gorunur) SELECT c.ad, a.id, c.gorunur FROM k.kod c "
    "JOIN k.kod_alan ka ON ka.id = c.kod_alan_id JOIN main.kod_alan a ON upper(a.ad) = upper(ka.ad) "
    "WHERE NOT EXISTS (SELECT 1 FROM main.kod m WHERE m.kod_alan_id = a.id AND m.ad = c.ad) ORDER BY c.id;";

// The same rows by SQL alone into the installation's database: the source
// attached, one insert-if-absent per table, one commit.
double duzSqlEkle(const fs::path& hedef, const fs::path& kaynak)
{
    const auto t0 = std::chrono::steady_clock::now();
    sqlite3* h = ekliAc(hedef, kaynak);
    sql(h, std::string("BEGIN;") + PLAKA_KOD_EKLE +
           "INSERT INTO koperator (ad, sifre, silindi, birinci_tarti_silebilir) "
           "SELECT ad, sifre, 0, birinci_tarti_silebilir FROM k.koperator "
           "WHERE silindi = 0 AND ad NOT IN (SELECT ad FROM main.koperator) ORDER BY id;"
           "COMMIT; DETACH DATABASE k;");
    sqlite3_close(h);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Each iteration: a new installation; the SQL copy into a copy of its database,
// then the program started on it and the import from OK to the closing box.
// The iteration's time is the program's; `sql_ms` and `ratio` set it beside SQL.
void BM_ImportDbBuyuk(benchmark::State& state)
{
    const fs::path kaynak = buyukKaynak();
    double sqlToplam = 0, programToplam = 0, kayitToplam = 0;
    std::size_t plaka = 0, kod = 0;
    for (auto _ : state) {
        test::TempDir root;
        test::useInstallationRoot(root.path());
        test::tekilleriSifirla();
        test::dalmoraKurulumu();
        test::ekran() = test::Ekran{};
        const fs::path kopya = root.path() / "kopya.dat";
        fs::copy_file(Database::PATH(), kopya);
        const double sqlSaniye = duzSqlEkle(kopya, kaynak);

        std::unique_ptr<SaatliDalmoraView> view;
        yoneticiOlarak(view);
        std::chrono::steady_clock::time_point tamam;
        std::vector<std::unique_ptr<ListeDbImport>> views;
        ViewFactory<IDbImportView, DbImportPresenter&>::install([&](DbImportPresenter& d) -> IDbImportView* {
            views.push_back(std::make_unique<ListeDbImport>());
            ListeDbImport* v = views.back().get();
            v->yol = kaynak.string();
            v->acikken = [&tamam, &d] {
                tamam = std::chrono::steady_clock::now();
                d.tamamSecildi();
            };
            return v;
        });
        {
            DalmoraPresenter p;
            p.importDb();
            if (test::ekran().son() != "Information has been imported successfully.")
                state.SkipWithError("import failed");
            plaka = p.importedPlakalar ? p.importedPlakalar->size() : 0;
            kod = 0;
            if (p.importedKodlar)
                for (const auto& alan : *p.importedKodlar)
                    kod += alan.size();
            // The save that follows stores them (beside the figures, not in them).
            const auto k0 = std::chrono::steady_clock::now();
            p.ayarlariKaydet();
            kayitToplam += std::chrono::duration<double>(std::chrono::steady_clock::now() - k0).count();
            if (!test::ekran().hatalar().empty())
                state.SkipWithError("save failed");
        }
        const double programSaniye = std::chrono::duration<double>(view->kapanis - tamam).count();
        state.SetIterationTime(programSaniye);
        sqlToplam += sqlSaniye;
        programToplam += programSaniye;
        ViewFactory<IDbImportView, DbImportPresenter&>::install({});
        ViewFactory<IDalmoraView, DalmoraPresenter&>::install({});
        test::GirisDialog::temizle();
        test::tekilleriSifirla();
    }
    state.counters["sql_ms"] = 1000.0 * sqlToplam / static_cast<double>(state.iterations());
    state.counters["ratio"] = sqlToplam > 0 ? programToplam / sqlToplam : 0;
    state.counters["save_ms"] = 1000.0 * kayitToplam / static_cast<double>(state.iterations());
    state.counters["plates"] = static_cast<double>(plaka);
    state.counters["codes"] = static_cast<double>(kod);
}
BENCHMARK(BM_ImportDbBuyuk)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();


// --- the save of a large import against a plain SQL copy, and the lock it holds ---

constexpr int KAYIT_PLAKA = 150040, KAYIT_DARA = 40000, KAYIT_KOD = 20009, KAYIT_OPERATOR = 50;
constexpr int KAYIT_ORTAK_DARA = 100;  // plates with a constant tare on both sides (overwritten)

// Plates in the national pattern, constant tares on every third plate with
// their weighings by 50 operators, codes over the installation's two fields,
// a few missed-weighing records.
const fs::path& kayitKaynagi()
{
    static test::TempDir dir;
    static const fs::path file = [] {
        fs::path f = dir.path() / "kayit.dat";
        sqlite3* h = kaynakAc(f, util::u_checksum("kaynak"), true, "(1, 'FIRMA'), (2, 'yer')", KAYIT_PLAKA);
        sql(h, sayac(KAYIT_OPERATOR) +
                   "INSERT INTO koperator (id, ad, sifre, silindi, birinci_tarti_silebilir) "
                   "SELECT i, 'TARTICI ' || i, 'd' || i, 0, 0 FROM n;");
        sql(h, sayac(KAYIT_DARA) +
                   "INSERT INTO tek_tarti (id, agirlik, tarih_saat, kayit_no, k_operator_id, flag) "
                   "SELECT i, 3000 + i % 9000, datetime('2021-01-01', '+' || (i * 97) || ' seconds'), NULL, "
                   "1 + i % " +
                   std::to_string(KAYIT_OPERATOR) + ", 1 FROM n;");
        sql(h, sayac(KAYIT_DARA) + "INSERT INTO sabit_dara (plaka_id, tek_tarti_id) SELECT 3 * i, i FROM n;");
        sql(h, sayac(KAYIT_KOD) +
                   "INSERT INTO kod (id, ad, kod_alan_id, gorunur) SELECT i, 'KOD ' || i, (i - 1) % 2 + 1, "
                   "i % 7 <> 0 FROM n;");
        sql(h, sayac(40) + "INSERT INTO tarti_kacirma (k_operator_id, tarih, durum, plaka_id, gozlenen_max_agirlik) "
                   "SELECT 1 + i % 5, datetime('2022-01-01', '+' || i || ' minutes'), 0, NULL, 1000 + i FROM n;");
        sql(h, "COMMIT;");
        sqlite3_close(h);
        return f;
    }();
    return file;
}

// The installation's own constant tares on the first plates of the source that
// have one. With `tartili` its database is the file of 1,000,000 weighings.
void hedefiHazirla(const fs::path& hedef, bool tartili)
{
    if (tartili) {
        fs::copy_file(kaynak(), hedef, fs::copy_options::overwrite_existing);
        sqlite3* h = ac(hedef);
        sql(h, "UPDATE database_bilgi SET yonetici_sifresi = '" + util::u_checksum(test::YONETICI_SIFRESI) + "';");
        sqlite3_close(h);
    }
    sqlite3* h = ekliAc(hedef, kayitKaynagi());
    const std::string n = sayac(KAYIT_ORTAK_DARA);
    sql(h, "BEGIN;" + n +
               "INSERT INTO plaka (ad) SELECT p.ad FROM n JOIN k.plaka p ON p.id = 3 * n.i;" + n +
               "INSERT INTO tek_tarti (agirlik, tarih_saat, kayit_no, k_operator_id, flag) "
               "SELECT 5000 + i, datetime('2030-01-01', '+' || i || ' minutes'), NULL, 1, 1 FROM n;" +
               n +
               "INSERT INTO sabit_dara (plaka_id, tek_tarti_id) SELECT mp.id, t.id FROM n "
               "JOIN k.plaka p ON p.id = 3 * n.i JOIN main.plaka mp ON mp.ad = p.ad "
               "JOIN tek_tarti t ON t.tarih_saat = datetime('2030-01-01', '+' || n.i || ' minutes');"
               "COMMIT; DETACH DATABASE k;");
    sqlite3_close(h);
}

// A second program on the file, probing every millisecond.
constexpr std::chrono::milliseconds YOKLAMA{1};

// The same rows by the sqlite3 library alone into a copy of the installation's
// database: plates, codes and operators by INSERT ... SELECT, each constant tare
// by prepared statements (its weighing, then the tare replaced or added), one
// commit.
double duzSqlKaydet(const fs::path& hedef, const fs::path& kaynak)
{
    const auto t0 = std::chrono::steady_clock::now();
    sqlite3* h = ekliAc(hedef, kaynak);
    sql(h, std::string("PRAGMA synchronous = EXTRA; BEGIN IMMEDIATE;") + PLAKA_KOD_EKLE +
           "INSERT INTO koperator (ad, sifre, silindi, birinci_tarti_silebilir) "
           "SELECT ad, sifre, 1, birinci_tarti_silebilir FROM k.koperator "
           "WHERE ad NOT IN (SELECT ad FROM main.koperator) ORDER BY id;");
    auto hazirla = [h](const char* q) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, q, -1, &s, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(h));
        return s;
    };
    sqlite3_stmt* oku = hazirla(
        "SELECT mp.id, t.agirlik, t.tarih_saat, t.kayit_no, mo.id, t.flag FROM k.sabit_dara s "
        "JOIN k.plaka p ON p.id = s.plaka_id JOIN main.plaka mp ON mp.ad = p.ad "
        "JOIN k.tek_tarti t ON t.id = s.tek_tarti_id JOIN k.koperator o ON o.id = t.k_operator_id "
        "JOIN main.koperator mo ON mo.ad = o.ad ORDER BY s.id");
    sqlite3_stmt* tekEkle = hazirla(
        "INSERT INTO tek_tarti (agirlik, tarih_saat, kayit_no, k_operator_id, flag) VALUES (?1, ?2, ?3, ?4, ?5)");
    sqlite3_stmt* daraGuncelle = hazirla("UPDATE sabit_dara SET tek_tarti_id = ?2 WHERE plaka_id = ?1");
    sqlite3_stmt* daraEkle = hazirla("INSERT INTO sabit_dara (plaka_id, tek_tarti_id) VALUES (?1, ?2)");
    while (sqlite3_step(oku) == SQLITE_ROW) {
        for (int i = 1; i <= 5; ++i)
            sqlite3_bind_value(tekEkle, i, sqlite3_column_value(oku, i));
        sqlite3_step(tekEkle);
        sqlite3_reset(tekEkle);
        const sqlite3_int64 tt = sqlite3_last_insert_rowid(h);
        sqlite3_bind_int64(daraGuncelle, 1, sqlite3_column_int64(oku, 0));
        sqlite3_bind_int64(daraGuncelle, 2, tt);
        sqlite3_step(daraGuncelle);
        sqlite3_reset(daraGuncelle);
        if (sqlite3_changes(h) == 0) {
            sqlite3_bind_int64(daraEkle, 1, sqlite3_column_int64(oku, 0));
            sqlite3_bind_int64(daraEkle, 2, tt);
            sqlite3_step(daraEkle);
            sqlite3_reset(daraEkle);
        }
    }
    for (sqlite3_stmt* s : {oku, tekEkle, daraGuncelle, daraEkle})
        sqlite3_finalize(s);
    sql(h, "COMMIT; DETACH DATABASE k;");
    sqlite3_close(h);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The longest refusals a second program met during one save, in seconds.
struct Kilitler {
    double okuma = 0, yazma = 0;
};

// What one save in the program did.
struct Kayit {
    double saniye = 0;
    Kilitler kilit;
    std::size_t plaka = 0, kod = 0, dara = 0;  // imported
};

// The program started on the installation, every box of the import of
// `kaynak` ticked, then the save (Ctrl-S) with a second program watching.
Kayit programdaKaydet(benchmark::State& state, const fs::path& kaynak)
{
    test::ekran() = test::Ekran{};
    std::unique_ptr<test::FakeDalmoraView> view;
    yoneticiOlarak(view);
    std::vector<std::unique_ptr<BenchDbImport>> views;
    ViewFactory<IDbImportView, DbImportPresenter&>::install([&](DbImportPresenter& d) -> IDbImportView* {
        views.push_back(std::make_unique<BenchDbImport>());
        BenchDbImport* v = views.back().get();
        v->yol = kaynak.string();
        v->acikken = [&d] { d.tamamSecildi(); };
        return v;
    });
    Kayit k;
    {
        DalmoraPresenter p;
        p.importDb();
        if (test::ekran().son() != "Information has been imported successfully.")
            state.SkipWithError(("import failed: " + test::ekran().son()).c_str());
        k.plaka = p.importedPlakalar ? p.importedPlakalar->size() : 0;
        if (p.importedKodlar)
            for (const auto& alan : *p.importedKodlar)
                k.kod += alan.size();
        k.dara = p.degisenSabitDaralar.size() + p.eklenenSabitDaralar.size();
        test::KilitYoklayici gozcu(Database::PATH(), YOKLAMA);
        const auto k0 = std::chrono::steady_clock::now();
        p.ayarlariKaydet();
        k.saniye = std::chrono::duration<double>(std::chrono::steady_clock::now() - k0).count();
        gozcu.durdur();
        k.kilit.yazma = gozcu.yazmaReddi();
        k.kilit.okuma = gozcu.okumaReddi();
        if (!test::ekran().hatalar().empty())
            state.SkipWithError(("save failed: " + test::ekran().hatalar().front()).c_str());
    }
    ViewFactory<IDbImportView, DbImportPresenter&>::install({});
    ViewFactory<IDalmoraView, DalmoraPresenter&>::install({});
    test::GirisDialog::temizle();
    test::tekilleriSifirla();
    return k;
}

// Each iteration: a new installation with constant tares of its own; the SQL
// copy into a copy of its database with a second program watching the lock,
// then the program started on it, every box of the import ticked, and the
// save (Ctrl-S) with the second program watching again. The iteration's time
// is the save's; `sql_ms` and `ratio` set it beside SQL, `lock_ms` and
// `sql_lock_ms` are the longest time the second program was refused the write
// lock during each.
void BM_KaydetBuyuk(benchmark::State& state)
{
    const fs::path kaynak = kayitKaynagi();
    double sqlToplam = 0, kayitToplam = 0, kilitToplam = 0, sqlKilitToplam = 0, okumaToplam = 0, sqlOkumaToplam = 0;
    std::size_t plaka = 0, kod = 0, dara = 0;
    for (auto _ : state) {
        test::TempDir root;
        test::useInstallationRoot(root.path());
        test::tekilleriSifirla();
        test::dalmoraKurulumu();
        hedefiHazirla(Database::PATH(), state.range(0) != 0);
        const fs::path kopya = root.path() / "kopya.dat";
        fs::copy_file(Database::PATH(), kopya);
        test::KilitYoklayici sqlGozcu(kopya, YOKLAMA);
        sqlToplam += duzSqlKaydet(kopya, kaynak);
        sqlGozcu.durdur();
        sqlKilitToplam += sqlGozcu.yazmaReddi();
        sqlOkumaToplam += sqlGozcu.okumaReddi();

        const Kayit k = programdaKaydet(state, kaynak);
        plaka = k.plaka;
        kod = k.kod;
        dara = k.dara;
        kilitToplam += k.kilit.yazma;
        okumaToplam += k.kilit.okuma;
        kayitToplam += k.saniye;
        state.SetIterationTime(k.saniye);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sql_ms"] = 1000.0 * sqlToplam / n;
    state.counters["ratio"] = sqlToplam > 0 ? kayitToplam / sqlToplam : 0;
    state.counters["lock_ms"] = 1000.0 * kilitToplam / n;
    state.counters["sql_lock_ms"] = 1000.0 * sqlKilitToplam / n;
    state.counters["read_lock_ms"] = 1000.0 * okumaToplam / n;
    state.counters["sql_read_lock_ms"] = 1000.0 * sqlOkumaToplam / n;
    state.counters["plates"] = static_cast<double>(plaka);
    state.counters["codes"] = static_cast<double>(kod);
    state.counters["tares"] = static_cast<double>(dara);
}
BENCHMARK(BM_KaydetBuyuk)->ArgName("weighings")->Arg(0)->Arg(TARTI)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();


// --- the save of an import whose constant tares were weighed on 40 mornings ---

constexpr int SABAH_PLAKA = 150000, SABAH_DARA = 40000, SABAH_KOD = 20000, SABAH = 40, SABAH_AGIRLIK = 5300,
              SABAH_OPERATOR = 10;

// Another installation's database: plates in the national pattern from the
// `no`-th 150,000 on, a constant tare on every third plate weighed by 10
// operators on 40 busy mornings at one second each (1,000 tares a second,
// 5,300 weights from 3,000 kg, or from 20,000 kg for the second source), and
// codes in two fields. Its administrator password is the installation's.
const fs::path& sabahKaynagi(int no)
{
    static test::TempDir dir;
    static std::map<int, fs::path> dosyalar;
    if (auto it = dosyalar.find(no); it != dosyalar.end())
        return it->second;
    fs::path f = dir.path() / ("sabah" + std::to_string(no) + ".dat");
    sqlite3* h = kaynakAc(f, util::u_checksum(test::YONETICI_SIFRESI), false, "(1, 'FIRMA'), (2, 'yer')", SABAH_PLAKA,
                          no * SABAH_PLAKA);
    sql(h, sayac(SABAH_OPERATOR) +
               "INSERT INTO koperator (id, ad, sifre, silindi, birinci_tarti_silebilir) "
               "SELECT i, 'TARTICI ' || i, 'd' || i, 0, 0 FROM n;");
    sql(h, sayac(SABAH_DARA) + "INSERT INTO tek_tarti (id, agirlik, tarih_saat, kayit_no, k_operator_id, flag) SELECT i, " +
               std::to_string(no ? 20000 : 3000) + " + (i / " + std::to_string(SABAH) + " * 7 + i % " +
               std::to_string(SABAH) + " * 131) % " + std::to_string(SABAH_AGIRLIK) +
               ", datetime('2024-03-01 07:30:00', '+' || (i % " + std::to_string(SABAH) +
               ") || ' days'), NULL, 1 + i % " + std::to_string(SABAH_OPERATOR) + ", 1 FROM n;");
    sql(h, sayac(SABAH_DARA) + "INSERT INTO sabit_dara (plaka_id, tek_tarti_id) SELECT 3 * i, i FROM n;");
    sql(h, sayac(SABAH_KOD) +
               "INSERT INTO kod (id, ad, kod_alan_id, gorunur) SELECT i, 'KOD ' || i, (i - 1) % 2 + 1, 1 FROM n;");
    sql(h, "COMMIT;");
    sqlite3_close(h);
    return dosyalar.emplace(no, f).first->second;
}

// A prepared statement of `h`.
sqlite3_stmt* hazirla(sqlite3* h, const char* q)
{
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, q, -1, &s, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(h));
    return s;
}

std::string metin(sqlite3_stmt* s, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return t ? t : "";
}

void adimla(sqlite3* h, sqlite3_stmt* s)
{
    if (sqlite3_step(s) != SQLITE_DONE)
        throw std::runtime_error(sqlite3_errmsg(h));
    sqlite3_reset(s);
}

// The rows the save writes, by the sqlite3 library alone into a copy of the
// installation's database: the source and the copy's plates, codes, operators
// and constant tares read first, then in one transaction each new plate, code
// and operator, and for each constant tare its weighing and the tare (replaced
// or added), one prepared insert or update each.
double duzSqlKopyala(const fs::path& hedef, const fs::path& kaynak)
{
    const auto t0 = std::chrono::steady_clock::now();
    sqlite3* k = nullptr;
    if (sqlite3_open_v2(kaynak.c_str(), &k, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("open " + kaynak.string());
    sqlite3* h = ac(hedef);
    auto oku = [](sqlite3* db, const char* q, const std::function<void(sqlite3_stmt*)>& f) {
        sqlite3_stmt* s = hazirla(db, q);
        while (sqlite3_step(s) == SQLITE_ROW)
            f(s);
        sqlite3_finalize(s);
    };
    std::unordered_map<std::string, sqlite3_int64> plakalar, operatorler, alanlar;
    std::unordered_map<sqlite3_int64, sqlite3_int64> daralar;  // plaka_id -> sabit_dara id
    std::set<std::pair<sqlite3_int64, std::string>> kodlar;
    oku(h, "SELECT ad, id FROM plaka", [&](sqlite3_stmt* s) { plakalar.emplace(metin(s, 0), sqlite3_column_int64(s, 1)); });
    oku(h, "SELECT ad, id FROM koperator", [&](sqlite3_stmt* s) { operatorler.emplace(metin(s, 0), sqlite3_column_int64(s, 1)); });
    oku(h, "SELECT upper(ad), id FROM kod_alan", [&](sqlite3_stmt* s) { alanlar.emplace(metin(s, 0), sqlite3_column_int64(s, 1)); });
    oku(h, "SELECT kod_alan_id, ad FROM kod", [&](sqlite3_stmt* s) { kodlar.emplace(sqlite3_column_int64(s, 0), metin(s, 1)); });
    oku(h, "SELECT plaka_id, id FROM sabit_dara", [&](sqlite3_stmt* s) { daralar.emplace(sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1)); });
    struct Kod { sqlite3_int64 alan; std::string ad; int gorunur; };
    struct Op { std::string ad, sifre; int silebilir; };
    struct Dara { std::string plaka, tarih, op; sqlite3_int64 agirlik, flag; };
    std::vector<std::string> yeniPlakalar;
    std::vector<Kod> yeniKodlar;
    std::vector<Op> yeniOperatorler;
    std::vector<Dara> yeniDaralar;
    oku(k, "SELECT ad FROM plaka ORDER BY id", [&](sqlite3_stmt* s) {
        if (!plakalar.count(metin(s, 0)))
            yeniPlakalar.push_back(metin(s, 0));
    });
    oku(k, "SELECT upper(a.ad), c.ad, c.gorunur FROM kod c JOIN kod_alan a ON a.id = c.kod_alan_id ORDER BY c.id",
        [&](sqlite3_stmt* s) {
            auto a = alanlar.find(metin(s, 0));
            if (a != alanlar.end() && kodlar.emplace(a->second, metin(s, 1)).second)
                yeniKodlar.push_back({a->second, metin(s, 1), sqlite3_column_int(s, 2)});
        });
    oku(k, "SELECT ad, sifre, birinci_tarti_silebilir FROM koperator ORDER BY id", [&](sqlite3_stmt* s) {
        if (!operatorler.count(metin(s, 0)))
            yeniOperatorler.push_back({metin(s, 0), metin(s, 1), sqlite3_column_int(s, 2)});
    });
    oku(k,
        "SELECT p.ad, t.tarih_saat, o.ad, t.agirlik, t.flag FROM sabit_dara s JOIN plaka p ON p.id = s.plaka_id "
        "JOIN tek_tarti t ON t.id = s.tek_tarti_id JOIN koperator o ON o.id = t.k_operator_id ORDER BY s.id",
        [&](sqlite3_stmt* s) {
            yeniDaralar.push_back({metin(s, 0), metin(s, 1), metin(s, 2), sqlite3_column_int64(s, 3),
                                   sqlite3_column_int64(s, 4)});
        });
    sqlite3_close(k);

    sql(h, "PRAGMA synchronous = EXTRA; BEGIN IMMEDIATE;");
    sqlite3_stmt* plakaEkle = hazirla(h, "INSERT INTO plaka (ad) VALUES (?1)");
    sqlite3_stmt* kodEkle = hazirla(h, "INSERT INTO kod (ad, kod_alan_id, gorunur) VALUES (?1, ?2, ?3)");
    sqlite3_stmt* opEkle = hazirla(
        h, "INSERT INTO koperator (ad, sifre, silindi, birinci_tarti_silebilir) VALUES (?1, ?2, 1, ?3)");
    sqlite3_stmt* tekEkle = hazirla(
        h, "INSERT INTO tek_tarti (agirlik, tarih_saat, kayit_no, k_operator_id, flag) VALUES (?1, ?2, NULL, ?3, ?4)");
    sqlite3_stmt* daraGuncelle = hazirla(h, "UPDATE sabit_dara SET tek_tarti_id = ?2 WHERE id = ?1");
    sqlite3_stmt* daraEkle = hazirla(h, "INSERT INTO sabit_dara (plaka_id, tek_tarti_id) VALUES (?1, ?2)");
    for (const std::string& p : yeniPlakalar) {
        sqlite3_bind_text(plakaEkle, 1, p.c_str(), -1, SQLITE_STATIC);
        adimla(h, plakaEkle);
        plakalar[p] = sqlite3_last_insert_rowid(h);
    }
    for (const Kod& c : yeniKodlar) {
        sqlite3_bind_text(kodEkle, 1, c.ad.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(kodEkle, 2, c.alan);
        sqlite3_bind_int(kodEkle, 3, c.gorunur);
        adimla(h, kodEkle);
    }
    for (const Op& o : yeniOperatorler) {
        sqlite3_bind_text(opEkle, 1, o.ad.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(opEkle, 2, o.sifre.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int(opEkle, 3, o.silebilir);
        adimla(h, opEkle);
        operatorler[o.ad] = sqlite3_last_insert_rowid(h);
    }
    for (const Dara& d : yeniDaralar) {
        sqlite3_bind_int64(tekEkle, 1, d.agirlik);
        sqlite3_bind_text(tekEkle, 2, d.tarih.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(tekEkle, 3, operatorler.at(d.op));
        sqlite3_bind_int64(tekEkle, 4, d.flag);
        adimla(h, tekEkle);
        const sqlite3_int64 tt = sqlite3_last_insert_rowid(h);
        const sqlite3_int64 plaka = plakalar.at(d.plaka);
        if (auto it = daralar.find(plaka); it != daralar.end()) {
            sqlite3_bind_int64(daraGuncelle, 1, it->second);
            sqlite3_bind_int64(daraGuncelle, 2, tt);
            adimla(h, daraGuncelle);
        } else {
            sqlite3_bind_int64(daraEkle, 1, plaka);
            sqlite3_bind_int64(daraEkle, 2, tt);
            adimla(h, daraEkle);
        }
    }
    for (sqlite3_stmt* s : {plakaEkle, kodEkle, opEkle, tekEkle, daraGuncelle, daraEkle})
        sqlite3_finalize(s);
    sql(h, "COMMIT;");
    sqlite3_close(h);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Each iteration: a new installation and a copy of its database. Argument 1:
// the save of the first source into the small installation; argument 2: the
// second source's into the file that holds the first (saved beforehand, not
// timed). Side by side, the same rows by the sqlite3 library alone, prepared
// inserts in one transaction, into the copy (which holds the first source's
// rows by then), with a second program watching each. The iteration's time is the program's save; `sql_ms` and
// `ratio` set it beside SQL; `lock_ms`, `read_lock_ms` and their `sql_` twins
// are the longest time the second program was refused the write lock and a
// plain read.
void BM_KaydetKirkSabah(benchmark::State& state)
{
    const int kacinci = static_cast<int>(state.range(0));
    for (int i = 0; i < kacinci; ++i)
        sabahKaynagi(i);
    double sqlToplam = 0, kayitToplam = 0;
    long long tekTarti = 0;
    Kilitler enUzun, sqlEnUzun;
    for (auto _ : state) {
        state.PauseTiming();
        test::TempDir root;
        test::useInstallationRoot(root.path());
        test::tekilleriSifirla();
        test::dalmoraKurulumu();
        const fs::path kopya = root.path() / "kopya.dat";
        fs::copy_file(Database::PATH(), kopya);
        for (int i = 0; i + 1 < kacinci; ++i) {
            duzSqlKopyala(kopya, sabahKaynagi(i));
            programdaKaydet(state, sabahKaynagi(i));
        }
        state.ResumeTiming();
        test::KilitYoklayici sqlGozcu(kopya, YOKLAMA);
        sqlToplam += duzSqlKopyala(kopya, sabahKaynagi(kacinci - 1));
        sqlGozcu.durdur();
        sqlEnUzun.yazma = std::max(sqlEnUzun.yazma, sqlGozcu.yazmaReddi());
        sqlEnUzun.okuma = std::max(sqlEnUzun.okuma, sqlGozcu.okumaReddi());
        const Kayit k = programdaKaydet(state, sabahKaynagi(kacinci - 1));
        kayitToplam += k.saniye;
        state.SetIterationTime(k.saniye);
        enUzun.yazma = std::max(enUzun.yazma, k.kilit.yazma);
        enUzun.okuma = std::max(enUzun.okuma, k.kilit.okuma);
        for (const char* q : {"SELECT COUNT(*) FROM sabit_dara", "SELECT COUNT(*) FROM tek_tarti",
                              "SELECT COUNT(*) FROM plaka", "SELECT COUNT(*) FROM kod"})
            if (say(Database::PATH().string(), q) != say(kopya.string(), q))
                state.SkipWithError((std::string("the save and the copy differ: ") + q).c_str());
        tekTarti = say(Database::PATH().string(), "SELECT COUNT(*) FROM tek_tarti");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["sql_ms"] = 1000.0 * sqlToplam / n;
    state.counters["ratio"] = sqlToplam > 0 ? kayitToplam / sqlToplam : 0;
    state.counters["lock_ms"] = 1000.0 * enUzun.yazma;
    state.counters["read_lock_ms"] = 1000.0 * enUzun.okuma;
    state.counters["sql_lock_ms"] = 1000.0 * sqlEnUzun.yazma;
    state.counters["sql_read_lock_ms"] = 1000.0 * sqlEnUzun.okuma;
    state.counters["weighings"] = static_cast<double>(tekTarti);
}
BENCHMARK(BM_KaydetKirkSabah)->ArgName("import")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
