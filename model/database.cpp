// Database object: singleton, action lock, connections, nested transactions,
// creation, deletion, backup and the stored version.
#include "database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

#include <SQLiteCpp/Exception.h>

#include "database_ic.h"
#include "database_sema.h"
#include "util.h"
#include "zozereapp.h"

namespace fs = std::filesystem;

namespace zozere {

namespace {

// One database action at a time per process, re-entrant for the thread that holds it.
struct EylemKilidi {
    // Together with cv, sahip and sayi, this makes a re-entrant lock that is held across calls
    // rather than inside one scope.
    std::mutex m;
    // _any: a wait ends at once when the thread's wait scope is stopped.
    std::condition_variable_any cv;
    // The thread that holds the lock. It is empty when sayi is 0.
    std::thread::id sahip;
    // The nesting count. Each al by the holding thread adds one, each birak takes one away, and
    // only the last birak frees the lock.
    int sayi = 0;
};

// Never destroyed: a database object closed in static destruction (the
// process-wide one at every exit) still takes and gives back the lock.
EylemKilidi& kilit()
{
    // Allocated and never freed, on purpose, as the comment above explains.
    static EylemKilidi* k = new EylemKilidi;
    return *k;
}

// The innermost wait scope of this thread.
thread_local BeklemeKapsami* gecerliKapsam = nullptr;

std::mutex& instanceMutex()
{
    static std::mutex m;
    return m;
}

std::unique_ptr<Database>& instancePtr()
{
    static std::unique_ptr<Database> p;
    return p;
}

// Device and inode of a file, to notice a file deleted or replaced under a transaction.
std::optional<std::pair<unsigned long long, unsigned long long>> dosyaKimligi(const fs::path& p)
{
    // A missing or unreadable file returns nullopt. Callers treat that as "no database file".
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0)
        return std::nullopt;
    return std::make_pair(static_cast<unsigned long long>(st.st_dev),
                          static_cast<unsigned long long>(st.st_ino));
}

// Also removes the rollback journal, so a new file at this path never picks up an old journal.
// Errors are ignored.
void dosyaSil(const fs::path& p) noexcept
{
    std::error_code ec;
    fs::remove(p, ec);
    fs::remove(fs::path(p.string() + "-journal"), ec);
}

}  // namespace

// Returns at once when the lock is free or already held by this thread. Otherwise the wait is
// bounded by BEKLEME_SN seconds, shortened to the scope's deadline. A stop request on the scope's
// token ends the wait early, and a no-wait scope does not wait at all.
void EylemTutucu::al()
{
    EylemKilidi& k = kilit();
    std::unique_lock l(k.m);
    auto me = std::this_thread::get_id();
    auto serbest = [&] { return k.sayi == 0 || k.sahip == me; };
    if (!serbest()) {
        // The thread's wait scope ends this wait as it ends the wait for the file.
        BeklemeKapsami* kapsam = gecerliKapsam;
        // For example, when the scope's deadline is 200 ms away and BEKLEME_SN is larger, the wait
        // lasts 200 ms. A deadline already passed gives zero or less, which fails without waiting.
        auto sure = std::chrono::steady_clock::duration(std::chrono::seconds(BEKLEME_SN));
        if (kapsam && kapsam->sinir_)
            sure = std::min(sure, *kapsam->sinir_ - std::chrono::steady_clock::now());
        const std::stop_token iptal = kapsam ? kapsam->iptal_ : std::stop_token();
        const bool beklemeden = kapsam && kapsam->beklemeden_;
        if (beklemeden || sure <= sure.zero() || !k.cv.wait_for(l, iptal, sure, serbest)) {
            // A wait cut short by a scope is reported as BusyDatabaseException, and the scope
            // records it in kesildi_. A plain time-out, including one under a scope that has only
            // a stop token, is logged and reported as DatabaseException.
            if (kapsam && (beklemeden || iptal.stop_requested() || kapsam->sinir_)) {
                kapsam->kesildi_ = true;
                throw BusyDatabaseException();
            }
            logError("Veritabanı kilidi alınamadı: başka bir iş parçacığı veritabanını kullanıyor");
            throw DatabaseException();
        }
    }
    k.sahip = me;
    ++k.sayi;
}

// A release with the count already at 0 changes nothing. Waiting threads are woken only when the
// lock becomes free.
void EylemTutucu::birak() noexcept
{
    EylemKilidi& k = kilit();
    std::lock_guard l(k.m);
    if (k.sayi > 0 && --k.sayi == 0) {
        k.sahip = {};
        k.cv.notify_all();
    }
}

// Holds the action lock for the object's lifetime. Because the lock is re-entrant, nested holders
// on one thread share it.
EylemTutucu::EylemTutucu() { al(); }
EylemTutucu::~EylemTutucu() { birak(); }

// Swallows any exception from building or writing the message, so this stays noexcept.
void veritabaniHatasiLogla(const char* ad, const std::exception& e) noexcept
{
    try {
        logError(std::string("Veritabanı hatası (") + ad + "): " + e.what());
    } catch (...) {
    }
}

// Always throws. SQLite's extended result codes keep the primary code in the low 8 bits, so a busy
// or full error with any extension maps to the exceptions for those. Every other error maps to
// DatabaseException.
void veritabaniHatasiAt(const std::exception& e)
{
    if (const auto* s = dynamic_cast<const SQLite::Exception*>(&e)) {
        switch (s->getErrorCode() & 0xff) {
        case SQLITE_BUSY:
            throw BusyDatabaseException();
        case SQLITE_FULL:
            throw DiskFullDatabaseException();
        default:
            break;
        }
    }
    throw DatabaseException();
}

fs::path Database::DIR() { return ZozereApp::DIR() / "data"; }
fs::path Database::PATH() { return DIR() / (std::string(FILE_BASE) + FILE_EXT); }

// Made lazily under instanceMutex, on the database at PATH(). It is kept until resetInstance.
Database& Database::getInstance()
{
    std::lock_guard l(instanceMutex());
    auto& p = instancePtr();
    if (!p)
        p = std::make_unique<SQLiteDatabase>(PATH());
    return *p;
}

// Destroying the instance runs ~Database, which closes it.
void Database::resetInstance()
{
    std::lock_guard l(instanceMutex());
    instancePtr().reset();
}

Database::Database(fs::path path, Kip kip) : path_(std::move(path)), kip_(kip) {}

// A database opened in Yabanci mode opens its connections in that mode too. Every other mode opens
// them read-write.
db::Acilis Database::acilis() const noexcept
{
    return kip_ == Kip::Yabanci ? db::Acilis::Yabanci : db::Acilis::OkumaYazma;
}

std::unique_ptr<db::Baglanti> Database::yeniBaglanti() const
{
    return std::make_unique<db::Baglanti>(path_, acilis());
}

// Rolls back and drops the transaction connection if there is one. It clears the inner-rollback
// flag and the file identity, and gives up the action lock only when the transaction took it. A
// second call finds nothing to undo.
void Database::islemiBitir() noexcept
{
    if (islemBaglanti_) {
        islemBaglanti_->rollback();
        islemBaglanti_.reset();
    }
    iptal_ = false;
    islemDosyasi_.reset();
    if (islemKilidi_) {
        islemKilidi_ = false;
        EylemTutucu::birak();
    }
}

Database::~Database()
{
    close();
}

// When this thread takes the action lock here, the lock stays held after a successful connect and
// is given back only by close. A failed connect gives back only a lock it took itself.
void Database::connect()
{
    auto me = std::this_thread::get_id();
    auto& sahip = eylemSahibi_;
    bool aldim = false;
    // A second connect from the thread that already holds the lock takes it no further, so one
    // close releases it.
    if (sahip.load() != me) {
        EylemTutucu::al();
        sahip.store(me);
        aldim = true;
    }
    try {
        if (!exists()) {
            logError("Veritabanı dosyası yok: " + path_.string());
            throw DatabaseException();
        }
        baglanti_.reset();
        baglanti_ = yeniBaglanti();
    } catch (...) {
        if (aldim) {
            sahip.store({});
            EylemTutucu::birak();
        }
        // DatabaseException, such as a missing file, passes through unchanged. Any other
        // std::exception is logged and reported as ConnectException.
        try {
            throw;
        } catch (const DatabaseException&) {
            throw;
        } catch (const std::exception& e) {
            veritabaniHatasiLogla("connect", e);
            throw ConnectException();
        }
    }
}

// Ends any open transaction by rolling it back and drops the connection. It then gives back the
// lock that connect took for this thread.
void Database::close() noexcept
{
    try {
        // When the lock cannot be had, the failure is only logged, and the transaction and
        // connection are left as they were.
        EylemTutucu tut;
        if (islemBaglanti_)
            logWarning("Açık kalan veritabanı işlemi geri alınıyor");
        islemiBitir();
        derinlik_ = 0;
        baglanti_.reset();
    } catch (const std::exception& e) {
        veritabaniHatasiLogla("close", e);
    }
    auto& sahip = eylemSahibi_;
    if (sahip.load() == std::this_thread::get_id()) {
        sahip.store({});
        EylemTutucu::birak();
    }
}

int Database::transactionDepth() const noexcept { return derinlik_; }

// Only the outermost level opens a connection and begins on it. Inner levels just add to
// derinlik_.
void Database::startTransaction(Erisim erisim)
{
    islem("startTransaction", [&] {
        // The file's device and inode are recorded so that commit can tell whether the file was
        // deleted or replaced in the meantime.
        if (derinlik_ == 0) {
            auto kimlik = dosyaKimligi(path_);
            if (!kimlik)
                throw std::runtime_error("veritabanı dosyası yok: " + path_.string());
            islemiBitir();
            auto b = yeniBaglanti();
            // TopluYazma only enlarges this connection's cache. Every access other than Okuma
            // begins a write transaction.
            if (erisim == Erisim::TopluYazma)
                b->buyukOnbellek();
            b->begin(erisim != Erisim::Okuma);
            // Held until the outermost commit or rollback: no other thread's
            // action runs inside this transaction.
            EylemTutucu::al();
            islemKilidi_ = true;
            islemBaglanti_ = std::move(b);
            islemDosyasi_ = kimlik;
        }
        ++derinlik_;
    });
}

// An inner commit only lowers the depth, and nothing is stored until the outermost level. For
// example, at depth 2 an inner rollback leaves depth 1 with iptal_ set, and the outer commit then
// throws and rolls everything back.
void Database::commitTransaction()
{
    islem("commitTransaction", [&] {
        if (derinlik_ == 0)
            throw std::runtime_error("açık işlem yok");
        --derinlik_;
        if (derinlik_ > 0) {
            if (iptal_)
                throw std::runtime_error("iç seviyede geri alınmış işlem onaylanamaz");
            return;
        }
        // The outermost level ends here, stored or rolled back: a transaction
        // whose commit failed must not take the operations that follow.
        struct Son {
            Database& d;
            ~Son() { d.islemiBitir(); }
        } son{*this};
        if (iptal_)
            throw std::runtime_error("iç seviyede geri alınmış işlem onaylanamaz");
        if (!islemBaglanti_)
            throw std::runtime_error("işlem bağlantısı yok");
        // A file missing now, or with another device or inode than at the start, fails the commit.
        // The guard above then rolls it back.
        auto simdiki = dosyaKimligi(path_);
        if (!simdiki || simdiki != islemDosyasi_)
            throw std::runtime_error("veritabanı dosyası silinmiş ya da değişmiş: " + path_.string());
        islemBaglanti_->commit();
    });
}

// A rollback at any level undoes the whole transaction on its connection at once. An inner level
// only sets iptal_, so later writes and the outer commit are refused until the outermost rollback
// or commit ends it.
void Database::rollbackTransaction() noexcept
{
    try {
        EylemTutucu tut;
        if (islemBaglanti_) {
            islemBaglanti_->rollback();
            islemBaglanti_.reset();
        }
        // A rollback with no transaction open leaves the depth at 0 and only resets the
        // transaction state.
        if (derinlik_ > 0)
            --derinlik_;
        if (derinlik_ == 0)
            islemiBitir();
        else
            iptal_ = true;
    } catch (const std::exception& e) {
        veritabaniHatasiLogla("rollbackTransaction", e);
    }
}

// Reads inside a transaction go to its connection and so see its uncommitted changes. Otherwise
// they use the connection made by connect.
db::Baglanti& Database::okuma()
{
    if (islemBaglanti_)
        return *islemBaglanti_;
    if (baglanti_)
        return *baglanti_;
    throw std::runtime_error("veritabanına bağlanılmamış");
}

// Refuses every write after an inner rollback until the outermost level ends.
db::Baglanti& Database::yazma()
{
    if (iptal_ && derinlik_ > 0)
        throw std::runtime_error("işlem iç seviyede geri alındı; yazma reddedildi");
    return okuma();
}

// Inside a transaction, the operation shares its connection (ortak), and basla and bitir do
// nothing. Otherwise it gets a connection of its own (kendi), which basla and bitir begin and
// commit.
Database::KendiBaglantisi::KendiBaglantisi(Database& d)
{
    if (d.iptal_ && d.derinlik_ > 0)
        throw std::runtime_error("işlem iç seviyede geri alındı; yazma reddedildi");
    if (d.islemBaglanti_) {
        ortak = d.islemBaglanti_.get();
        return;
    }
    if (!d.exists())
        throw std::runtime_error("veritabanı dosyası yok: " + d.path_.string());
    kendi = d.yeniBaglanti();
}

void Database::KendiBaglantisi::basla()
{
    if (kendi)
        kendi->begin(true);
}

void Database::KendiBaglantisi::bitir()
{
    if (kendi)
        kendi->commit();
}

// Any error while checking counts as "not there", as does a path that is not a regular file.
bool Database::exists() const
{
    std::error_code ec;
    return fs::is_regular_file(path_, ec);
}

// A database opened in Yabanci mode is never deleted.
void Database::sil() noexcept
{
    if (kip_ == Kip::Yabanci) {
        logError("Dışarıdan açılan veritabanı silinmez: " + path_.string());
        return;
    }
    logInfo("Veritabanı siliniyor: " + path_.string());
    dosyaSil(path_);
}

// Holds the action lock throughout, replaces any file at the path, and writes the whole schema in
// one transaction. A failure deletes the partial file and is rethrown through veritabaniHatasiAt.
void Database::create()
{
    EylemTutucu tut;
    if (kip_ == Kip::Yabanci) {
        logError("Dışarıdan açılan veritabanının yerine yenisi yaratılmaz: " + path_.string());
        throw DatabaseException();
    }
    logInfo("Veritabanı yaratılıyor: " + path_.string());
    dosyaSil(path_);
    fs::path dir = path_.parent_path();
    if (!dir.empty()) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            fs::create_directories(dir, ec);
            if (!fs::is_directory(dir)) {
                logError("Klasör yaratılamadı: " + dir.string());
                throw DatabaseException(format(_("Could not create directory '%s'."), dir.string()));
            }
        }
    }
    // db::Acilis::Yarat opens the file for creation. A schema statement that fails leaves no file
    // behind.
    try {
        db::Baglanti b(path_, db::Acilis::Yarat);
        b.begin(true);
        for (const char* sql : db::SEMA)
            b.exec(sql);
        b.commit();
    } catch (const std::exception& e) {
        veritabaniHatasiLogla("create", e);
        dosyaSil(path_);
        veritabaniHatasiAt(e);
    }
}

// Copies into a temporary file, checks the copy, and only then moves it to yol through
// AtomikDosya. A backup that fails leaves yol untouched.
void Database::yedekle(const fs::path& yol)
{
    logInfo("Veritabanı yedekleniyor: " + yol.string());
    try {
        EylemTutucu tut;
        if (!exists())
            throw std::runtime_error("veritabanı dosyası yok: " + path_.string());
        // Before anything is written: a copy onto the file itself would destroy it.
        std::error_code ec;
        // equivalent is asked only when yol already exists. An error from either check is caught
        // just below, before anything is written.
        if (fs::exists(yol, ec) && fs::equivalent(path_, yol, ec))
            throw std::runtime_error("yedek veritabanının kendisi: " + yol.string());
        if (ec)
            throw std::runtime_error("yedek yolu denetlenemedi: " + ec.message());
        fs::path klasor = yol.parent_path();
        if (!klasor.empty() && !fs::is_directory(klasor, ec))
            fs::create_directories(klasor);
        // The copy holds the password digests: it is as closed as the database.
        util::AtomikDosya gecici(yol, path_);
        const fs::path kopya = gecici.geciciYol();
        // Removes the copy's journal however the backup ends.
        struct GunlukSil {
            fs::path p;
            ~GunlukSil()
            {
                std::error_code e;
                fs::remove(p, e);
            }
        } gunluk{kopya.string() + "-journal"};
        {
            db::Baglanti kaynak(path_, acilis());
            db::Baglanti hedef(kopya, db::Acilis::Yarat);
            hedef.ayarlariYap();
            sqlite3_backup* yedek = sqlite3_backup_init(hedef.handle(), "main", kaynak.handle(), "main");
            if (!yedek)
                throw std::runtime_error(std::string("yedekleme başlatılamadı: ") +
                                         sqlite3_errmsg(hedef.handle()));
            int rc;
            int deneme = 0;
            do {
                // A step of -1 copies all pages at once. Busy or locked sources are retried after
                // 100 ms, at most 50 steps in all, so waiting stops after about 5 seconds.
                rc = sqlite3_backup_step(yedek, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(100);
            } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++deneme < 50);
            // finish always runs, so its resources are freed even after a failed step. Both codes
            // must show success.
            int son = sqlite3_backup_finish(yedek);
            if (rc != SQLITE_DONE || son != SQLITE_OK)
                throw std::runtime_error(std::string("yedekleme başarısız: ") + sqlite3_errstr(rc));
            // Checked on the copy itself, before it replaces anything at yol.
            auto kontrol = hedef.ilkSatir("PRAGMA quick_check");
            if (!kontrol || kontrol->text(0) != "ok")
                throw std::runtime_error("yedeğin bütünlük denetimi başarısız");
        }
        // Also checks that the copy opens as a database. The connections above are already closed
        // by the end of their block.
        yedektenGetir(kopya);
        gecici.tamamla();
    } catch (const std::exception& e) {
        veritabaniHatasiLogla("yedekle", e);
        throw DatabaseException(_("Could not copy database file."));
    }
}

// Opens the file and closes it again, only to prove it can be connected to. Any failure is logged
// and reported as ConnectException.
std::unique_ptr<SQLiteDatabase> Database::yedektenGetir(const fs::path& yol)
{
    try {
        auto d = std::make_unique<SQLiteDatabase>(yol);
        d->connect();
        d->close();
        return d;
    } catch (const std::exception& e) {
        veritabaniHatasiLogla("yedektenGetir", e);
        throw ConnectException();
    }
}

DateTime Database::degismeTarihi() const
{
    try {
        auto ft = fs::last_write_time(path_);
        auto sys = std::chrono::file_clock::to_sys(ft);
        std::time_t t = std::chrono::system_clock::to_time_t(
            std::chrono::time_point_cast<std::chrono::system_clock::duration>(sys));
        std::tm tm {};
        localtime_r(&t, &tm);
        // Builds the date from local time: tm_year counts from 1900 and tm_mon from 0.
        return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
    } catch (const std::exception& e) {
        veritabaniHatasiLogla("degismeTarihi", e);
        throw DatabaseException();
    }
}

// True when the version stored in row 1 of database_bilgi is older than the program's. A missing
// row or a null version is an error.
bool Database::eski()
{
    return islem("eski", [&] {
        auto row = okuma().ilkSatir("SELECT version FROM database_bilgi WHERE id = 1");
        if (!row || row->isNull(0))
            throw std::runtime_error("bilgi satırında sürüm yok");
        return Version(row->text(0)) < ZozereApp::VERSION;
    });
}

// Wait scopes form a stack per thread through onceki_. Each must be destroyed on the thread that
// made it, in the reverse order of construction.
BeklemeKapsami::BeklemeKapsami(std::stop_token iptal) : iptal_(std::move(iptal)), onceki_(gecerliKapsam)
{
    gecerliKapsam = this;
}

// A scope that makes every wait under it fail at once.
BeklemeKapsami::BeklemeKapsami(Beklemeden) : beklemeden_(true), onceki_(gecerliKapsam) { gecerliKapsam = this; }

// The deadline is fixed when the scope is made, so nested waits share what is left of it.
BeklemeKapsami::BeklemeKapsami(std::chrono::milliseconds enFazla)
    : sinir_(std::chrono::steady_clock::now() + enFazla), onceki_(gecerliKapsam)
{
    gecerliKapsam = this;
}

BeklemeKapsami::~BeklemeKapsami() { gecerliKapsam = onceki_; }

// Looks only at the innermost scope. It returns true, and marks that scope kesildi_, when the
// scope forbids waiting, has been stopped, or has passed its deadline.
bool BeklemeKapsami::beklemeyiKes() noexcept
{
    BeklemeKapsami* k = gecerliKapsam;
    if (!k || !(k->beklemeden_ || k->iptal_.stop_requested() ||
                (k->sinir_ && std::chrono::steady_clock::now() >= *k->sinir_)))
        return false;
    k->kesildi_ = true;
    return true;
}

}  // namespace zozere
