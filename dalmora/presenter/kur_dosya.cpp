#include "dalmora/presenter/kur_dosya.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <system_error>

#include "model/database.h"
#include "model/log.h"
#include "model/translation.h"
#include "model/zozereexception.h"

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

fs::path geciciVeritabaniYolu()
{
    static std::atomic<unsigned> sayac{0};
    fs::path dir = Database::DIR();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (!fs::is_directory(dir, ec)) {
            logError("Klasör yaratılamadı: " + dir.string());
            throw DatabaseException(format(_("Could not create directory '%s'."), dir.string()));
        }
    }
    for (;;) {
        fs::path yol = dir / (std::string(".") + Database::FILE_BASE + "-" + std::to_string(::getpid()) + "-" +
                              std::to_string(sayac.fetch_add(1)) + ".tmp");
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
