// One SQLite connection of the database layer: open flags, the 5 s busy wait,
// synchronous=EXTRA, bound-parameter statements read whole into rows, and the
// SQL trace of -d. Internal to the database module.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace zozere::db {

// A stored value: NULL, integer or text.
using Deger = std::variant<std::monostate, long long, std::string>;

// A named parameter (":ad"). The trace masks every value of a statement that
// reads, updates or inserts into a password digest column, whatever its name.
struct Param {
    const char* ad;
    Deger deger;
};

inline Deger nullable(const std::optional<long long>& v) { return v ? Deger(*v) : Deger(); }

// How a connection opens its file.
enum class Acilis {
    OkumaYazma,  // the file must exist
    Yarat,       // SQLite may create the file (create and backups only)
    // A file from outside (imports, takeover): read-only, defensive, untrusted
    // schema; refused unless it passes a quick check and holds no trigger or view.
    Yabanci,
};

// An integer value: an integer, a whole REAL within range or a text of digits
// only; anything else throws std::runtime_error (a damaged file).
long long tamSayi(const Deger& d);
inline Deger nullable(const std::optional<std::string>& v) { return v ? Deger(*v) : Deger(); }

class Row {
public:
    explicit Row(std::vector<Deger> v) : v_(std::move(v)) {}
    std::size_t size() const { return v_.size(); }
    bool isNull(std::size_t i) const;
    // Integer column; NULL reads as 0 (booleans written without a value read as false).
    // A value that is no integer throws std::runtime_error.
    long long i64(std::size_t i) const;
    std::optional<long long> optInt(std::size_t i) const;
    std::string text(std::size_t i) const;  // NULL reads as ""
    std::optional<std::string> optText(std::size_t i) const;
    const Deger& operator[](std::size_t i) const { return v_.at(i); }

private:
    std::vector<Deger> v_;
};

class Baglanti {
public:
    static constexpr int BUSY_TIMEOUT_MS = 5000;

    explicit Baglanti(const std::filesystem::path& path, Acilis acilis = Acilis::OkumaYazma);
    Baglanti(Baglanti&&) noexcept;
    Baglanti& operator=(Baglanti&&) noexcept;
    ~Baglanti();

    // Every row of a query, read to its end so no read lock stays behind.
    std::vector<Row> sorgu(std::string_view sql, std::initializer_list<Param> params = {});
    std::optional<Row> ilkSatir(std::string_view sql, std::initializer_list<Param> params = {});
    // A statement without result rows; returns the number of rows changed.
    int calistir(std::string_view sql, std::initializer_list<Param> params = {});
    // Statements without parameters (DDL, BEGIN/COMMIT).
    void exec(std::string_view sql);
    long long sonId() const;
    // Column names of a table (empty when it does not exist).
    std::vector<std::string> kolonlar(const std::string& tablo);
    bool tabloVar(const std::string& tablo);

    // A prepared statement kept for the life of the connection (fast loaders).
    // Reset and cleared of bindings on every call; bind, then step with adim().
    // How its last use ended was told to that caller: a step refused then (a
    // lock not waited for) does not fail this use. Hold a Sifirla while
    // stepping, so that no read lock outlives the use.
    SQLite::Statement& hazir(const char* sql);
    bool adim(SQLite::Statement& st);
    void bagla(SQLite::Statement& st, std::initializer_list<Param> params)
    {
        bagla(st, params.begin(), params.end());
    }
    void bagla(SQLite::Statement& st, const Param* bas, const Param* son);

    // A page cache of up to BUYUK_ONBELLEK_KB for a transaction of many rows:
    // SQLite spills a fuller cache to the file, and the lock that takes keeps
    // readers out until the commit.
    static constexpr int BUYUK_ONBELLEK_KB = 512 * 1024;
    void buyukOnbellek();
    void begin(bool immediate);
    void commit();
    void rollback() noexcept;
    bool inTransaction() const;

    const std::filesystem::path& path() const noexcept { return path_; }
    sqlite3* handle() const noexcept;

    // Division text of the information row, read once per connection.
    std::optional<std::optional<std::string>> taksimatCache;

    static bool izleniyor();
    // Connection settings that need the file (synchronous=EXTRA); every
    // statement runs them first, a caller of handle() calls them itself.
    void ayarlariYap();

private:
    // The busy wait: BUSY_TIMEOUT_MS at most, cut short by the thread's BeklemeKapsami.
    static int mesgulBekle(void*, int kez);
    void izle(std::string_view sql, const Param* bas, const Param* son);
    void izleSatir(SQLite::Statement& st);
    // What the trace hides of a statement: its bound values when it reads, updates
    // or inserts into a digest column; the result columns that come from one.
    struct Maske {
        bool degerler = false;
        std::vector<bool> kolonlar;
    };
    const Maske& maske(const std::string& sql);

    std::filesystem::path path_;
    bool eksikAyar_ = false;
    std::unique_ptr<SQLite::Database> db_;
    std::map<std::string, std::unique_ptr<SQLite::Statement>, std::less<>> hazirlar_;
    std::map<std::string, Maske, std::less<>> maskeler_;
};

// Resets a kept statement when the scope ends, on every path: a statement left
// on a row would keep its read lock and stop other programs from committing.
struct Sifirla {
    SQLite::Statement& st;
    ~Sifirla() { st.tryReset(); }
};

// Column value of a stepped statement. A REAL that is a whole number within the
// range of an integer reads as that integer, any other REAL as its text.
Deger kolonDegeri(SQLite::Statement& st, int i);
// Integer column of a stepped statement (none for NULL), by the rule of tamSayi.
std::optional<long long> kolonTamSayi(SQLite::Statement& st, int i);

}  // namespace zozere::db
