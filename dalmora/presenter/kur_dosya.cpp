#include "dalmora/presenter/kur_dosya.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "model/database.h"

namespace zozere::kur {

namespace fs = std::filesystem;

bool yazilabilir(const fs::path& klasor)
{
    static std::atomic<unsigned> sayac{0};
    fs::path deneme = klasor / (".yazma-denemesi-" + std::to_string(::getpid()) + "-" +
                                std::to_string(sayac.fetch_add(1)));
    int fd = ::open(deneme.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    std::error_code ec;
    fs::remove(deneme, ec);
    return true;
}

void yabanciVeritabaniKontrol(const fs::path& dosya)
{
    sqlite3* ham = nullptr;
    int rc = sqlite3_open_v2(dosya.c_str(), &ham, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(ham, sqlite3_close);
    if (rc != SQLITE_OK)
        throw std::runtime_error("veritabanı açılamadı: " + std::string(sqlite3_errstr(rc)));
    sqlite3_db_config(ham, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
#ifdef SQLITE_DBCONFIG_TRUSTED_SCHEMA
    sqlite3_db_config(ham, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
#endif
    auto tekDeger = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(ham, sql, -1, &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sorgu hazırlanamadı: ") + sqlite3_errmsg(ham));
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> s(st, sqlite3_finalize);
        if (sqlite3_step(st) != SQLITE_ROW)
            throw std::runtime_error(std::string("sorgu başarısız: ") + sqlite3_errmsg(ham));
        const unsigned char* t = sqlite3_column_text(st, 0);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    if (tekDeger("PRAGMA quick_check") != "ok")
        throw std::runtime_error("veritabanı bütünlük denetimini geçemedi");
    if (tekDeger("SELECT count(*) FROM sqlite_master WHERE type IN ('trigger', 'view')") != "0")
        throw std::runtime_error("veritabanında tetikleyici ya da görünüm var");
}

fs::path geciciVeritabaniYolu()
{
    static std::atomic<unsigned> sayac{0};
    fs::path dir = Database::DIR();
    fs::create_directories(dir);
    for (;;) {
        fs::path yol = dir / (std::string(".") + Database::FILE_BASE + "-" + std::to_string(::getpid()) + "-" +
                              std::to_string(sayac.fetch_add(1)) + ".tmp");
        std::error_code ec;
        if (!fs::exists(yol, ec))
            return yol;
    }
}

void yerineKoy(const fs::path& gecici, const fs::path& hedef)
{
    std::error_code ec;
    fs::rename(gecici, hedef, ec);
    if (ec)
        throw std::runtime_error("dosya yerine konamadı: " + hedef.string() + ": " + ec.message());
}

void GeciciDosya::sil() noexcept
{
    if (yol_.empty())
        return;
    std::error_code ec;
    fs::remove(yol_, ec);
    fs::remove(fs::path(yol_.string() + "-journal"), ec);
    yol_.clear();
}

}  // namespace zozere::kur
