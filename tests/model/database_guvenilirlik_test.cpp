// Reliability: a recording process killed at random moments, two processes
// writing weighings at once, and commits that survive a power cut.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <iterator>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "database_fixture.h"

extern char** environ;

namespace zozere::test {
namespace {

namespace fs = std::filesystem;

pid_t baslat(const fs::path& db, const std::string& onek, int rounds, const fs::path& sonuc)
{
    std::string exe = ZOZERE_DATABASE_CHILD, file = db.string(), r = std::to_string(rounds), out = sonuc.string();
    std::vector<char*> args = {exe.data(), file.data(), const_cast<char*>(onek.c_str()), r.data(), out.data(),
                               nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, args.data(), environ) != 0)
        throw std::runtime_error("cannot start " + exe);
    return pid;
}

int bekle(pid_t pid)
{
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

long long sayi(const fs::path& f, const std::string& sql) { return std::stoll(rawScalar(f, sql)); }

// What must hold whenever no process is writing.
void tutarliMi(const fs::path& f)
{
    ASSERT_EQ(rawScalar(f, "PRAGMA integrity_check"), "ok");
    // Waiting weighings are exactly the ones on the waiting list.
    EXPECT_EQ(sayi(f, "SELECT COUNT(*) FROM cift_tarti WHERE flag = 1 AND id NOT IN (SELECT cift_tarti_id FROM bekleyen)"), 0);
    EXPECT_EQ(sayi(f, "SELECT COUNT(*) FROM bekleyen WHERE cift_tarti_id NOT IN (SELECT id FROM cift_tarti WHERE flag = 1)"), 0);
    // Waiting ones have no second weighing; ended ones are complete.
    EXPECT_EQ(sayi(f, "SELECT COUNT(*) FROM cift_tarti WHERE flag = 1 AND (tek_tarti2_id IS NOT NULL OR net IS NOT NULL)"), 0);
    EXPECT_EQ(sayi(f, "SELECT COUNT(*) FROM cift_tarti WHERE flag = 2 AND (net IS NULL OR tek_tarti2_id NOT IN "
                      "(SELECT id FROM tek_tarti))"), 0);
    EXPECT_EQ(sayi(f, "SELECT COUNT(*) FROM cift_tarti WHERE flag NOT IN (1, 2)"), 0);
    // Nothing half-written: every weighing has its plate, first weighing and both codes,
    // and every single weighing belongs to a double weighing.
    EXPECT_EQ(sayi(f, "SELECT COUNT(*) FROM cift_tarti WHERE plaka_id NOT IN (SELECT id FROM plaka) "
                      "OR tek_tarti1_id NOT IN (SELECT id FROM tek_tarti)"), 0);
    EXPECT_EQ(sayi(f, "SELECT COUNT(*) FROM cift_tarti c WHERE (SELECT COUNT(*) FROM cift_tarti_kod x "
                      "WHERE x.cift_tarti_id = c.id) <> 2"), 0);
    EXPECT_EQ(sayi(f, "SELECT COUNT(*) FROM tek_tarti WHERE id NOT IN (SELECT tek_tarti1_id FROM cift_tarti) "
                      "AND id NOT IN (SELECT tek_tarti2_id FROM cift_tarti WHERE tek_tarti2_id IS NOT NULL)"), 0);
    // Ticket numbers 1..n, each once, and the next one is n + 1.
    long long n = sayi(f, "SELECT COUNT(*) FROM cift_tarti");
    EXPECT_EQ(sayi(f, "SELECT COUNT(DISTINCT fis_no) FROM cift_tarti"), n);
    EXPECT_EQ(sayi(f, "SELECT COALESCE(MAX(fis_no), 0) FROM cift_tarti"), n);
    EXPECT_EQ(sayi(f, "SELECT siradaki_fis_no FROM database_bilgi"), n + 1);
}

class Reliability : public DatabaseTest {};

TEST_F(Reliability, KilledWhileRecordingLeavesAConsistentFile)
{
    std::mt19937 rng(20240107);
    fs::path sonuc = dir / "sonuc.txt";
    auto satirlar = [&] {
        std::ifstream in(sonuc);
        return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
    };
    for (int i = 0; i < 30; ++i) {
        auto once = satirlar();
        pid_t pid = baslat(db.path(), "K", 0, sonuc);
        // Kill while it records, at a random moment after its second first weighing of
        // this run: by then it has tried a completion with even odds, however slow it is.
        auto sinir = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (satirlar() < once + 2 && std::chrono::steady_clock::now() < sinir)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 60));
        kill(pid, SIGKILL);
        int status = bekle(pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own at round " << i;
        SCOPED_TRACE("after kill " + std::to_string(i));
        tutarliMi(db.path());
        if (HasFailure())
            return;
    }
    EXPECT_GT(sayi(db.path(), "SELECT COUNT(*) FROM cift_tarti WHERE flag = 2"), 0);
    // The program goes on with the file as the kills left it.
    db.connect();
    auto bekleyenler = db.bekleyenCiftTartilariGetir();
    EXPECT_EQ(static_cast<long long>(bekleyenler.size()), sayi(db.path(), "SELECT COUNT(*) FROM bekleyen"));
    EXPECT_EQ(db.raporVer().say, sayi(db.path(), "SELECT COUNT(*) FROM cift_tarti WHERE flag = 2"));
    db.close();
}

TEST_F(Reliability, TwoProcessesWritingAtOnceStoreEveryWeighingOnce)
{
    fs::path s1 = dir / "s1.txt", s2 = dir / "s2.txt";
    pid_t a = baslat(db.path(), "A", 40, s1);
    pid_t b = baslat(db.path(), "B", 40, s2);
    int sa = bekle(a), sb = bekle(b);
    ASSERT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0);
    ASSERT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0);
    std::set<long long> ids;
    std::set<int> fisler;
    long long basarisiz = 0, satir = 0;
    for (const auto& f : {s1, s2}) {
        std::istringstream in(readFile(f));
        std::string a1;
        while (in >> a1) {
            if (a1 == "failed") {
                long long birinci = 0, ikinci = 0;
                in >> birinci >> ikinci;
                basarisiz += birinci;
                continue;
            }
            int fis = 0;
            in >> fis;
            ++satir;
            ids.insert(std::stoll(a1));
            fisler.insert(fis);
        }
    }
    tutarliMi(db.path());
    EXPECT_EQ(static_cast<long long>(ids.size()), satir);
    EXPECT_EQ(static_cast<long long>(fisler.size()), satir);
    // Every reported weighing is stored, and nothing else is.
    EXPECT_EQ(sayi(db.path(), "SELECT COUNT(*) FROM cift_tarti"), satir);
    // A first weighing is either stored and reported or failed and rolled back.
    EXPECT_EQ(satir + basarisiz, 80);
}

// The default file layer of SQLite with a count of journal deletions: those
// that sync their folder afterwards and those that do not. A deletion whose
// folder is not synced can come back after a power cut, and the next open then
// rolls back a weighing the program was told was stored.
class GunlukSayaci {
public:
    GunlukSayaci()
    {
        asil_ = sqlite3_vfs_find(nullptr);
        vfs_ = *asil_;
        vfs_.zName = "zozere-gunluk-sayaci";
        vfs_.xDelete = &GunlukSayaci::sil;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~GunlukSayaci() { sqlite3_vfs_unregister(&vfs_); }
    GunlukSayaci(const GunlukSayaci&) = delete;
    GunlukSayaci& operator=(const GunlukSayaci&) = delete;

    void sifirla()
    {
        esitlenen_ = 0;
        esitlenmeyen_ = 0;
    }
    int esitlenen() const { return esitlenen_; }
    int esitlenmeyen() const { return esitlenmeyen_; }

private:
    static int sil(sqlite3_vfs*, const char* ad, int klasoruEsitle)
    {
        std::string_view a(ad);
        if (a.size() > 8 && a.substr(a.size() - 8) == "-journal")
            ++(klasoruEsitle ? esitlenen_ : esitlenmeyen_);
        return asil_->xDelete(asil_, ad, klasoruEsitle);
    }

    static inline sqlite3_vfs* asil_ = nullptr;
    static inline std::atomic<int> esitlenen_{0};
    static inline std::atomic<int> esitlenmeyen_{0};
    sqlite3_vfs vfs_{};
};

TEST_F(Reliability, EveryCommitSyncsTheFolderOfItsJournal)
{
    GunlukSayaci sayac;
    CiftTarti c = birinciTarti("34 ABC 12", 12000, "2024-01-02 08:00:00");
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"first weighing in a transaction", [&] { birinciTarti("06 A 1234", 9000, "2024-01-02 08:30:00"); }},
        {"second weighing in a transaction", [&] { ikinciTarti(c, 4000, "2024-01-02 09:00:00"); }},
        {"statement outside a transaction",
         [&] {
             DatabaseOturumu o(db);
             o->insert_Plaka(Plaka("35 B 1"));
         }},
        {"maintenance on a connection of its own", [&] { db.tamamlanmisTartilariSil(); }},
        {"upgrade", [&] { db.enSonSurumeDonustur(); }},
        {"new database", [&] { SQLiteDatabase(dir / "yeni/veritabani.dat").create(); }},
        {"backup", [&] { db.yedekle(dir / "yedek.dat"); }},
    };
    rawQuery(db.path(), "UPDATE database_bilgi SET version = '1.0.10'");
    for (const auto& [ad, f] : cases) {
        sayac.sifirla();
        f();
        EXPECT_GT(sayac.esitlenen(), 0) << ad;
        EXPECT_EQ(sayac.esitlenmeyen(), 0) << ad;
    }
    EXPECT_EQ(raw("SELECT version FROM database_bilgi"), "1.0.11");
    EXPECT_EQ(raw("PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace zozere::test
