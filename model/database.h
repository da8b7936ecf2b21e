// The SQLite database file veritabani.dat: connections, nested transactions,
// creation, backup and upgrades, the record mapping, the waiting list, the
// report queries and the lazily loaded lists of weighings.
//
// One database action (connect ... close) runs at a time per process: connect
// takes a process-wide lock for the calling thread and close gives it back; a
// transaction holds it from its outermost start to its outermost commit or
// rollback; single operations called outside an action take it for their own
// duration.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "agirlik.h"
#include "cifttarti.h"
#include "databasebilgi.h"
#include "datetime.h"
#include "fisbaslik.h"
#include "kod.h"
#include "kodalan.h"
#include "koperator.h"
#include "plaka.h"
#include "rapor.h"
#include "sabitdara.h"
#include "tartikacirma.h"
#include "tektarti.h"
#include "zozereexception.h"

namespace zozere {

namespace db {
class Baglanti;
enum class Acilis;
}

class SQLiteDatabase;

// Filters of the report query; every given one must hold.
struct RaporFiltresi {
    std::optional<Plaka> plaka = std::nullopt;
    std::optional<std::vector<Kod>> kodlar = std::nullopt;
    // Who made the second weighing.
    std::optional<KOperator> kOperator = std::nullopt;
    // Inclusive bounds on the second weighing's date-time.
    std::optional<DateTime> baslangicTarihi = std::nullopt;
    std::optional<DateTime> bitisTarihi = std::nullopt;
};

// Count, total net and list of one report query, all from one read.
struct RaporVerisi {
    long long say = 0;
    Agirlik net{0};
    std::shared_ptr<LazyCiftTartiList> ciftTartilar;
};

struct BekleyenRaporVerisi {
    long long say = 0;
    std::shared_ptr<LazyCiftTartiList> ciftTartilar;
};

class Database {
public:
    static constexpr const char* FILE_BASE = "veritabani";
    static constexpr const char* FILE_EXT = ".dat";
    // The data folder of the installation and the default file in it.
    static std::filesystem::path DIR();
    static std::filesystem::path PATH();

    // The process-wide object, an SQLiteDatabase on PATH() made on first use.
    static Database& getInstance();
    // For tests: the next getInstance makes a new object on the PATH() of then.
    static void resetInstance();

    // Normal: the installation's own file. Yabanci: a file chosen from outside
    // (imports, takeover), opened read-only in SQLite's defensive mode with an
    // untrusted schema and refused unless it passes a quick check and holds no
    // trigger or view; such a file is never changed.
    enum class Kip { Normal, Yabanci };
    Kip kip() const noexcept { return kip_; }

    virtual ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& path() const noexcept { return path_; }

    // --- connection and transactions ---
    // A new current connection (the file must exist; it is never created here).
    void connect();
    // Rolls back a transaction left open, drops the connection, ends the action.
    void close() noexcept;
    // Yazma takes the write lock at once (BEGIN IMMEDIATE). Okuma is for work
    // that only reads: one consistent snapshot without the write lock, so other
    // programs may begin writing meanwhile. TopluYazma is Yazma for many rows:
    // the transaction's page cache holds every page it changes, so that the
    // file is not locked against readers before the commit.
    enum class Erisim { Yazma, Okuma, TopluYazma };
    void startTransaction(Erisim erisim = Erisim::Yazma);
    // A failed outermost commit rolls back, drops the transaction's connection
    // and raises; mapped operations then run on the plain connection again.
    void commitTransaction();
    void rollbackTransaction() noexcept;
    int transactionDepth() const noexcept;

    // --- the file ---
    // The stored version is older than the program's.
    bool eski();
    // Upgrades an older file to the program's version, all steps or none.
    void enSonSurumeDonustur();
    // Raises DatabaseException unless the file holds every table and column of
    // the layout of its stored version (what the upgrade adds may be missing).
    void duzenKontrol();
    bool exists() const;
    // Replaces the file with a database of empty tables.
    void create();
    // Deletes the file (and a journal left beside it), errors ignored.
    void sil() noexcept;
    // An online copy to `yol`, checked before it is reported good: written
    // beside the target and renamed over it, so a failure leaves the target as
    // it was. The database file itself (under any name) is refused.
    void yedekle(const std::filesystem::path& yol);
    static std::unique_ptr<SQLiteDatabase> yedektenGetir(const std::filesystem::path& yol);
    // Last modification of the file, local time.
    DateTime degismeTarihi() const;

    // --- record mapping ---
    DatabaseBilgi get_DatabaseBilgi();
    void update_DatabaseBilgi(const DatabaseBilgi& b);
    void insert_DatabaseBilgi(const DatabaseBilgi& b);

    std::vector<KOperator> getAll_KOperator();
    void insert_KOperator(const KOperator& o);
    void update_KOperator(const KOperator& o);

    std::vector<Plaka> getAll_Plaka();
    // Every plate, stored texts in their byte order (numbers before them, bytes
    // after, as the database orders them); normalising may still move a plate
    // stored in another form.
    std::vector<Plaka> getAll_PlakaMetinSirali();
    void insert_Plaka(const Plaka& p);
    // Many plates at once (an import), in their order.
    void insertAll_Plaka(std::span<const Plaka> plakalar);

    std::vector<KodAlan> getAll_KodAlan();
    void insert_KodAlan(const KodAlan& k);

    std::vector<Kod> getAll_Kod(const KodAlan& kodAlan);
    void insert_Kod(const Kod& k);
    void update_Kod(const Kod& eski, const Kod& yeni);

    std::vector<SabitDara> getAll_SabitDara();
    void insert_SabitDara(const SabitDara& s);
    void update_SabitDara(const SabitDara& s);
    void delete_SabitDara(const SabitDara& s);
    void deleteAll_SabitDara();

    FisBaslik get_FisBaslik();
    void insert_FisBaslik(const FisBaslik& f);
    void deleteAll_FisBaslik();

    std::optional<CiftTarti> get_CiftTarti(std::int64_t id);
    // Ids of the weighings with that ticket number that are not cancelled (committed rows).
    std::vector<std::int64_t> get_CiftTartiIdsFisNoIle(std::int64_t fisNo);
    long long get_GirisCikisToplam();
    // Sets the record's id.
    void insert_CiftTarti(CiftTarti& c);
    void update_CiftTarti(const CiftTarti& c);

    TartiKacirmaKontrol get_TartiKacirmaKontrol();
    void insert_TartiKacirmaKontrol(const TartiKacirmaKontrol& k);
    void update_TartiKacirmaKontrol(const TartiKacirmaKontrol& k);

    std::vector<TartiKacirma> getAll_TartiKacirma();
    // Sets the record's id; a record whose id names its own row already is not
    // stored again.
    void insert_TartiKacirma(TartiKacirma& t);
    void insert_TartiKacirma(TartiKacirma&& t) { insert_TartiKacirma(t); }
    // By the record's id when it has one, else by operator and time. False when
    // no stored record matched (nothing changed); a failure raises.
    bool update_TartiKacirma(const TartiKacirma& t);
    bool delete_TartiKacirma(const TartiKacirma& t);
    void deleteAll_TartiKacirma();

    // --- many rows at once (imports and their save) ---
    // Called once per row read or written with the rows done so far; what it
    // throws ends the operation (a Cancel between two rows).
    using SatirGozcusu = std::function<void(std::size_t)>;
    // As the getAll_ operations above, each by one kept statement.
    std::vector<Plaka> getAll_Plaka(const SatirGozcusu& gozcu);
    std::vector<Kod> getAll_Kod(const KodAlan& kodAlan, const SatirGozcusu& gozcu);
    std::vector<SabitDara> getAll_SabitDara(const SatirGozcusu& gozcu);
    std::vector<TartiKacirma> getAll_TartiKacirma(const SatirGozcusu& gozcu);
    // The stored single weighings that a save of many constant tares may reuse,
    // by all five columns in a hash: every stored row of each second (or of no
    // date-time) that one of the tares was weighed in, each second read once.
    // Read before the save's write transaction and held for it; the save brings
    // it up to date with the rows stored since and adds the rows it writes.
    class TekTartiDizini {
    public:
        TekTartiDizini();
        ~TekTartiDizini();
        TekTartiDizini(const TekTartiDizini&) = delete;
        TekTartiDizini& operator=(const TekTartiDizini&) = delete;
        struct Ic;  // the database module's

    private:
        friend class Database;
        std::unique_ptr<Ic> ic_;
    };
    // Adds the seconds of the tare weighings of `daralar` that are not read yet.
    void tekTartiDiziniOku(TekTartiDizini& dizin, std::span<const SabitDara> daralar,
                           const SatirGozcusu& gozcu = {});
    // Stores each constant tare under its plate: added when the plate has none,
    // else put in place of the stored one when `uzerineYaz`, else left out.
    // A tare weighing equal in all five columns to a stored one is that row.
    // Returns the constant tares that replaced stored ones. Without a `dizin`
    // one is read here.
    std::vector<SabitDara> sabitDaralariYaz(std::span<const SabitDara> daralar, bool uzerineYaz,
                                            const SatirGozcusu& gozcu = {}, TekTartiDizini* dizin = nullptr);
    // The number of rows of a table and its highest id: equal figures before and
    // after tell that no row was added or removed meanwhile.
    enum class Tablo { Plaka, Kod };
    using TabloIzi = std::pair<long long, long long>;
    TabloIzi tabloIzi(Tablo tablo);

    // --- waiting list, reports, maintenance ---
    std::vector<CiftTarti> bekleyenCiftTartilariGetir();
    // True when a weighing of this plate is on the waiting list.
    bool bekleyenPlakaVar(const Plaka& plaka);
    void bekleyenEkle(const CiftTarti& c);
    void bekleyenSil(const CiftTarti& c);

    RaporVerisi raporVer(const RaporFiltresi& filtre = {});
    // The reports of a batch of filters, in their order, each as raporVer gives
    // it. Filters that differ only in their plate, in their operator or in their
    // one code of one field are answered from one read.
    std::vector<RaporVerisi> raporlarVer(const std::vector<RaporFiltresi>& filtreler);
    BekleyenRaporVerisi bekleyenCiftTartilarRaporuVer();
    // Light records read on the given cursor (a connection of the caller's).
    static CiftTarti hizliGet_CiftTarti(std::int64_t id, db::Baglanti& cursor);
    static CiftTarti hizliGet_BekleyenCiftTarti(std::int64_t id, db::Baglanti& cursor);
    // Every stored plate's text to the light record of its newest weighing, or none.
    std::map<std::string, std::optional<CiftTarti>> enSonCiftTartilariGetir();

    void tamamlanmisTartilariSil();
    void tumTartilariSil();
    void kodSil(const Kod& k);

protected:
    explicit Database(std::filesystem::path path, Kip kip = Kip::Normal);

private:
    friend class EylemTutucu;
    template <typename F>
    auto islem(const char* ad, F&& f) -> decltype(f());
    // The connection mapped operations run on; writes refuse an aborted action.
    db::Baglanti& okuma();
    db::Baglanti& yazma();
    // Every plate the query `sql` (one text column) gives.
    std::vector<Plaka> plakalariOku(const char* ne, const char* sql);
    // The open transaction's connection, else a new one of its own.
    struct KendiBaglantisi;
    db::Acilis acilis() const noexcept;
    std::unique_ptr<db::Baglanti> yeniBaglanti() const;
    // Ends the transaction's bookkeeping: its connection, its mark and its lock.
    void islemiBitir() noexcept;

    std::filesystem::path path_;
    Kip kip_;
    std::unique_ptr<db::Baglanti> baglanti_;
    std::unique_ptr<db::Baglanti> islemBaglanti_;
    int derinlik_ = 0;
    bool iptal_ = false;   // an inner rollback ended the transaction
    bool islemKilidi_ = false;  // the transaction holds the action lock
    // The thread whose action (connect ... close) holds the process-wide lock.
    std::atomic<std::thread::id> eylemSahibi_{};
    // Device and inode of the file when the transaction began.
    std::optional<std::pair<unsigned long long, unsigned long long>> islemDosyasi_;
};

class SQLiteDatabase final : public Database {
public:
    explicit SQLiteDatabase(std::filesystem::path path = PATH(), Kip kip = Kip::Normal)
        : Database(std::move(path), kip)
    {
    }
};

// How this thread waits, for the scope's life, for a lock that another
// connection holds on the file and for the process-wide action lock that
// another thread's action holds: up to the usual wait but no longer once
// `iptal` is requested, at most `enFazla` from the scope's start, or
// (Beklemeden) not at all; a wait cut short raises BusyDatabaseException.
// Without a scope they wait the whole wait. Scopes nest; made and destroyed on
// one thread.
class BeklemeKapsami {
public:
    struct Beklemeden {};
    explicit BeklemeKapsami(std::stop_token iptal);
    explicit BeklemeKapsami(Beklemeden);
    explicit BeklemeKapsami(std::chrono::milliseconds enFazla);
    ~BeklemeKapsami();
    BeklemeKapsami(const BeklemeKapsami&) = delete;
    BeklemeKapsami& operator=(const BeklemeKapsami&) = delete;

    // Whether a wait was cut short (or refused) within the scope.
    bool kesildi() const noexcept { return kesildi_; }
    // For the busy handler: true when the current scope ends the wait now.
    static bool beklemeyiKes() noexcept;

private:
    friend class EylemTutucu;
    std::stop_token iptal_;
    bool beklemeden_ = false;
    std::optional<std::chrono::steady_clock::time_point> sinir_;
    bool kesildi_ = false;
    BeklemeKapsami* onceki_ = nullptr;
};

// connect ... close as a scope, so the action ends on every path.
class DatabaseOturumu {
public:
    explicit DatabaseOturumu(Database& db = Database::getInstance()) : db_(db) { db_.connect(); }
    ~DatabaseOturumu() { db_.close(); }
    DatabaseOturumu(const DatabaseOturumu&) = delete;
    DatabaseOturumu& operator=(const DatabaseOturumu&) = delete;
    Database& operator*() const noexcept { return db_; }
    Database* operator->() const noexcept { return &db_; }

private:
    Database& db_;
};

// startTransaction ... commit; a scope left without a successful commit rolls
// back its level (a failed commit has already given its level up).
class DatabaseIslemi {
public:
    explicit DatabaseIslemi(Database& db = Database::getInstance(), Database::Erisim erisim = Database::Erisim::Yazma)
        : db_(db)
    {
        db_.startTransaction(erisim);
        seviye_ = db_.transactionDepth();
    }
    ~DatabaseIslemi()
    {
        if (!bitti_ && db_.transactionDepth() >= seviye_)
            db_.rollbackTransaction();
    }
    DatabaseIslemi(const DatabaseIslemi&) = delete;
    DatabaseIslemi& operator=(const DatabaseIslemi&) = delete;
    void commit()
    {
        db_.commitTransaction();
        bitti_ = true;
    }

private:
    Database& db_;
    int seviye_ = 0;
    bool bitti_ = false;
};

// The report's lazily loaded list: ids fixed at creation, records loaded 100 at
// most at a time through a connection of its own, opened on the first read and
// closed when the list is released or baglantiyiBirak is called. Used by one
// thread at a time.
class CiftTartiCache : public LazyCiftTartiList {
public:
    static constexpr std::size_t genislik = 50;

    CiftTartiCache(std::filesystem::path path, std::vector<std::int64_t> idList,
                   Database::Kip kip = Database::Kip::Normal);
    ~CiftTartiCache() override;

    std::size_t size() override { return idList_.size(); }
    CiftTarti at(std::size_t i) override;
    // From the current window only.
    std::optional<CiftTarti> okunmus(std::size_t i) override;
    const std::vector<std::int64_t>& idList() const noexcept { return idList_; }
    // For tests: the indices of the current window.
    std::size_t pencereBasi() const noexcept { return bas_; }
    std::size_t pencereSonu() const noexcept { return bas_ + pencere_.size(); }
    std::size_t yuklenenSayisi() const noexcept { return yuklenen_; }
    // Closes the list's connection; the next read that must load opens it again.
    void baglantiyiBirak() noexcept;
    bool bagli() const noexcept { return baglanti_ != nullptr; }

    // Records read in order by one pass of at most TOPLU records at a time,
    // outside the window of at(): f(index, record), the record none when its
    // part of the list could not be read. Stops early and returns false when f
    // returns false. A part that another program's lock kept from being read
    // ends the pass with BusyDatabaseException.
    static constexpr std::size_t TOPLU = 100;
    bool sirayla(const std::function<bool(std::size_t, const CiftTarti*)>& f);

protected:
    virtual CiftTarti yukle(std::int64_t id, db::Baglanti& cursor);
    // The records of ids[0..n) (n at most TOPLU) by two queries, in that order.
    virtual std::vector<CiftTarti> topluYukle(const std::int64_t* ids, std::size_t n, db::Baglanti& cursor);

private:
    void baglan();
    std::filesystem::path path_;
    Database::Kip kip_;
    std::vector<std::int64_t> idList_;
    std::unique_ptr<db::Baglanti> baglanti_;
    std::size_t bas_ = 0;
    std::vector<CiftTarti> pencere_;
    std::size_t yuklenen_ = 0;
};

class BekleyenCiftTartiCache final : public CiftTartiCache {
public:
    using CiftTartiCache::CiftTartiCache;

protected:
    CiftTarti yukle(std::int64_t id, db::Baglanti& cursor) override;
    std::vector<CiftTarti> topluYukle(const std::int64_t* ids, std::size_t n, db::Baglanti& cursor) override;
};

}  // namespace zozere
