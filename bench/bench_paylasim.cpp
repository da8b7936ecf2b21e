// The shared database file on a busy day, on copies of the 1,000,000-weighing
// benchmark file of bench_database ($ZOZERE_BENCH_DB, default
// /tmp/zozere-bench-veritabani.dat; made here by running bench_database when it
// is missing or incomplete; put it on a real disk). The copies go to the
// system's temporary folder and are removed after each run.
// - BM_StationCommits: a station's first weighings (insert, waiting list, next
//   ticket number, one transaction through DatabaseOturumu/DatabaseIslemi), one
//   every 200 ms, each timed from the start of its transaction to the end of
//   its commit: commit_median_ms, commit_p90_ms, commit_max_ms. Argument 1:
//   beside them a process of its own runs the report program's full-history
//   report back to back (raporVer with no filter, then every record of the lazy
//   list through CiftTartiCache::sirayla): report_median_s and report_max_s
//   (query and reading), report_query_median_s (the query alone). Argument 0:
//   the commits alone, for comparison.
// - BM_FrameToDisplayWhileHeld: the built operator program (under Xvfb,
//   logged in with keys) on an installation around a copy of the file, the
//   missed-weighing control on at 400 kg, following a continuous Baykon at 10
//   frames/s. Every frame has a weight of its own: below the threshold at
//   first; then another process holds BEGIN EXCLUSIVE on the file while
//   readings of 1500, 3000, 5200 and 2000 kg start a second apart (each
//   second's frames one kilogram lower than the last, so every frame shows a
//   new value), and after the hold the readings go on falling from 2000 for a
//   while before the vehicle leaves. Frame start to the trace's `display`
//   event of its weight (a frame never shown counts until a later one is), the
//   trace's clock put on this program's by the smallest lag at which its lines
//   were read: hold_median_ms and hold_max_ms for the frames sent during the
//   hold, outside_median_ms and outside_max_ms for the others, first_heavy_ms
//   for the 1500 kg frame. Then the highest weight of the stored suspicion
//   records, while the program runs (stored_max_kg, awaited up to 5 s) and
//   after it has quit (stored_max_at_exit_kg): 5200 when every reading reaches
//   the missed-weighing step. shown_max_kg is the highest weight
//   the display showed, dialogs the message dialogs the program opened.
//
// - BM_SaveAndExitWhileHeld: the same station, the platform at 12,000 kg with
//   the weight still, then from 20,000 kg rising a kilogram a frame (the control's
//   batch then writes raised highest weights). Each round opens F1, types a
//   plate, lets another process hold BEGIN EXCLUSIVE and, 2 s into the hold
//   (ZOZERE_BENCH_KEY_AFTER_HOLD_SECONDS), presses With Ticket:
//   the key to the please-wait dialog (still_wait_shown_*, moving_wait_shown_*)
//   and to the "in use" message (still_busy_*, moving_busy_*), median and
//   maximum in ms, as read here from the trace. Then the exit with a record
//   still waiting: the platform empty, the file held, a 1500 kg truck on,
//   Ctrl+Q: the key to the please-wait dialog (exit_wait_shown_ms), to the
//   message that the record was not stored (exit_message_ms; -1 for a dialog
//   that never came), and to the end of the program once that message is
//   answered (exit_total_ms).
//
//   ZOZERE_BENCH_DB=/work/benchdata/veritabani.dat xvfb-run -a build/release/bench/bench_paylasim
//
// ZOZERE_BENCH_SAVE_ROUNDS: the rounds of each case of the save (5).
// ZOZERE_BENCH_SHARE_SECONDS: length of each commit run (60 s; one
// full-history report takes about 12 s); ZOZERE_BENCH_HOLD_SECONDS: the hold
// (4.5 s: the four readings start 0.5 s into it, and the program's first store
// waits within its 5 s busy wait); ZOZERE_BENCH_OUTSIDE_SECONDS: the frames
// before and after the hold (3 s each).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "e2e/harness.h"
#include "indicator_sim.h"
#include "model/database.h"
#include "model/util.h"
#include "support/testenv.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace zozere;
using clock_type = std::chrono::steady_clock;
namespace e2e = zozere::e2e;

const std::string PORT = "/dev/ttyUSB0";
const std::string YAZICI = "/dev/ttyUSB1";
constexpr long long ESIK = 400;  // determinative weight, kg
constexpr int FPS = 10;

double seconds(const char* env, double fallback)
{
    const char* s = std::getenv(env);
    return s ? std::atof(s) : fallback;
}

double ms(clock_type::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

fs::path benchDb()
{
    const char* e = std::getenv("ZOZERE_BENCH_DB");
    return e ? e : "/tmp/zozere-bench-veritabani.dat";
}

// One number from a query on the file, read-only; nothing when it cannot be read.
std::optional<long long> sayi(const fs::path& file, const char* sql)
{
    sqlite3* h = nullptr;
    std::optional<long long> r;
    if (sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(h, 2000);
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW &&
            sqlite3_column_type(s, 0) != SQLITE_NULL)
            r = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(h);
    return r;
}

fs::path self() { return fs::read_symlink("/proc/self/exe"); }

// The benchmark file with its 1,000,000 ended weighings, made by bench_database
// (beside this program) when it is not there yet. Empty text when ready.
std::string benchDbHazir()
{
    static const std::string hata = []() -> std::string {
        const char* sql = "SELECT COUNT(*) FROM cift_tarti WHERE flag = 2 AND id <= 1000300";
        if (sayi(benchDb(), sql) == 1000000)
            return {};
        std::fprintf(stderr, "making %s with bench_database ...\n", benchDb().c_str());
        std::string out;
        e2e::run({(self().parent_path() / "bench_database").string(), "--benchmark_filter=BM_EnSonCiftTartilar"}, &out);
        if (sayi(benchDb(), sql) == 1000000)
            return {};
        return "no benchmark file at " + benchDb().string() + ": " + out;
    }();
    return hata;
}

// This program again in a helper mode (see main), in a process of its own: its
// standard input is a pipe from here, closed to ask it to end; the lines it
// writes come back on another. Ended on every path: asked, then killed.
class Yardimci {
public:
    explicit Yardimci(const std::vector<std::string>& args)
    {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        if (::pipe2(out, O_CLOEXEC) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            throw std::runtime_error("pipe");
        }
        std::vector<std::string> a{self().string()};
        a.insert(a.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& s : a)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        giris_ = in[1];
        cikis_ = out[0];
        if (rc != 0) {
            pid_ = -1;
            kapat();
            throw std::runtime_error("cannot start the helper process");
        }
    }
    ~Yardimci()
    {
        bitir();
        const auto end = clock_type::now() + 10s;
        while (pid_ > 0 && clock_type::now() < end) {
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_)
                pid_ = -1;
            else
                std::this_thread::sleep_for(10ms);
        }
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        kapat();
    }
    Yardimci(const Yardimci&) = delete;
    Yardimci& operator=(const Yardimci&) = delete;

    // The next line it writes; nothing at its end or when `timeout` passes.
    std::optional<std::string> satir(clock_type::duration timeout)
    {
        const auto end = clock_type::now() + timeout;
        for (;;) {
            const auto nl = tampon_.find('\n');
            if (nl != std::string::npos) {
                std::string s = tampon_.substr(0, nl);
                tampon_.erase(0, nl + 1);
                return s;
            }
            const auto kalan = std::chrono::duration_cast<std::chrono::milliseconds>(end - clock_type::now());
            if (cikis_ < 0 || kalan.count() <= 0)
                return std::nullopt;
            pollfd p{cikis_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(kalan.count())) <= 0)
                continue;
            char buf[4096];
            const ssize_t n = ::read(cikis_, buf, sizeof buf);
            if (n <= 0) {
                ::close(cikis_);
                cikis_ = -1;
            } else {
                tampon_.append(buf, static_cast<std::size_t>(n));
            }
        }
    }
    // Asks it to end.
    void bitir()
    {
        if (giris_ >= 0)
            ::close(giris_);
        giris_ = -1;
    }

private:
    void kapat()
    {
        bitir();
        if (cikis_ >= 0)
            ::close(cikis_);
        cikis_ = -1;
    }
    pid_t pid_ = -1;
    int giris_ = -1, cikis_ = -1;
    std::string tampon_;
};

// In a helper: true once this process's standard input is closed.
bool istendi()
{
    pollfd p{0, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    char c;
    return ::read(0, &c, 1) <= 0;
}

void yaz(const std::string& s)
{
    std::fputs((s + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// Helper: holds BEGIN EXCLUSIVE on the file from "held" until its input closes
// (two minutes at most), then rolls back and says "released".
int tut(const char* file)
{
    ::alarm(120);
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(file, &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        yaz(std::string("error ") + sqlite3_errmsg(h));
        return 1;
    }
    sqlite3_busy_timeout(h, 10000);
    if (sqlite3_exec(h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        yaz(std::string("error ") + sqlite3_errmsg(h));
        sqlite3_close(h);
        return 1;
    }
    yaz("held");
    char c;
    while (::read(0, &c, 1) > 0) {
    }
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    yaz("released");
    return 0;
}

// Helper: the report program's full-history report back to back until its
// input closes (ten minutes at most); a line per report: the query's and the
// whole report's milliseconds, the records read and those that could not be.
// A report cut short by the end is not written; a failed one is "error".
int rapor(const char* file)
{
    ::alarm(600);
    util::setTaksimat(Agirlik::fromString("1 kg"));
    SQLiteDatabase db(file);
    yaz("ready");
    while (!istendi()) {
        try {
            const auto t0 = clock_type::now();
            RaporVerisi r = db.raporVer();
            const auto t1 = clock_type::now();
            long long okunan = 0, okunamayan = 0;
            bool tamam = true;
            if (auto* cache = dynamic_cast<CiftTartiCache*>(r.ciftTartilar.get())) {
                tamam = cache->sirayla([&](std::size_t i, const CiftTarti* c) {
                    ++(c ? okunan : okunamayan);
                    return i % 10000 != 0 || !istendi();
                });
            } else {
                for (std::size_t i = 0; i < r.ciftTartilar->size(); ++i) {
                    benchmark::DoNotOptimize(r.ciftTartilar->at(i));
                    ++okunan;
                }
            }
            if (!tamam)
                break;
            const auto t2 = clock_type::now();
            yaz(std::to_string(ms(t1 - t0)) + " " + std::to_string(ms(t2 - t0)) + " " + std::to_string(okunan) +
                " " + std::to_string(okunamayan));
        } catch (const std::exception& e) {
            yaz(std::string("error ") + e.what());
            std::this_thread::sleep_for(100ms);
        }
    }
    return 0;
}

// A copy of the benchmark file in a fresh folder.
struct Kopya {
    zozere::test::TempDir dir;
    fs::path file = dir / "veritabani.dat";
    Kopya() { fs::copy_file(benchDb(), file); }
};

void BM_StationCommits(benchmark::State& state)
{
    if (const std::string h = benchDbHazir(); !h.empty()) {
        state.SkipWithError(h.c_str());
        return;
    }
    const double secs = seconds("ZOZERE_BENCH_SHARE_SECONDS", 60);
    for (auto _ : state) {
        try {
            Kopya kopya;
            util::setTaksimat(Agirlik::fromString("1 kg"));
            std::unique_ptr<Yardimci> raporlar;
            if (state.range(0)) {
                raporlar = std::make_unique<Yardimci>(std::vector<std::string>{"--rapor", kopya.file.string()});
                if (raporlar->satir(30s) != "ready")
                    throw std::runtime_error("the report process did not start");
            }
            SQLiteDatabase db(kopya.file);
            const KOperator op("OPERATOR3", std::string("d"), false, false);
            std::vector<double> bekleme;
            long long basarisiz = 0;
            const auto t0 = clock_type::now();
            const auto end = t0 + std::chrono::duration<double>(secs);
            auto sonraki = t0;
            for (int n = 1; clock_type::now() < end; ++n) {
                std::this_thread::sleep_until(sonraki);
                sonraki += 200ms;
                DatabaseOturumu oturum(db);
                const auto bas = clock_type::now();
                try {
                    DatabaseIslemi islem(db);
                    DatabaseBilgi b = db.get_DatabaseBilgi();
                    CiftTarti c(std::nullopt, *b.siradakiFisNo(), Plaka("PL" + std::to_string(1 + n % 2000)),
                                std::vector<Kod>{Kod(KodAlan(1, "Firma"), "F5"), Kod(KodAlan(2, "Yer"), "Y7"),
                                                 Kod(KodAlan(3, "Cins"), "C9")},
                                TekTarti(Agirlik(20000 + n), DateTime::now(), std::nullopt, op), std::nullopt,
                                std::nullopt, CiftTarti::FLAG_BEKLIYOR);
                    db.insert_CiftTarti(c);
                    db.bekleyenEkle(c);
                    b.setSiradakiFisNo(util::fisNoArttir(*b.siradakiFisNo()));
                    db.update_DatabaseBilgi(b);
                    islem.commit();
                    bekleme.push_back(ms(clock_type::now() - bas));
                } catch (const std::exception&) {
                    ++basarisiz;
                }
            }
            const double wall = std::chrono::duration<double>(clock_type::now() - t0).count();
            std::vector<double> sorgu, tum;
            long long satirlar = 0, okunamayan = 0, hatali = 0;
            if (raporlar) {
                raporlar->bitir();
                while (auto s = raporlar->satir(120s)) {
                    if (s->rfind("error", 0) == 0) {
                        ++hatali;
                        continue;
                    }
                    double q = 0, t = 0;
                    long long n = 0, x = 0;
                    if (std::sscanf(s->c_str(), "%lf %lf %lld %lld", &q, &t, &n, &x) == 4) {
                        sorgu.push_back(q / 1000);
                        tum.push_back(t / 1000);
                        satirlar = n;
                        okunamayan += x;
                    }
                }
            }
            state.SetIterationTime(wall);
            state.counters["commits"] = static_cast<double>(bekleme.size());
            state.counters["failed_commits"] = static_cast<double>(basarisiz);
            state.counters["commit_median_ms"] = percentile(bekleme, 0.5);
            state.counters["commit_p90_ms"] = percentile(bekleme, 0.9);
            state.counters["commit_max_ms"] = percentile(bekleme, 1.0);
            if (state.range(0)) {
                state.counters["reports"] = static_cast<double>(tum.size());
                state.counters["report_median_s"] = percentile(tum, 0.5);
                state.counters["report_max_s"] = percentile(tum, 1.0);
                state.counters["report_query_median_s"] = percentile(sorgu, 0.5);
                state.counters["report_rows"] = static_cast<double>(satirlar);
                state.counters["report_unread_rows"] = static_cast<double>(okunamayan);
                state.counters["report_errors"] = static_cast<double>(hatali);
            }
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
}
BENCHMARK(BM_StationCommits)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The weight of every frame, chosen as the frame before it starts; the start of
// each kept by weight (no weight comes twice).
class Plan {
public:
    explicit Plan(zozere::sim::Simulator& d) : device_(d)
    {
        zozere::sim::Gosterge g = device_.gosterge();
        g.brut = 100;
        device_.set(g);
        device_.onFrameStart([this](clock_type::time_point t) {
            zozere::sim::Gosterge g = device_.gosterge();
            std::lock_guard l(m_);
            starts_.emplace(g.brut, t);
            order_.push_back(t);
            g.brut = sonraki(t + std::chrono::milliseconds(1000 / FPS));
            device_.set(g);
        });
    }
    ~Plan() { device_.onFrameStart({}); }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    // From `t` on: readings of 1500, 3000, 5200 and 2000 kg a second apart,
    // each second falling by one a frame, then falling on from 2000.
    void seri(clock_type::time_point t)
    {
        std::lock_guard l(m_);
        seri_ = t;
    }
    // Below the threshold again.
    void hafif()
    {
        std::lock_guard l(m_);
        seri_.reset();
    }
    std::optional<clock_type::time_point> start(long long w)
    {
        std::lock_guard l(m_);
        auto it = starts_.find(w);
        if (it == starts_.end())
            return std::nullopt;
        return it->second;
    }
    std::vector<clock_type::time_point> all()
    {
        std::lock_guard l(m_);
        return order_;
    }

private:
    long long sonraki(clock_type::time_point t)
    {
        if (!seri_ || t < *seri_) {
            hafif_ = hafif_ >= 349 ? 100 : hafif_ + 1;
            return hafif_;
        }
        static constexpr long long BASAMAK[] = {1500, 3000, 5200, 2000};
        const auto saniye = std::chrono::duration_cast<std::chrono::seconds>(t - *seri_).count();
        const int blok = static_cast<int>(std::min<long long>(saniye, 3));
        if (blok != blok_) {
            blok_ = blok;
            adim_ = 0;
        }
        const long long w = BASAMAK[blok] - adim_++;
        return blok == 3 ? std::max(w, 1501LL) : w;
    }

    zozere::sim::Simulator& device_;
    std::mutex m_;
    std::optional<clock_type::time_point> seri_;
    long long hafif_ = 100;
    int blok_ = -1;
    long long adim_ = 0;
    std::map<long long, clock_type::time_point> starts_;
    std::vector<clock_type::time_point> order_;
};

// An installation of one continuous Baykon around a copy of the benchmark file,
// its only operator DEMO (password 1234), the missed-weighing control on at
// 400 kg; the program started and logged in, the indicator found.
struct Istasyon {
    explicit Istasyon(zozere::sim::Simulator& device)
    {
        std::string out;
        if (e2e::run({e2e::programPath("zozere_demo").string(), root.path().string(), "--weighings", "5",
                      "--indicators", "baykon"},
                     &out) != 0)
            throw std::runtime_error("zozere_demo: " + out);
        fs::copy_file(benchDb(), file, fs::copy_options::overwrite_existing);
        {
            util::setTaksimat(Agirlik::fromString("1 kg"));
            SQLiteDatabase db(file);
            DatabaseOturumu oturum(db);
            DatabaseIslemi islem(db);
            for (KOperator op : db.getAll_KOperator()) {
                op.setSilindi(true);
                db.update_KOperator(op);
            }
            db.insert_KOperator(KOperator(std::string("DEMO"), util::u_checksum("1234"), false, true));
            db.update_TartiKacirmaKontrol(TartiKacirmaKontrol(true, Agirlik::fromString(std::to_string(ESIK) + " kg")));
            db.deleteAll_TartiKacirma();
            islem.commit();
        }
        session = std::make_unique<e2e::Session>(
            e2e::programPath("Vintesa"),
            e2e::SessionOptions{.root = root.path(), .args = {}, .ports = {{PORT, device.path()}, {YAZICI, yazici.path()}}});
        session->trace().waitFor({{"ev", "window"}, {"title", "Operator Login"}, {"shown", "true"}}, 60s);
        session->waitForFocus("Operator Login");
        e2e::keys::send({"Tab"});
        e2e::keys::type("1234");
        e2e::keys::send({"Return"});
        session->trace().waitFor({{"ev", "ready"}}, 60s);
        session->trace().rewind();
        session->trace().waitFor({{"ev", "indicator"}, {"index", "0"}, {"mode", "calisiyor"}}, 30s);
    }
    ~Istasyon()
    {
        if (!session)
            return;
        try {
            cik();
        } catch (const std::exception&) {
        }
    }
    // Quits with the keys; the program is killed when it has not ended in time.
    void cik()
    {
        if (!session->program().running())
            return;
        e2e::keys::send({"ctrl+q"});
        try {
            session->waitExit(30s);
        } catch (const std::exception&) {
            session->program().kill();
        }
    }
    zozere::test::TempDir root;
    fs::path file = root / "data/veritabani.dat";
    e2e::PtyPrinter yazici;
    std::unique_ptr<e2e::Session> session;
};

// The other process's hold, begun and ended with its answers.
std::unique_ptr<Yardimci> tutmayaBasla(const fs::path& file)
{
    auto tutan = std::make_unique<Yardimci>(std::vector<std::string>{"--tut", file.string()});
    const auto s = tutan->satir(15s);
    if (s != "held")
        throw std::runtime_error("the hold did not begin: " + s.value_or("(nothing)"));
    return tutan;
}

void birak(std::unique_ptr<Yardimci>& tutan)
{
    tutan->bitir();
    const auto r = tutan->satir(10s);
    tutan.reset();
    if (r != "released")
        throw std::runtime_error("the hold did not end: " + r.value_or("(nothing)"));
}

// The stored suspicion records' highest weight (kg, the division being 1 kg).
std::optional<long long> saklananEnYuksek(const fs::path& file)
{
    return sayi(file, "SELECT MAX(gozlenen_max_agirlik) FROM tarti_kacirma");
}

void BM_FrameToDisplayWhileHeld(benchmark::State& state)
{
    if (const std::string h = benchDbHazir(); !h.empty()) {
        state.SkipWithError(h.c_str());
        return;
    }
    const double tutma = seconds("ZOZERE_BENCH_HOLD_SECONDS", 4.5);
    const double disari = seconds("ZOZERE_BENCH_OUTSIDE_SECONDS", 3);
    for (auto _ : state) {
        zozere::sim::Simulator device(zozere::sim::Aile::BaykonSurekli);
        device.setPeriod(std::chrono::milliseconds(1000 / FPS));
        std::unique_ptr<Istasyon> istasyon;
        try {
            istasyon = std::make_unique<Istasyon>(device);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        e2e::Trace& trace = istasyon->session->trace();
        std::optional<Plan> plan;
        plan.emplace(device);
        // Each display line with the moment it was read here.
        struct Seen {
            long long value;
            std::optional<clock_type::time_point> start;
            double t;
            clock_type::time_point read;
        };
        std::vector<Seen> seen;
        std::size_t next = trace.events().size();
        auto izle = [&](auto until) {
            do {
                const auto& ev = trace.events();
                const auto now = clock_type::now();
                for (; next < ev.size(); ++next) {
                    if (ev[next].ev() != "display")
                        continue;
                    try {
                        const long long v = std::stoll(ev[next].str("value"));
                        seen.push_back({v, plan->start(v), ev[next].t(), now});
                    } catch (const std::exception&) {
                    }
                }
                std::this_thread::sleep_for(2ms);
            } while (clock_type::now() < until);
        };
        const auto t0 = clock_type::now();
        clock_type::time_point holdStart, holdEnd;
        std::optional<long long> calisirken, cikista;
        try {
            izle(t0 + std::chrono::duration<double>(disari));
            {
                auto tutan = tutmayaBasla(istasyon->file);
                holdStart = clock_type::now();
                plan->seri(holdStart + 500ms);
                izle(holdStart + std::chrono::duration<double>(tutma));
                birak(tutan);
                holdEnd = clock_type::now();
            }
            izle(holdEnd + std::chrono::duration<double>(disari));
            // Off the platform; the record has its last update meanwhile.
            plan->hafif();
            izle(clock_type::now() + 1s);
            const auto bekle = clock_type::now() + 5s;
            do {
                calisirken = saklananEnYuksek(istasyon->file);
                if (calisirken == 5200)
                    break;
                izle(clock_type::now() + 200ms);
            } while (clock_type::now() < bekle);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        const double wall = std::chrono::duration<double>(clock_type::now() - t0).count();
        const std::vector<clock_type::time_point> frames = plan->all();
        const std::optional<clock_type::time_point> agirBas = plan->start(1500);
        plan.reset();
        const auto dialogs = trace.all({{"ev", "dialog"}}).size();
        istasyon->cik();
        cikista = saklananEnYuksek(istasyon->file);
        const auto kayitlar = sayi(istasyon->file, "SELECT COUNT(*) FROM tarti_kacirma");

        // The trace clock on ours: the smallest lag at which a line was read,
        // plus half the trace's millisecond, so that no figure comes out low.
        const double base = std::chrono::duration<double>(t0.time_since_epoch()).count();
        auto secs = [](clock_type::time_point t) {
            return std::chrono::duration<double>(t.time_since_epoch()).count();
        };
        double offset = 1e300;
        for (const Seen& s : seen)
            offset = std::min(offset, secs(s.read) - base - s.t);
        offset += 0.0005;
        std::map<double, double> shownByStart;  // frame start -> shown
        long long enBuyuk = 0;
        for (const Seen& s : seen)
            if (s.start) {
                shownByStart.emplace(secs(*s.start), base + s.t + offset);
                enBuyuk = std::max(enBuyuk, s.value);
            }
        // Each frame to the first display of it or of a later frame.
        std::vector<double> during, outside;
        double ilkAgir = 0;
        for (clock_type::time_point start : frames) {
            auto it = shownByStart.lower_bound(secs(start));
            if (it == shownByStart.end())
                continue;
            const double lag = (it->second - secs(start)) * 1000;
            (start >= holdStart && start < holdEnd ? during : outside).push_back(lag);
        }
        if (agirBas) {
            auto it = shownByStart.lower_bound(secs(*agirBas));
            if (it != shownByStart.end())
                ilkAgir = (it->second - secs(*agirBas)) * 1000;
        }
        state.SetIterationTime(wall);
        state.counters["hold_median_ms"] = percentile(during, 0.5);
        state.counters["hold_max_ms"] = percentile(during, 1.0);
        state.counters["outside_median_ms"] = percentile(outside, 0.5);
        state.counters["outside_max_ms"] = percentile(outside, 1.0);
        state.counters["hold_frames"] = static_cast<double>(during.size());
        state.counters["outside_frames"] = static_cast<double>(outside.size());
        state.counters["first_heavy_ms"] = ilkAgir;
        state.counters["shown_max_kg"] = static_cast<double>(enBuyuk);
        state.counters["stored_max_kg"] = static_cast<double>(calisirken.value_or(-1));
        state.counters["stored_max_at_exit_kg"] = static_cast<double>(cikista.value_or(-1));
        state.counters["stored_records"] = static_cast<double>(kayitlar.value_or(-1));
        state.counters["dialogs"] = static_cast<double>(dialogs);
    }
}
BENCHMARK(BM_FrameToDisplayWhileHeld)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// When the first event that matches `m` from `from` on was read here; none
// when it did not come within `timeout`.
std::optional<clock_type::time_point> okununca(e2e::Trace& trace, const e2e::Match& m, e2e::Mark from,
                                               clock_type::duration timeout)
{
    const auto end = clock_type::now() + timeout;
    std::size_t i = from.index;
    do {
        const auto& ev = trace.events();
        for (; i < ev.size(); ++i)
            if (e2e::matches(ev[i], m))
                return clock_type::now();
        std::this_thread::sleep_for(2ms);
    } while (clock_type::now() < end);
    return std::nullopt;
}

void BM_SaveAndExitWhileHeld(benchmark::State& state)
{
    if (const std::string h = benchDbHazir(); !h.empty()) {
        state.SkipWithError(h.c_str());
        return;
    }
    const int turlar = std::max(1, static_cast<int>(seconds("ZOZERE_BENCH_SAVE_ROUNDS", 5)));
    const double tusOncesi = seconds("ZOZERE_BENCH_KEY_AFTER_HOLD_SECONDS", 2);
    for (auto _ : state) {
        zozere::sim::Simulator device(zozere::sim::Aile::BaykonSurekli);
        device.setPeriod(std::chrono::milliseconds(1000 / FPS));
        std::atomic<long long> agirlik{0};
        std::atomic<bool> hareketli{false};
        device.onFrameStart([&](clock_type::time_point) {
            zozere::sim::Gosterge g = device.gosterge();
            g.brut = hareketli ? ++agirlik : agirlik.load();
            device.set(g);
        });
        std::unique_ptr<Istasyon> istasyon;
        try {
            istasyon = std::make_unique<Istasyon>(device);
        } catch (const std::exception& e) {
            device.onFrameStart({});
            state.SkipWithError(e.what());
            return;
        }
        e2e::Trace& trace = istasyon->session->trace();
        const auto t0 = clock_type::now();
        std::map<std::string, std::vector<double>> olculen;
        try {
            auto bekle = [&](const e2e::Match& m, e2e::Mark from, clock_type::duration timeout) {
                auto t = okununca(trace, m, from, timeout);
                if (!t) {
                    const auto son = trace.all({{"ev", "display"}});
                    throw std::runtime_error("no " + e2e::describe(m) +
                                             (son.empty() ? std::string() : "; last display " + son.back().line()));
                }
                return *t;
            };
            for (const bool h : {false, true}) {
                const std::string ad = h ? "moving" : "still";
                // Each case from a weight of its own, so that its display is new.
                const long long bas = h ? 20000 : 12000;
                hareketli = false;
                const e2e::Mark gelis = trace.mark();
                agirlik = bas;
                bekle({{"ev", "display"}, {"value", "  " + std::to_string(bas)}}, gelis, 10s);
                hareketli = h;
                for (int tur = 0; tur < turlar; ++tur) {
                    e2e::Mark m = trace.mark();
                    e2e::keys::send({"F1"});
                    bekle({{"ev", "focus"}, {"window", "FEXA Vintesa 1.3"}, {"control", "License Plate:"}}, m, 10s);
                    e2e::keys::type("34abc12");
                    bekle({{"ev", "buttons"}, {"withTicket", "true"}}, m, 10s);
                    auto tutan = tutmayaBasla(istasyon->file);
                    // The hold has gone on a while, as when the key comes during it.
                    std::this_thread::sleep_for(std::chrono::duration<double>(tusOncesi));
                    m = trace.mark();
                    const auto tus = clock_type::now();
                    e2e::keys::send({"alt+w"});
                    const auto bekleme = bekle({{"ev", "dialog"}, {"kind", "waiting"}}, m, 20s);
                    const auto mesgul = bekle({{"ev", "dialog"}, {"kind", "error"}}, m, 30s);
                    olculen[ad + "_wait_shown"].push_back(ms(bekleme - tus));
                    olculen[ad + "_busy"].push_back(ms(mesgul - tus));
                    birak(tutan);
                    m = trace.mark();
                    e2e::keys::send({"Return"});
                    bekle({{"ev", "answer"}, {"value", "ok"}}, m, 10s);
                    e2e::keys::send({"Escape"});
                    bekle({{"ev", "panel"}, {"name", "Tarti1Presenter"}, {"open", "false"}}, m, 10s);
                }
            }
            // The exit with a truck's record that waits for the file.
            hareketli = false;
            const e2e::Mark inis = trace.mark();
            agirlik = 0;
            bekle({{"ev", "display"}, {"value", "      0"}}, inis, 10s);
            auto tutan = tutmayaBasla(istasyon->file);
            const e2e::Mark gelis = trace.mark();
            agirlik = 1500;
            bekle({{"ev", "display"}, {"value", "   1500"}}, gelis, 10s);
            const e2e::Mark m = trace.mark();
            const auto tus = clock_type::now();
            e2e::keys::send({"ctrl+q"});
            // A program that stores without a word shows neither: -1.
            const auto bekleme = okununca(trace, {{"ev", "dialog"}, {"kind", "waiting"}}, m, 30s);
            const auto mesaj = okununca(trace, {{"ev", "dialog"}, {"kind", "error"}}, m, bekleme ? 30s : 1s);
            if (mesaj)
                e2e::keys::send({"Return"});
            istasyon->session->waitExit(30s);
            const auto son = clock_type::now();
            birak(tutan);
            state.counters["exit_wait_shown_ms"] = bekleme ? ms(*bekleme - tus) : -1;
            state.counters["exit_message_ms"] = mesaj ? ms(*mesaj - tus) : -1;
            state.counters["exit_total_ms"] = ms(son - tus);
            state.counters["exit_stored_records"] =
                static_cast<double>(sayi(istasyon->file, "SELECT COUNT(*) FROM tarti_kacirma").value_or(-1));
        } catch (const std::exception& e) {
            device.onFrameStart({});
            state.SkipWithError(e.what());
            return;
        }
        device.onFrameStart({});
        state.SetIterationTime(std::chrono::duration<double>(clock_type::now() - t0).count());
        for (const auto& [ad, v] : olculen) {
            state.counters[ad + "_median_ms"] = percentile(v, 0.5);
            state.counters[ad + "_max_ms"] = percentile(v, 1.0);
        }
    }
}
BENCHMARK(BM_SaveAndExitWhileHeld)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

// `--tut FILE` and `--rapor FILE` are the helper processes' modes.
int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--tut")
        return tut(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--rapor")
        return rapor(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
