// Internals shared by the database module's source files.
#pragma once

#include <exception>
#include <initializer_list>
#include <optional>
#include <string>

#include "database.h"
#include "database_baglanti.h"
#include "log.h"
#include "zozereexception.h"

namespace zozere {

// Holds the process-wide action lock for the calling thread (re-entrant).
class EylemTutucu {
public:
    EylemTutucu();
    ~EylemTutucu();
    EylemTutucu(const EylemTutucu&) = delete;
    EylemTutucu& operator=(const EylemTutucu&) = delete;

    // Waits up to this long for another thread's action to end, less when the
    // thread's BeklemeKapsami ends the wait (BusyDatabaseException then).
    static constexpr int BEKLEME_SN = 15;
    static void al();
    static void birak() noexcept;
};

namespace db {
[[noreturn]] void bulunamadi(const std::string& ne);
Deger bool01(std::optional<bool> b);
Deger bool01(bool b);
// One id from a statement prepared once on the connection: none for no row;
// more than one row is an error naming `ne`.
std::optional<long long> hazirTekId(Baglanti& b, const char* sql, std::initializer_list<Param> params,
                                    const char* ne);
}  // namespace db

void veritabaniHatasiLogla(const char* ad, const std::exception& e) noexcept;
// The user's error for a failure below the database object: a file that another
// program holds past the busy wait, or a full disk, is not reported as damage.
[[noreturn]] void veritabaniHatasiAt(const std::exception& e);

template <typename F>
auto Database::islem(const char* ad, F&& f) -> decltype(f())
{
    EylemTutucu tut;
    try {
        return f();
    } catch (const DatabaseException& e) {
        veritabaniHatasiLogla(ad, e);
        throw;
    } catch (const std::exception& e) {
        veritabaniHatasiLogla(ad, e);
        veritabaniHatasiAt(e);
    }
}

// A connection of its own for the operations that must not run on the current
// one, or the open transaction's when there is one.
struct Database::KendiBaglantisi {
    explicit KendiBaglantisi(Database& d);
    db::Baglanti& operator*() { return ortak ? *ortak : *kendi; }
    db::Baglanti* operator->() { return &**this; }
    // Begins a write on its own connection (none inside the open transaction).
    void basla();
    void bitir();

    db::Baglanti* ortak = nullptr;
    std::unique_ptr<db::Baglanti> kendi;
};

namespace db {

// Stored date-times: 19 characters; a longer stored text is read on its first 19.
std::string tarihMetni(const DateTime& t);
std::optional<DateTime> tarihOku(const std::optional<std::string>& s);

// Division text of the information row of this connection's file.
std::optional<Agirlik> bilgiTaksimati(Baglanti& b);
// A stored raw single-weighing weight in that division.
Agirlik tekTartiAgirligi(Baglanti& b, long long deger);

std::optional<long long> plakaId(Baglanti& b, const std::optional<Plaka>& p);
std::optional<long long> ciftTartiId(Baglanti& b, const CiftTarti& c);
std::optional<CiftTarti> ciftTartiGetir(Baglanti& b, long long id);

}  // namespace db

// The SQL of a report query (tests look at its query plan).
std::string raporSorgusuSql(const RaporFiltresi& f);

namespace db {

}  // namespace db

}  // namespace zozere
