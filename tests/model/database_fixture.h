// A fresh database file with an information row and two code fields, and
// helpers that build weighings the way the operator program does.
#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "database.h"
#include "testenv.h"
#include "util.h"
#include "zozereapp.h"

namespace zozere::test {

// The password digest is built from the name, so two operators made with the same name compare
// equal, and a stored default operator's sifre column reads "digest-ALI".
inline KOperator op(const std::string& ad = "ALI")
{
    return KOperator(ad, std::string("digest-") + ad, false, false);
}

// A single weighing with no record number and FLAG_NORMAL unless given. Tests compare rows read
// back against a fresh call with the same arguments, so every field here must round-trip through
// the database.
inline TekTarti tek(long long kg, const std::string& tarih, const std::string& kim = "ALI",
                    std::optional<std::int64_t> kayitNo = std::nullopt, int flag = TekTarti::FLAG_NORMAL)
{
    return TekTarti(Agirlik(kg), DateTime::parse(tarih), kayitNo, op(kim), flag);
}

// Field numbers 1 and 2 match the order in which kurulumYap inserts "Firma" and "Yer". A field
// added later gets number 3, so these two codes always name the fields the setup created.
inline std::vector<Kod> kodlar(const std::string& firma, const std::string& yer)
{
    return {Kod(KodAlan(1, "Firma"), firma), Kod(KodAlan(2, "Yer"), yer)};
}

// A first weighing still waiting: no id until inserted, no second weighing, no net, and
// FLAG_BEKLIYOR. The ticket number is taken as given, so callers that want the real next number
// read it from the information row first.
inline CiftTarti bekleyen(int fisNo, const std::string& plaka, long long kg, const std::string& tarih,
                          const std::string& firma = "ACME", const std::string& yer = "ANKARA")
{
    return CiftTarti(std::nullopt, fisNo, Plaka(plaka), kodlar(firma, yer), tek(kg, tarih), std::nullopt,
                     std::nullopt, CiftTarti::FLAG_BEKLIYOR);
}

// Runs raw SQL on a file, outside the database object.
inline std::vector<std::vector<std::string>> rawQuery(const std::filesystem::path& file, const std::string& sql)
{
    // The file is opened read-write without the create flag, so a path that does not exist fails
    // instead of leaving an empty database behind.
    sqlite3* h = nullptr;
    std::vector<std::vector<std::string>> out;
    if (sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed before
        // throwing.
        sqlite3_close(h);
        throw std::runtime_error("cannot open " + file.string());
    }
    // Waits up to five seconds for a lock held by the database object or a helper class instead of
    // failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(h, 5000);
    char* err = nullptr;
    // Called once per result row of every statement in the text; a SQL NULL becomes the text
    // "NULL". Returning 0 lets sqlite3_exec go on to the next row.
    auto cb = [](void* p, int n, char** v, char**) {
        auto* o = static_cast<std::vector<std::vector<std::string>>*>(p);
        std::vector<std::string> row;
        for (int i = 0; i < n; ++i)
            row.emplace_back(v[i] ? v[i] : "NULL");
        o->push_back(std::move(row));
        return 0;
    };
    // Statements separated by semicolons run in turn, and rows of all of them land in one list.
    int rc = sqlite3_exec(h, sql.c_str(), cb, &out, &err);
    // The message is copied before sqlite3_free releases it and before the handle is closed.
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(h);
    if (rc != SQLITE_OK)
        throw std::runtime_error("sql failed: " + msg);
    return out;
}

inline std::string rawScalar(const std::filesystem::path& file, const std::string& sql)
{
    auto rows = rawQuery(file, sql);
    return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0][0];
}

// Another program holding the database file until release: a write transaction
// with a change not yet committed (others may still read) or an exclusive lock
// (nobody may read).
class DosyaKilidi {
public:
    enum Tur { YazmaIslemi, OzelKilit };
    // With `bekle`, it first waits that long for a writer of another program.
    DosyaKilidi(const std::filesystem::path& file, Tur tur, std::chrono::milliseconds bekle = {})
    {
        if (sqlite3_open_v2(file.c_str(), &h_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(h_);
            throw std::runtime_error("cannot open " + file.string());
        }
        // With the default of zero, no busy timeout is set, so a lock held by another connection
        // makes the constructor throw at once.
        if (bekle.count() > 0)
            sqlite3_busy_timeout(h_, static_cast<int>(bekle.count()));
        // BEGIN IMMEDIATE takes the write lock, and the UPDATE gives it a change that is not yet
        // committed.
        const char* sql = tur == YazmaIslemi
                              ? "BEGIN IMMEDIATE; UPDATE database_bilgi SET siradaki_fis_no = siradaki_fis_no + 1"
                              : "BEGIN EXCLUSIVE";
        if (sqlite3_exec(h_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            // The error text belongs to the handle, so it is read before sqlite3_close.
            std::string msg = sqlite3_errmsg(h_);
            sqlite3_close(h_);
            throw std::runtime_error("cannot lock " + file.string() + ": " + msg);
        }
    }
    ~DosyaKilidi() { birak(); }
    DosyaKilidi(const DosyaKilidi&) = delete;
    DosyaKilidi& operator=(const DosyaKilidi&) = delete;
    // The rollback discards the uncommitted increment, so siradaki_fis_no is unchanged afterwards.
    // Clearing h_ makes a second call, such as the destructor after an explicit release, do
    // nothing.
    void birak()
    {
        if (!h_)
            return;
        sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(h_);
        h_ = nullptr;
    }

private:
    sqlite3* h_ = nullptr;
};

// An operator station at work, issuing ticket numbers: from a thread of its
// own, its own connection commits a new next number every `aralik` (waiting
// as long as it must for a lock someone holds) until the object goes.
class SurekliYazan {
public:
    explicit SurekliYazan(const std::filesystem::path& file,
                          std::chrono::milliseconds aralik = std::chrono::milliseconds(20))
    {
        if (sqlite3_open_v2(file.c_str(), &h_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(h_);
            throw std::runtime_error("cannot open " + file.string());
        }
        // A long busy wait, so each update waits out locks that the test takes and then commits,
        // rather than being lost.
        sqlite3_busy_timeout(h_, 60000);
        // The handle is opened before the thread starts, because the thread uses it from its first
        // iteration. Each UPDATE commits on its own, with no transaction around it.
        thread_ = std::jthread([this, aralik](std::stop_token st) {
            while (!st.stop_requested()) {
                // yazilan_ counts only updates that returned SQLITE_OK, so it is the number of
                // commits made.
                if (sqlite3_exec(h_, "UPDATE database_bilgi SET siradaki_fis_no = siradaki_fis_no + 1", nullptr,
                                 nullptr, nullptr) == SQLITE_OK)
                    ++yazilan_;
                std::this_thread::sleep_for(aralik);
            }
        });
    }
    ~SurekliYazan()
    {
        // The stop is seen only between iterations, so destruction can wait one interval plus a
        // pending busy wait. The join must end before the handle it uses is closed.
        thread_.request_stop();
        thread_.join();
        sqlite3_close(h_);
    }
    SurekliYazan(const SurekliYazan&) = delete;
    SurekliYazan& operator=(const SurekliYazan&) = delete;
    int yazilan() const { return yazilan_; }

private:
    sqlite3* h_ = nullptr;
    std::atomic<int> yazilan_{0};
    // Declared last, so the thread starts only after h_ and yazilan_ exist.
    std::jthread thread_;
};

// A disk that fills up on request: files are opened by SQLite's default VFS,
// whose writes then fail as it reports a write without room (SQLITE_FULL).
class DoluDisk {
public:
    DoluDisk()
    {
        // The default VFS is kept for forwarding opens and writes, and for making it the default
        // again afterwards.
        gercek_ = sqlite3_vfs_find(nullptr);
        // A copy of the default VFS where only the name, pAppData and xOpen differ. Registered as
        // the default, it is used by every connection opened after construction.
        vfs_ = *gercek_;
        vfs_.zName = "dolu-disk";
        vfs_.pAppData = this;
        vfs_.xOpen = &ac;
        // yaz receives only the file, so it finds the object through this static.
        etkin() = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~DoluDisk()
    {
        // The real VFS becomes the default again before this one is unregistered, so later opens
        // use the real one.
        sqlite3_vfs_register(gercek_, 1);
        sqlite3_vfs_unregister(&vfs_);
        etkin() = nullptr;
    }
    DoluDisk(const DoluDisk&) = delete;
    DoluDisk& operator=(const DoluDisk&) = delete;

    // Read on every write. While it is true, each write through a file opened by this VFS returns
    // SQLITE_FULL, and reads go on as before.
    std::atomic<bool> dolu{false};

private:
    // The methods of the default VFS's files, with the write replaced.
    struct Yontem {
        // Because m is the first member, a pointer to m is also a pointer to its Yontem, which yaz
        // relies on when it casts pMethods back.
        sqlite3_io_methods m;  // first: the file's pMethods points here
        const sqlite3_io_methods* asil;
    };

    // One pointer shared by all instances; the last one constructed wins until a destructor clears
    // it.
    static DoluDisk*& etkin()
    {
        static DoluDisk* d = nullptr;
        return d;
    }

    // Opens through the real VFS, then points the file at a copy of its method table whose write
    // is replaced. When pMethods is null the open left no methods, and it is not touched.
    static int ac(sqlite3_vfs* v, sqlite3_filename ad, sqlite3_file* f, int bayraklar, int* cikis)
    {
        auto* self = static_cast<DoluDisk*>(v->pAppData);
        const int rc = self->gercek_->xOpen(self->gercek_, ad, f, bayraklar, cikis);
        if (rc == SQLITE_OK && f->pMethods)
            f->pMethods = &self->yontem(f->pMethods).m;
        return rc;
    }

    // Gets back the original table through the Yontem that holds the copy, so each write is
    // forwarded to the method table the file really had.
    static int yaz(sqlite3_file* f, const void* veri, int n, sqlite3_int64 konum)
    {
        const auto* y = reinterpret_cast<const Yontem*>(f->pMethods);
        if (etkin() && etkin()->dolu)
            return SQLITE_FULL;
        return y->asil->xWrite(f, veri, n, konum);
    }

    // One copy per distinct original table, made under the mutex because connections may open
    // files from several threads. The copy lives in the map for as long as the object, so the
    // pMethods of open files stays valid.
    Yontem& yontem(const sqlite3_io_methods* asil)
    {
        std::lock_guard l(m_);
        auto& y = yontemler_[asil];
        if (!y) {
            y = std::make_unique<Yontem>();
            y->m = *asil;
            y->m.xWrite = &yaz;
            y->asil = asil;
        }
        return *y;
    }

    sqlite3_vfs* gercek_ = nullptr;
    sqlite3_vfs vfs_{};
    std::mutex m_;
    std::map<const sqlite3_io_methods*, std::unique_ptr<Yontem>> yontemler_;
};

// Sets up a database the way the setup wizard leaves it.
inline void kurulumYap(Database& db)
{
    // The file is created, then filled over one connection in one transaction, so a failure leaves
    // no half-set-up file.
    db.create();
    db.connect();
    db.startTransaction();
    // Next ticket number 1, the current version and a 1 kg division, the values that the tests
    // read back.
    db.insert_DatabaseBilgi(DatabaseBilgi(std::string("admin-digest"), DateTime::parse("2024-01-01 10:00:00"),
                                          1, ZozereApp::VERSION, Agirlik::fromString("1 kg")));
    db.insert_KodAlan(KodAlan(std::nullopt, "Firma"));
    db.insert_KodAlan(KodAlan(std::nullopt, "Yer"));
    db.insert_FisBaslik(FisBaslik::getDefaultFisBaslik());
    db.insert_TartiKacirmaKontrol(TartiKacirmaKontrol());
    db.commitTransaction();
    // Closed, so every test decides itself when to connect.
    db.close();
}

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process-wide division is set before setup, because weights are built with it.
        // TearDown clears it so that it does not carry over into other tests.
        util::setTaksimat(Agirlik::fromString("1 kg"));
        kurulumYap(db);
    }
    void TearDown() override
    {
        // Closing first, so that no connection is left open on the temporary folder.
        db.close();
        util::setTaksimat(std::nullopt);
    }

    // One transaction, as the operator program records a first weighing.
    CiftTarti birinciTarti(const std::string& plaka, long long kg, const std::string& tarih,
                           const std::string& firma = "ACME", const std::string& yer = "ANKARA")
    {
        // Connecting here, then closing at the end, so callers must connect again afterwards.
        db.connect();
        db.startTransaction();
        // The next number is read, used as the ticket number and advanced in the same transaction
        // as the insert. On a fresh file the first call stores ticket 1, and a failure leaves the
        // number as it was.
        DatabaseBilgi b = db.get_DatabaseBilgi();
        CiftTarti c = bekleyen(*b.siradakiFisNo(), plaka, kg, tarih, firma, yer);
        // The insert sets the id on c, and bekleyenEkle then uses it to add the row to the waiting
        // list.
        db.insert_CiftTarti(c);
        db.bekleyenEkle(c);
        b.setSiradakiFisNo(util::fisNoArttir(*b.siradakiFisNo()));
        db.update_DatabaseBilgi(b);
        db.commitTransaction();
        db.close();
        return c;
    }

    // c is taken by value, so the caller's copy keeps its waiting state. The weighing leaves the
    // waiting list in the same transaction that completes it.
    CiftTarti ikinciTarti(CiftTarti c, long long kg, const std::string& tarih, const std::string& kim = "ALI")
    {
        db.connect();
        db.startTransaction();
        db.bekleyenSil(c);
        c.setTekTarti2(tek(kg, tarih, kim));
        c.setFlag(CiftTarti::FLAG_NORMAL);
        db.update_CiftTarti(c);
        db.commitTransaction();
        db.close();
        return c;
    }

    CiftTarti bitmis(const std::string& plaka, long long kg1, long long kg2, const std::string& tarih2,
                     const std::string& kim = "ALI", const std::string& firma = "ACME",
                     const std::string& yer = "ANKARA")
    {
        // The first weighing is always at 2024-01-02 08:00:00, and only the second one's time is
        // chosen.
        CiftTarti c = birinciTarti(plaka, kg1, "2024-01-02 08:00:00", firma, yer);
        return ikinciTarti(c, kg2, tarih2, kim);
    }

    // The same path that db is built on.
    std::string raw(const std::string& sql) { return rawScalar(dir / "data/veritabani.dat", sql); }

    // Declared before db, which is built from its path, so the folder exists first.
    TempDir dir;
    SQLiteDatabase db{dir / "data/veritabani.dat"};
};

}  // namespace zozere::test
