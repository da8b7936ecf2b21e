// Shared helpers: report period keys, date texts, ticket numbers, password
// digests, manuals folder, file copies, temporary files, exception logging.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datetime.h"
#include "translation.h"

namespace zozere::util {

// Report period keys: message ids kept untranslated.
inline constexpr const char* BUGUN = N_("Today");
inline constexpr const char* BUHAFTA = N_("This Week");
inline constexpr const char* BUAY = N_("This Month");
inline constexpr const char* BUYIL = N_("This Year");
inline constexpr const char* TUMU = N_("---ALL---");
inline constexpr const char* TARIH_ARALIK = N_("Date Interval");

// Salts around every password digest; stored databases depend on them.
inline constexpr std::string_view CHECKSUM_PREFIX_SALT = "4061574083";
inline constexpr std::string_view CHECKSUM_SUFFIX_SALT = "5703146068";

std::string tarihStr(const DateTime& d);      // 05/03/2026
std::string saatStr(const DateTime& d);       // 07:04
std::string tarihSaatStr(const DateTime& d);  // 05/03/2026 07:04

// The ticket number after fisNo: fisNo + 1 within 1..99999, else 1.
std::int64_t fisNoArttir(std::int64_t fisNo);

// SHA-1 hex of prefix salt + bytes + suffix salt.
std::string checksum(std::string_view bytes);
// checksum of the UTF-16LE bytes of a UTF-8 text.
std::string u_checksum(std::string_view text);
// UTF-8 to UTF-16LE bytes without a byte-order mark.
std::string utf16le(std::string_view text);

std::filesystem::path getDocDir();

// Copies d1 onto d2 (ZozereException with a reason on failure).
void dosyaKopyala(const std::filesystem::path& d1, const std::filesystem::path& d2);

// A file replaced whole or not at all: written to a hidden temporary file
// beside the target and renamed over it. A copy of `izinKaynagi` takes that
// file's mode; otherwise the target keeps its mode, and a new one follows the
// umask. File and folder are synced; the descriptor is closed on every path;
// the temporary file goes unless tamamla succeeded. Leftovers of earlier runs
// that were killed mid-save are removed when the next one starts.
// Failures raise std::system_error naming the step.
class AtomikDosya {
public:
    explicit AtomikDosya(std::filesystem::path hedef,
                         std::optional<std::filesystem::path> izinKaynagi = std::nullopt);
    ~AtomikDosya();
    AtomikDosya(const AtomikDosya&) = delete;
    AtomikDosya& operator=(const AtomikDosya&) = delete;

    const std::filesystem::path& hedef() const noexcept { return hedef_; }
    // The temporary file; another writer (an SQLite backup) may fill it by path.
    const std::filesystem::path& geciciYol() const noexcept { return gecici_; }
    void yaz(std::string_view bytes);
    // Syncs, sets the mode, closes, renames over the target, syncs the folder.
    void tamamla();

    // Hidden temporary files of this target left by processes that are gone.
    static std::vector<std::filesystem::path> artiklar(const std::filesystem::path& hedef);
    // Removes them (a program's start, the next save).
    static void artiklariSil(const std::filesystem::path& hedef);

private:
    void modeVer();

    std::filesystem::path hedef_;
    std::optional<std::filesystem::path> izinKaynagi_;
    std::filesystem::path gecici_;
    int fd_ = -1;
    bool bitti_ = false;
};

// AtomikDosya in one call: `bytes` become the whole file at `hedef`.
void dosyaYaz(const std::filesystem::path& hedef, std::string_view bytes,
              std::optional<std::filesystem::path> izinKaynagi = std::nullopt);

// Creates a new empty file exclusively in the temporary folder and returns its path.
std::filesystem::path getTempFileName(std::string_view suffix = {});

// One DEBUG line: "<mesaj or Hata>: <debug form of e>".
void logException(const std::exception& e, std::string_view mesaj = {});

// Logs `e` at debug level, then throws it.
template <typename E>
[[noreturn]] void raise(E e)
{
    logException(e, "Hata");
    throw e;
}

using FilterFunc = std::function<std::vector<std::string>(const std::vector<std::string>&,
                                                          const std::string&)>;
std::vector<std::string> plakaFilterFunc(const std::vector<std::string>& values,
                                         const std::string& value,
                                         const FilterFunc& defaultFilterFunc);

// Helpers for UTF-8 texts.
std::size_t utf8Length(std::string_view s);
bool isValidUtf8(std::string_view s);
std::string trim(std::string_view s);

}  // namespace zozere::util
