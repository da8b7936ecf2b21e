/*
 * Manages the wizard's scratch files: a write test for a folder, fresh paths for databases built
 * in the data folder and for private copies in the temporary folder, a rename that puts a built
 * file in place, and a scope guard that removes a file and its "-journal" sibling. Each path
 * handed out is recorded in a mutex-guarded set of held names until GeciciDosya::sil releases it.
 * artiklariTemizle deletes matching files whose embedded pid belongs to a process that is gone, or
 * to this process when the name is no longer held. The names built by geciciVeritabaniYolu and
 * geciciKopyaYolu are what pidOf parses, so both must change together.
 */
#include "dalmora/presenter/kur_dosya.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "model/database.h"
#include "model/fisformat.h"
#include "model/util.h"
#include "model/zozereapp.h"
#include "model/log.h"
#include "model/translation.h"
#include "model/zozereexception.h"

namespace zozere::kur {

namespace fs = std::filesystem;

bool yazilabilir(const fs::path& klasor)
{
    // Shared by every call, so two tests in one process never pick the same name; the pid keeps
    // processes apart, e.g. pid 4321 on its third call gives ".yazma-denemesi-4321-2".
    static std::atomic<unsigned> sayac{0};
    fs::path deneme = klasor / (".yazma-denemesi-" + std::to_string(::getpid()) + "-" +
                                std::to_string(sayac.fetch_add(1)));
    // O_EXCL makes creation fail on an existing name instead of opening that file; any failure (no
    // permission, read-only or missing folder) gives false.
    int fd = ::open(deneme.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    std::error_code ec;
    // A failed removal is ignored: the result only reports whether creation worked.
    fs::remove(deneme, ec);
    return true;
}

namespace {

// Half-made databases in the data folder: ".veritabani-<pid>-<n>.tmp"; private
// copies in the temporary folder: "zozere-kur-<pid>-XXXXXX.dat" (written first
// as ".zozere-kur-<pid>-XXXXXX.dat.<pid>.XXXXXX"); each maybe with its journal.
constexpr const char* KOPYA_ONEKI = "zozere-kur-";
constexpr const char* KOPYA_UZANTISI = ".dat";
constexpr const char* GECICI_UZANTISI = ".tmp";
constexpr const char* GUNLUK = "-journal";

// Hidden prefix; geciciVeritabaniYolu adds pid, "-", a counter and ".tmp", and temizle matches
// names with the same prefix.
std::string veritabaniOneki() { return std::string(".") + Database::FILE_BASE + "-"; }

// Function-local statics are built on first use, whatever order other files' statics are
// initialised in.
std::mutex& tutulanlarMutex()
{
    static std::mutex m;
    return m;
}

// The files of this process that are still in use.
std::set<std::string>& tutulanlar()
{
    static std::set<std::string> s;
    return s;
}

// A held name is skipped by artikMi while this process runs.
void tut(const fs::path& p)
{
    std::lock_guard l(tutulanlarMutex());
    tutulanlar().insert(p.string());
}

void birakildi(const fs::path& p)
{
    std::lock_guard l(tutulanlarMutex());
    tutulanlar().erase(p.string());
}

bool sonuylaBiter(std::string_view s, std::string_view son)
{
    return s.size() >= son.size() && s.substr(s.size() - son.size()) == son;
}

// The process id in `ad` = onek + pid + "-" + ... + uzanti (or its journal;
// any ending when `uzanti` is empty).
std::optional<long> pidOf(std::string_view ad, std::string_view onek, std::string_view uzanti)
{
    if (ad.substr(0, onek.size()) != onek)
        return std::nullopt;
    std::string_view kalan = ad.substr(onek.size());
    // The journal ending is stripped before the extension test, so "x.tmp-journal" is judged like
    // "x.tmp".
    if (sonuylaBiter(kalan, GUNLUK))
        kalan.remove_suffix(std::string_view(GUNLUK).size());
    if (!uzanti.empty() && !sonuylaBiter(kalan, uzanti))
        return std::nullopt;
    long pid = 0;
    std::size_t i = 0;
    // Reads at most ten digits; with "4321-7.tmp" left after the prefix, i stops at 4 on '-' and
    // pid is 4321.
    for (; i < kalan.size() && i < 10 && kalan[i] >= '0' && kalan[i] <= '9'; ++i)
        pid = pid * 10 + (kalan[i] - '0');
    // Needs at least one digit, a '-' right after them and a non-zero value; "abc-1.tmp" fails at
    // i == 0.
    if (i == 0 || i >= kalan.size() || kalan[i] != '-' || pid <= 0)
        return std::nullopt;
    return pid;
}

// A held database keeps its journal too, because the journal ending is cut off before the set is
// searched.
bool artikMi(const fs::path& yol, long pid)
{
    if (pid == static_cast<long>(::getpid())) {
        std::string asil = yol.string();
        if (sonuylaBiter(asil, GUNLUK))
            asil.resize(asil.size() - std::string_view(GUNLUK).size());
        std::lock_guard l(tutulanlarMutex());
        return tutulanlar().count(asil) == 0;
    }
    // Signal 0 only probes: ESRCH means no such process, so the file is stale; success or EPERM
    // means the process exists and its files stay.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void temizle(const fs::path& klasor, std::string_view onek, std::string_view uzanti)
{
    std::error_code ec;
    // Errors are reported through ec, so a missing or unreadable folder just ends the loop.
    for (fs::directory_iterator it(klasor, ec), son; !ec && it != son; it.increment(ec)) {
        const std::string ad = it->path().filename().string();
        std::optional<long> pid = pidOf(ad, onek, uzanti);
        if (!pid || !artikMi(it->path(), *pid))
            continue;
        std::error_code e;
        // Only regular files are removed; a folder with a matching name is left.
        if (fs::is_regular_file(it->path(), e) && fs::remove(it->path(), e))
            logInfo("Yarım kalmış kurulum dosyası silindi: " + it->path().string());
    }
}

fs::path geciciKlasor()
{
    std::error_code ec;
    fs::path dir = fs::temp_directory_path(ec);
    return ec ? fs::path("/tmp") : dir;
}

}  // namespace

fs::path geciciKopyaYolu()
{
    const fs::path dir = geciciKlasor();
    // For pid 4321: "<tmp>/zozere-kur-4321-XXXXXX.dat"; mkostemps replaces the six X and keeps the
    // ".dat" suffix whose length is passed.
    std::string tmpl = (dir / (std::string(KOPYA_ONEKI) + std::to_string(::getpid()) + "-XXXXXX")).string();
    tmpl += KOPYA_UZANTISI;
    // Locked before the file exists and until its name is inserted, so a cleanup in another thread
    // waits in artikMi and then finds it held.
    std::lock_guard l(tutulanlarMutex());
    int fd = ::mkostemps(tmpl.data(), static_cast<int>(std::string_view(KOPYA_UZANTISI).size()), O_CLOEXEC);
    if (fd < 0)
        throw ZozereException(format(_("Could not create folder %s."), dir.string()));
    ::close(fd);
    tutulanlar().insert(tmpl);
    return tmpl;
}

void artiklariTemizle()
{
    temizle(Database::DIR(), veritabaniOneki(), GECICI_UZANTISI);
    temizle(geciciKlasor(), KOPYA_ONEKI, KOPYA_UZANTISI);
    // What the checked copy of a chosen file writes beside it before renaming.
    temizle(geciciKlasor(), std::string(".") + KOPYA_ONEKI, "");
    // A save of the settings that was killed before its files were renamed in place.
    util::AtomikDosya::artiklariSil(FisFormat::PATH());
    util::AtomikDosya::artiklariSil(ZozereConfig::PATH());
}

// Only picks a name: the counter advances until no file has it; nothing is created, but the name
// is held before it is returned.
fs::path geciciVeritabaniYolu()
{
    static std::atomic<unsigned> sayac{0};
    fs::path dir = Database::DIR();
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        // Checked again because create_directories reports failure only through ec.
        if (!fs::is_directory(dir, ec)) {
            logError("Klasör yaratılamadı: " + dir.string());
            throw DatabaseException(format(_("Could not create directory '%s'."), dir.string()));
        }
    }
    for (;;) {
        fs::path yol = dir / (veritabaniOneki() + std::to_string(::getpid()) + "-" +
                              std::to_string(sayac.fetch_add(1)) + GECICI_UZANTISI);
        if (!fs::exists(yol, ec)) {
            tut(yol);
            return yol;
        }
    }
}

void yerineKoy(const fs::path& gecici, const fs::path& hedef)
{
    std::error_code ec;
    // rename replaces hedef in one step but works only within one filesystem; paths from
    // geciciVeritabaniYolu lie in the data folder beside the standard file.
    fs::rename(gecici, hedef, ec);
    if (ec)
        throw std::runtime_error("dosya yerine konamadı: " + hedef.string() + ": " + ec.message());
}

// Idempotent: the path is cleared after removal, so the destructor after an explicit sil does
// nothing; birak clears without releasing, so the name stays held.
void GeciciDosya::sil() noexcept
{
    if (yol_.empty())
        return;
    std::error_code ec;
    fs::remove(yol_, ec);
    fs::remove(fs::path(yol_.string() + GUNLUK), ec);
    birakildi(yol_);
    yol_.clear();
}

}  // namespace zozere::kur
