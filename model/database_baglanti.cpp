/*
 * Wraps one SQLite connection for the database module: it opens the file according to its Acilis
 * value, binds named parameters, reads result rows into Deger variants, keeps a cache of prepared
 * statements and runs transactions. A file from outside is opened read-only with defensive
 * settings, then checked before any use. Other connections set synchronous on their first
 * statement. With debug logging on, each statement, its parameters and its result rows are logged,
 * and values that touch a password-digest column are masked after a second preparation under an
 * authorizer.
 */
#include "database_baglanti.h"

#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <utility>

#include <SQLiteCpp/Exception.h>

#include "database.h"
#include "log.h"
#include "zozereapp.h"

namespace zozere::db {

namespace {

// A column that holds a password digest (koperator.sifre, database_bilgi.yonetici_sifresi).
bool ozetKolonu(std::string_view ad)
{
    // Case-insensitive substring match, so "Sifre", "sifre" and "yonetici_sifresi" all count as
    // digest columns.
    std::string k(ad);
    for (char& c : k)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k.find("sifre") != std::string::npos;
}

// What the authorizer saw while a statement was prepared.
struct Inceleme {
    bool ozetOkurYazar = false;
    std::vector<std::pair<std::string, std::string>> eklenenler;  // schema, table
};

// Authorizer that never denies anything and only records what it sees. For READ and UPDATE, a2 is
// the column name; for INSERT, a1 is the table name.
int yetki(void* veri, int kod, const char* a1, const char* a2, const char* sema, const char*)
{
    auto& inc = *static_cast<Inceleme*>(veri);
    if ((kod == SQLITE_READ || kod == SQLITE_UPDATE) && a2 && ozetKolonu(a2))
        inc.ozetOkurYazar = true;
    else if (kod == SQLITE_INSERT && a1)
        inc.eklenenler.emplace_back(sema ? sema : "main", a1);
    return SQLITE_OK;
}

bool tabloOzetTutar(sqlite3* h, const std::string& sema, const std::string& tablo)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT name FROM pragma_table_info(?1, ?2)", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return true;
    }
    sqlite3_bind_text(st, 1, tablo.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, sema.c_str(), -1, SQLITE_TRANSIENT);
    bool var = false;
    int rc;
    while (!var && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* ad = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        var = ad && ozetKolonu(ad);
    }
    // The loop stops on a match or on a non-ROW code; any code other than DONE is an error and is
    // counted as a digest.
    if (!var && rc != SQLITE_DONE)
        var = true;
    sqlite3_finalize(st);
    return var;
}

// Log text for a value: NULL, bare integers, or text in single quotes without escaping.
std::string goster(const Deger& d)
{
    if (std::holds_alternative<std::monostate>(d))
        return "NULL";
    if (auto* i = std::get_if<long long>(&d))
        return std::to_string(*i);
    return "'" + std::get<std::string>(d) + "'";
}

}  // namespace

bool Row::isNull(std::size_t i) const { return std::holds_alternative<std::monostate>(v_.at(i)); }

// Text must be a whole decimal number: "42" gives 42, but "42a", "4.0" and "" throw, and so does
// NULL (Row::i64 turns NULL into 0 before calling this).
long long tamSayi(const Deger& d)
{
    if (auto* v = std::get_if<long long>(&d))
        return *v;
    if (auto* s = std::get_if<std::string>(&d)) {
        long long v = 0;
        const char* bas = s->data();
        const char* son = bas + s->size();
        auto [p, ec] = std::from_chars(bas, son, v);
        if (ec != std::errc() || p != son || s->empty())
            throw std::runtime_error("tam sayı olmayan değer: '" + s->substr(0, 40) + "'");
        return v;
    }
    throw std::runtime_error("tam sayı yerine NULL");
}

long long Row::i64(std::size_t i) const
{
    const Deger& d = v_.at(i);
    if (std::holds_alternative<std::monostate>(d))
        return 0;
    return tamSayi(d);
}

std::optional<long long> Row::optInt(std::size_t i) const
{
    if (isNull(i))
        return std::nullopt;
    return i64(i);
}

// Integers come back formatted and NULL as an empty string; optText is the way to tell NULL from
// empty text.
std::string Row::text(std::size_t i) const
{
    const Deger& d = v_.at(i);
    if (auto* s = std::get_if<std::string>(&d))
        return *s;
    if (auto* v = std::get_if<long long>(&d))
        return std::to_string(*v);
    return {};
}

std::optional<std::string> Row::optText(std::size_t i) const
{
    if (isNull(i))
        return std::nullopt;
    return text(i);
}

// Whole floats within long long range become integers (3.0 gives 3); fractional or out-of-range
// floats and blobs come back as their text.
Deger kolonDegeri(SQLite::Statement& st, int i)
{
    SQLite::Column c = st.getColumn(i);
    switch (c.getType()) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return static_cast<long long>(c.getInt64());
    case SQLITE_FLOAT: {
        // 2^63 is exact as a double; every whole value below it fits.
        double v = c.getDouble();
        if (std::isfinite(v) && v == std::trunc(v) && v >= -9223372036854775808.0 && v < 9223372036854775808.0)
            return static_cast<long long>(v);
        return c.getString();
    }
    default:
        return c.getString();
    }
}

std::optional<long long> kolonTamSayi(SQLite::Statement& st, int i)
{
    Deger d = kolonDegeri(st, i);
    if (std::holds_alternative<std::monostate>(d))
        return std::nullopt;
    return tamSayi(d);
}

bool Baglanti::izleniyor()
{
    return ZozereApp::getInstance().debugging() && logEnabled(LogLevel::Debug);
}

namespace {

// Reads the setting back; a refused call or a different value throws, rather than leaving a
// connection open with the option unset.
void ayarla(sqlite3* h, int secenek, int deger)
{
    int sonuc = -1;
    if (sqlite3_db_config(h, secenek, deger, &sonuc) != SQLITE_OK || sonuc != deger)
        throw std::runtime_error("bağlantı ayarı yapılamadı: " + std::to_string(secenek));
}

// A file from outside is read only when SQLite finds it sound and it runs no
// SQL of its own (a trigger or a view) when the program reads it.
void yabanciDenetle(Baglanti& b)
{
    // A sound file gives exactly one row, "ok"; problems come back as other rows, and any of them
    // refuses the file.
    auto kontrol = b.sorgu("PRAGMA quick_check");
    if (kontrol.size() != 1 || kontrol.front().text(0) != "ok")
        throw std::runtime_error("yabancı veritabanı denetimden geçmedi: " + b.path().string());
    auto sayi = b.ilkSatir("SELECT COUNT(*) FROM sqlite_master WHERE type IN ('trigger', 'view')");
    if (!sayi || sayi->i64(0) != 0)
        throw std::runtime_error("yabancı veritabanında tetikleyici ya da görünüm var: " + b.path().string());
}

}  // namespace

// Busy handler: returning 0 makes SQLite give up with SQLITE_BUSY, and returning 1 makes it try
// again. kez counts the calls within the current wait.
int Baglanti::mesgulBekle(void*, int kez)
{
    using namespace std::chrono;
    // One statement waits at a time on a thread: its first call starts the clock.
    thread_local steady_clock::time_point bas;
    const steady_clock::time_point simdi = steady_clock::now();
    if (kez == 0)
        bas = simdi;
    if (BeklemeKapsami::beklemeyiKes())
        return 0;
    // Sleeps grow 1, 2, … 10 ms and then stay at 10, but never exceed what remains: with 3 ms left
    // at the 20th call, it sleeps 3 ms.
    const milliseconds kalan = milliseconds(BUSY_TIMEOUT_MS) - duration_cast<milliseconds>(simdi - bas);
    if (kalan <= milliseconds(0))
        return 0;
    // Short steps, so that a cancelled wait ends at once.
    std::this_thread::sleep_for(std::min(kalan, milliseconds(kez < 10 ? 1 + kez : 10)));
    return 1;
}

// FULLMUTEX serialises use of the handle across threads. Yabanci opens read-only, and only Yarat
// may create the file.
Baglanti::Baglanti(const std::filesystem::path& path, Acilis acilis) : path_(path)
{
    int flags = SQLITE_OPEN_FULLMUTEX;
    if (acilis == Acilis::Yabanci)
        flags |= SQLite::OPEN_READONLY;
    else
        flags |= SQLite::OPEN_READWRITE;
    if (acilis == Acilis::Yarat)
        flags |= SQLite::OPEN_CREATE;
    db_ = std::make_unique<SQLite::Database>(path_.string(), flags);
    sqlite3* h = db_->getHandle();
    sqlite3_busy_handler(h, mesgulBekle, nullptr);
    sqlite3_extended_result_codes(h, 1);
    if (acilis == Acilis::Yabanci) {
        // These settings come before the check, so quick_check and the sqlite_master count already
        // run with triggers and views disabled and the schema untrusted.
        ayarla(h, SQLITE_DBCONFIG_DEFENSIVE, 1);
        ayarla(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0);
        ayarla(h, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0);
        ayarla(h, SQLITE_DBCONFIG_ENABLE_VIEW, 0);
        yabanciDenetle(*this);
    } else {
        // Set before the first statement: the pragma reads the file, connecting does not.
        eksikAyar_ = true;
    }
    if (izleniyor())
        logDebug("Veritabanı bağlantısı: " + path_.string() +
                 (acilis == Acilis::Yabanci
                      ? " (salt okunur, savunmalı, güvenilmeyen şema, bekleme 5000 ms)"
                      : " (okuma-yazma, bekleme 5000 ms, günlük kipi: delete, synchronous: extra)"));
}

Baglanti::Baglanti(Baglanti&&) noexcept = default;
Baglanti& Baglanti::operator=(Baglanti&&) noexcept = default;

// The cached statements are released before the rollback and before db_ closes the handle; an open
// transaction is rolled back, not committed.
Baglanti::~Baglanti()
{
    hazirlar_.clear();
    if (db_ && inTransaction())
        rollback();
}

sqlite3* Baglanti::handle() const noexcept { return db_ ? db_->getHandle() : nullptr; }

// The mask is cached per SQL text until exec clears the cache. The statement prepared here is used
// only for inspection and is finalised below. degerler masks every bound parameter: it is set when
// preparation fails, when a digest column is read or updated, or when the statement inserts into a
// table that holds one.
const Baglanti::Maske& Baglanti::maske(const std::string& sql)
{
    if (auto it = maskeler_.find(sql); it != maskeler_.end())
        return it->second;
    // Prepared once more with the authorizer watching: it names every column
    // read or updated and every table inserted into, whatever the parameters are called.
    sqlite3* h = handle();
    Inceleme inc;
    sqlite3_set_authorizer(h, yetki, &inc);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
    sqlite3_set_authorizer(h, nullptr, nullptr);
    Maske m;
    m.degerler = rc != SQLITE_OK || inc.ozetOkurYazar;
    for (const auto& [sema, tablo] : inc.eklenenler)
        m.degerler = m.degerler || tabloOzetTutar(h, sema, tablo);
    // A result column taken straight from a table is judged by that column, an
    // expression by whether the statement reads a digest at all.
    const int n = st ? sqlite3_column_count(st) : 0;
    for (int i = 0; i < n; ++i) {
        const char* kaynak = sqlite3_column_origin_name(st, i);
        const char* ad = sqlite3_column_name(st, i);
        // The result column is masked when its own name or its source column looks like a digest.
        // An expression has no source, so it falls back to degerler.
        m.kolonlar.push_back((ad && ozetKolonu(ad)) || (kaynak ? ozetKolonu(kaynak) : m.degerler));
    }
    sqlite3_finalize(st);
    return maskeler_.emplace(sql, std::move(m)).first->second;
}

void Baglanti::izle(std::string_view sql, const Param* bas, const Param* son)
{
    std::string line = "SQL: ";
    line += sql;
    // The mask is consulted only when there are parameters, which spares plain statements the
    // extra preparation.
    const bool gizli = bas != son && maske(std::string(sql)).degerler;
    bool ilk = true;
    for (const Param* p = bas; p != son; ++p) {
        line += ilk ? " <- " : ", ";
        ilk = false;
        line += p->ad;
        line += "=";
        line += gizli || ozetKolonu(p->ad) ? "***" : goster(p->deger);
    }
    logDebug(line);
}

void Baglanti::izleSatir(SQLite::Statement& st)
{
    const Maske& m = maske(st.getQuery());
    std::string line = "SQL satır: (";
    for (int i = 0; i < st.getColumnCount(); ++i) {
        if (i)
            line += ", ";
        // A column that the mask does not cover is masked.
        const bool gizli = static_cast<std::size_t>(i) < m.kolonlar.size() ? m.kolonlar[i] : true;
        line += gizli ? "***" : goster(kolonDegeri(st, i));
    }
    logDebug(line + ")");
}

// A monostate value binds NULL through bind(name); the parameter names must match those in the
// SQL, colon included.
void Baglanti::bagla(SQLite::Statement& st, const Param* bas, const Param* son)
{
    for (const Param* p = bas; p != son; ++p) {
        if (std::holds_alternative<std::monostate>(p->deger))
            st.bind(p->ad);
        else if (auto* i = std::get_if<long long>(&p->deger))
            st.bind(p->ad, static_cast<int64_t>(*i));
        else
            st.bind(p->ad, std::get<std::string>(p->deger));
    }
    if (izleniyor())
        izle(st.getQuery(), bas, son);
}

// Runs once, before the first statement of a connection that is not Yabanci. A Yabanci connection
// never sets eksikAyar_ and is never changed.
void Baglanti::ayarlariYap()
{
    if (!eksikAyar_)
        return;
    // The journal's deletion syncs its folder too, so a commit survives a power cut.
    db_->exec("PRAGMA synchronous = EXTRA");
    eksikAyar_ = false;
}

// Prepares a fresh statement on each call, not a cached one, and holds every row in memory.
std::vector<Row> Baglanti::sorgu(std::string_view sql, std::initializer_list<Param> params)
{
    ayarlariYap();
    SQLite::Statement st(*db_, std::string(sql));
    bagla(st, params);
    std::vector<Row> rows;
    bool trace = izleniyor();
    while (st.executeStep()) {
        if (trace)
            izleSatir(st);
        std::vector<Deger> v;
        v.reserve(st.getColumnCount());
        for (int i = 0; i < st.getColumnCount(); ++i)
            v.push_back(kolonDegeri(st, i));
        rows.emplace_back(std::move(v));
    }
    return rows;
}

std::optional<Row> Baglanti::ilkSatir(std::string_view sql, std::initializer_list<Param> params)
{
    // Reads every row even though only the first is kept, so this is for queries that give few
    // rows.
    auto rows = sorgu(sql, params);
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

int Baglanti::calistir(std::string_view sql, std::initializer_list<Param> params)
{
    ayarlariYap();
    SQLite::Statement st(*db_, std::string(sql));
    bagla(st, params);
    // Returns the number of rows the statement changed.
    int n = st.exec();
    if (izleniyor())
        logDebug("SQL sonuç: " + std::to_string(n) + " satır değişti");
    return n;
}

void Baglanti::exec(std::string_view sql)
{
    ayarlariYap();
    maskeler_.clear();  // the schema may change
    if (izleniyor())
        izle(sql, nullptr, nullptr);
    db_->exec(std::string(sql));
}

long long Baglanti::sonId() const { return db_->getLastInsertRowid(); }

std::vector<std::string> Baglanti::kolonlar(const std::string& tablo)
{
    std::vector<std::string> out;
    // pragma_table_info takes the table name as a bound value.
    for (const Row& r : sorgu("SELECT name FROM pragma_table_info(:t)", {{":t", tablo}}))
        out.push_back(r.text(0));
    return out;
}

bool Baglanti::tabloVar(const std::string& tablo)
{
    return ilkSatir("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = :t",
                    {{":t", tablo}})
        .has_value();
}

SQLite::Statement& Baglanti::hazir(const char* sql)
{
    ayarlariYap();
    // Looked up by the SQL text, so callers must pass the same text to reuse a statement. On each
    // fetch the statement is reset and its bindings cleared, so every parameter has to be bound
    // again.
    auto it = hazirlar_.find(std::string_view(sql));
    if (it == hazirlar_.end())
        it = hazirlar_.emplace(sql, std::make_unique<SQLite::Statement>(*db_, sql)).first;
    SQLite::Statement& st = *it->second;
    // sqlite3_reset repeats the outcome of the last step, already reported.
    st.tryReset();
    st.clearBindings();
    return st;
}

bool Baglanti::adim(SQLite::Statement& st)
{
    bool row = st.executeStep();
    if (row && izleniyor())
        izleSatir(st);
    return row;
}

// A deferred BEGIN takes no lock until the first read. IMMEDIATE goes through sqlite3_exec to get
// the raw code; a busy wait that ends, among other errors, raises with the extended code.
void Baglanti::begin(bool immediate)
{
    ayarlariYap();
    if (!immediate) {
        exec("BEGIN");
        return;
    }
    if (izleniyor())
        izle("BEGIN IMMEDIATE", nullptr, nullptr);
    int rc = sqlite3_exec(handle(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return;
    // A write-protected file can still be read inside a transaction.
    if ((rc & 0xff) == SQLITE_READONLY) {
        exec("BEGIN");
        return;
    }
    throw SQLite::Exception(handle(), rc);
}

// A negative cache_size is a size in KiB rather than a number of pages.
void Baglanti::buyukOnbellek() { exec("PRAGMA cache_size = -" + std::to_string(BUYUK_ONBELLEK_KB)); }

void Baglanti::commit() { exec("COMMIT"); }

// Never throws: cached statements are reset first, so none is left mid-step when ROLLBACK runs.
// The result of ROLLBACK is ignored.
void Baglanti::rollback() noexcept
{
    if (!db_)
        return;
    for (auto& [sql, st] : hazirlar_)
        st->tryReset();
    if (izleniyor())
        logDebug("SQL: ROLLBACK");
    if (inTransaction())
        sqlite3_exec(handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

// Autocommit reads 0 only while a transaction is open.
bool Baglanti::inTransaction() const { return db_ && sqlite3_get_autocommit(handle()) == 0; }

}  // namespace zozere::db
