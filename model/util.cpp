/*
 * Holds the shared model helpers: date and time texts, ticket-number stepping, salted SHA-1
 * digests, file copying, atomic file replacement, temporary files, debug logging of exceptions,
 * plate filtering and small UTF-8 utilities. AtomikDosya creates a hidden temporary file beside
 * the target, takes its mode, and is filled by yaz or by another writer through its path. tamamla
 * then syncs it, renames it over the target and syncs the folder. Temporary files this process is
 * writing are kept in a mutex-guarded set, so the leftover scan never takes one of them for a
 * leftover while it is open.
 */
#include "util.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unicode/unistr.h>

#include "log.h"
#include "translation.h"
#include "zozereapp.h"
#include "zozereexception.h"

namespace fs = std::filesystem;

namespace zozere::util {

// Zero-padded day/month/year, so the 5th of March 2026 gives "05/03/2026".
std::string tarihStr(const DateTime& d) { return format("%02d/%02d/%04d", d.day, d.month, d.year); }

std::string saatStr(const DateTime& d) { return format("%02d:%02d", d.hour, d.minute); }

std::string tarihSaatStr(const DateTime& d) { return tarihStr(d) + " " + saatStr(d); }

// Any value outside 0..99998 restarts at 1: 41 gives 42, 99999 gives 1, and -5 gives 1.
std::int64_t fisNoArttir(std::int64_t fisNo) { return fisNo >= 0 && fisNo < 99999 ? fisNo + 1 : 1; }

std::string checksum(std::string_view bytes)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // SHA-1 yields 20 bytes, so the result is always 40 lowercase hex characters.
    EVP_DigestInit_ex(ctx, EVP_sha1(), nullptr);
    // The salts are hashed in this order around the input, so stored digests only match when both
    // salts and their order stay unchanged.
    EVP_DigestUpdate(ctx, CHECKSUM_PREFIX_SALT.data(), CHECKSUM_PREFIX_SALT.size());
    EVP_DigestUpdate(ctx, bytes.data(), bytes.size());
    EVP_DigestUpdate(ctx, CHECKSUM_SUFFIX_SALT.data(), CHECKSUM_SUFFIX_SALT.size());
    EVP_DigestFinal_ex(ctx, md, &len);
    EVP_MD_CTX_free(ctx);
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // High nibble first, so the byte 0x3c becomes "3c".
        out.push_back(hex[md[i] >> 4]);
        out.push_back(hex[md[i] & 15]);
    }
    return out;
}

std::string utf16le(std::string_view text)
{
    icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string out;
    out.reserve(static_cast<std::size_t>(u.length()) * 2);
    for (int32_t i = 0; i < u.length(); ++i) {
        // charAt returns UTF-16 code units, so a character outside the BMP is written as two
        // surrogate units, each with its low byte first.
        char16_t c = u.charAt(i);
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

std::string u_checksum(std::string_view text) { return checksum(utf16le(text)); }

fs::path getDocDir()
{
    // For example, with Turkish installed this is DIR/doc/tr.
    return ZozereApp::DIR() / "doc" / Translation::getInstance().language()->kod();
}

namespace {

// access checks write permission for the real user ID of the process.
bool writable(const fs::path& folder) { return ::access(folder.c_str(), W_OK) == 0; }

}  // namespace

void dosyaKopyala(const fs::path& d1, const fs::path& d2)
{
    std::error_code ec;
    // An error while checking existence counts as "does not exist".
    if (!fs::exists(d1, ec))
        throw ZozereException(format(_("%s does not exist."), d1.string()));
    // A bare file name has no parent, so the current folder is checked instead.
    fs::path folder = d2.has_parent_path() ? d2.parent_path() : fs::current_path(ec);
    if (fs::exists(folder, ec)) {
        if (!writable(folder))
            throw ZozereException(format(_("You do not have permission to write to folder %s."), folder.string()));
    } else {
        fs::create_directories(folder, ec);
        if (ec) {
            fs::path above = folder;
            // Climbs to the nearest existing ancestor, so that the message names the folder whose
            // permission actually blocks creation.
            while (above.has_parent_path() && above.parent_path() != above && !fs::exists(above))
                above = above.parent_path();
            if (fs::exists(above) && !writable(above))
                throw ZozereException(
                    format(_("You do not have permission to write to folder %s."), above.string()));
            throw ZozereException(format(_("Could not create folder %s."), folder.string()));
        }
    }
    // a copy onto the same file would truncate the source
    if (fs::exists(d2, ec) && fs::equivalent(d1, d2, ec)) {
        logDebug("Dosya kendi üzerine kopyalanamaz: " + d1.string());
        throw ZozereException(_("Could not copy file."));
    }
    fs::copy_file(d1, d2, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::permissions(d2, fs::status(d1).permissions(), ec);
    if (ec) {
        logDebug("Dosya kopyalanamadı: " + ec.message());
        throw ZozereException(_("Could not copy file."));
    }
}

namespace {

[[noreturn]] void sistemHatasi(int hata, const std::string& ne, const fs::path& p)
{
    // The message names the step and the path, for example "rename /data/x.db", and the errno
    // value travels in the error code.
    throw std::system_error(hata, std::generic_category(), ne + " " + p.string());
}

fs::path klasorOf(const fs::path& hedef)
{
    // A bare name lives in the current folder. "." keeps the directory scan and the folder fsync
    // pointed there.
    return hedef.has_parent_path() ? hedef.parent_path() : fs::path(".");
}

// For "data.db" this gives ".data.db.", the start of every temporary name for that target.
std::string artikOneki(const fs::path& hedef) { return "." + hedef.filename().string() + "."; }

// Temporary files this process is writing now (never taken for leftovers).
std::mutex& yazilanlarMutex()
{
    // Function-local statics are built on first use, so the mutex and set exist before any
    // AtomikDosya needs them.
    static std::mutex m;
    return m;
}

std::set<std::string>& yazilanlar()
{
    static std::set<std::string> s;
    return s;
}

bool alfasayisal(std::string_view s)
{
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

// ".<name>.<pid>.<6 characters>" of a process that is gone (or this one, not
// writing it now); ".<name>.<6 characters>" as earlier versions named them.
bool artikMi(const std::string& ad, const std::string& onek, const std::string& tamYol)
{
    // The name must be longer than the prefix, so the prefix alone is never a leftover.
    if (ad.size() <= onek.size() || ad.compare(0, onek.size(), onek) != 0)
        return false;
    std::string_view kalan = std::string_view(ad).substr(onek.size());
    // Exactly six letters or digits after the prefix is the pid-less naming, which is always
    // treated as a leftover.
    if (kalan.size() == 6 && alfasayisal(kalan))
        return true;
    auto nokta = kalan.find('.');
    // For ".data.db.1234.aB3xY9" the rest is "1234.aB3xY9": the dot sits at index 4 and six
    // characters follow it. At most nine pid digits keep the sum below the range of long.
    if (nokta == std::string_view::npos || nokta == 0 || nokta > 9 || kalan.size() - nokta - 1 != 6 ||
        !alfasayisal(kalan.substr(nokta + 1)))
        return false;
    long pid = 0;
    for (char c : kalan.substr(0, nokta)) {
        if (c < '0' || c > '9')
            return false;
        pid = pid * 10 + (c - '0');
    }
    // This process's own file is a leftover only if it is not in the set of files being written
    // now. The lock makes this wait for a constructor that is still registering.
    if (pid == static_cast<long>(::getpid())) {
        std::lock_guard l(yazilanlarMutex());
        return yazilanlar().count(tamYol) == 0;
    }
    // kill with signal 0 only probes. ESRCH means no such process, while EPERM means the process
    // lives under another user, so its file is kept.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void klasoruEsitle(const fs::path& klasor)
{
    int fd = ::open(klasor.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        sistemHatasi(errno, "open", klasor);
    // errno is saved before close, which could overwrite it.
    int hata = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot sync a folder; they have nothing more to write.
    if (hata != 0 && hata != EINVAL && hata != ENOTSUP)
        sistemHatasi(hata, "fsync", klasor);
}

}  // namespace

std::vector<fs::path> AtomikDosya::artiklar(const fs::path& hedef)
{
    std::vector<fs::path> out;
    std::string onek = artikOneki(hedef);
    std::error_code ec;
    // An error in opening or stepping the directory ends the scan quietly, and the paths found so
    // far are returned.
    for (fs::directory_iterator it(klasorOf(hedef), ec), son; !ec && it != son; it.increment(ec)) {
        std::string ad = it->path().filename().string();
        if (artikMi(ad, onek, it->path().string()))
            out.push_back(it->path());
    }
    return out;
}

void AtomikDosya::artiklariSil(const fs::path& hedef)
{
    for (const fs::path& p : artiklar(hedef)) {
        std::error_code ec;
        // A file already removed by someone else is skipped without a log line.
        if (fs::remove(p, ec))
            logDebug("Yarım kalmış geçici dosya silindi: " + p.string());
    }
}

AtomikDosya::AtomikDosya(fs::path hedef, std::optional<fs::path> izinKaynagi)
    : hedef_(std::move(hedef)), izinKaynagi_(std::move(izinKaynagi))
{
    // Leftovers of this target are removed before a new temporary file is added beside them.
    artiklariSil(hedef_);
    // Made with 0666 so that the umask gives a new file its mode.
    static constexpr char harfler[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device rd;
    // sizeof counts the terminating NUL, so the range 0..61 covers exactly the 62 letters and
    // digits.
    std::uniform_int_distribution<std::size_t> dagilim(0, sizeof harfler - 2);
    const std::string onek = (klasorOf(hedef_) / (artikOneki(hedef_) + std::to_string(::getpid()) + ".")).string();
    {
        std::lock_guard l(yazilanlarMutex());
        // O_EXCL makes each attempt either create a fresh file or fail with EEXIST. Name clashes
        // are retried, up to 101 attempts in all, before the last error is thrown.
        for (int deneme = 0; fd_ < 0; ++deneme) {
            std::string ad = onek;
            for (int i = 0; i < 6; ++i)
                ad += harfler[dagilim(rd)];
            fd_ = ::open(ad.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0)
                gecici_ = ad;
            else if (errno != EEXIST || deneme >= 100)
                sistemHatasi(errno, "open", ad);
        }
        // The file is registered while the lock is still held, so a scan in this process never
        // sees it unregistered.
        yazilanlar().insert(gecici_.string());
    }
    // Before a byte is written, so the content is never more open than the file.
    try {
        modeVer();
    } catch (...) {
        ::close(fd_);
        ::unlink(gecici_.c_str());
        // The set is cleared too, or the failed name would stay registered for the life of the
        // process.
        std::lock_guard l(yazilanlarMutex());
        yazilanlar().erase(gecici_.string());
        throw;
    }
}

void AtomikDosya::modeVer()
{
    // The source's mode, else the replaced file's; a new file keeps the one
    // the umask gave it.
    struct stat st {};
    // The permission source wins. If it is absent or cannot be stat'ed, the existing target is
    // used.
    bool modVar = izinKaynagi_ && ::stat(izinKaynagi_->c_str(), &st) == 0;
    if (!modVar)
        modVar = ::stat(hedef_.c_str(), &st) == 0;
    // 07777 keeps the permission bits plus setuid, setgid and sticky, and drops the file-type bits
    // of st_mode.
    if (modVar && ::fchmod(fd_, st.st_mode & 07777) != 0)
        sistemHatasi(errno, "chmod", gecici_);
}

AtomikDosya::~AtomikDosya()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Once tamamla has renamed the file, the temporary path no longer exists, so it is unlinked
    // only when the file was never finished.
    if (!bitti_)
        ::unlink(gecici_.c_str());
    std::lock_guard l(yazilanlarMutex());
    yazilanlar().erase(gecici_.string());
}

void AtomikDosya::yaz(std::string_view bytes)
{
    if (fd_ < 0 || bitti_)
        throw std::logic_error("AtomikDosya: dosya kapalı");
    std::size_t yazilan = 0;
    // write may store fewer bytes than asked, or be interrupted before writing. The loop resumes
    // at the first unwritten byte.
    while (yazilan < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + yazilan, bytes.size() - yazilan);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            sistemHatasi(errno, "write", gecici_);
        }
        yazilan += static_cast<std::size_t>(n);
    }
}

void AtomikDosya::tamamla()
{
    if (fd_ < 0 || bitti_)
        throw std::logic_error("AtomikDosya: dosya kapalı");
    // The mode is read again here, so a change to the source or target since construction is
    // picked up.
    modeVer();
    // Data reaches the disk before the rename, so the target never names a file with missing
    // content.
    if (::fsync(fd_) != 0)
        sistemHatasi(errno, "fsync", gecici_);
    int fd = fd_;
    // fd_ is cleared before close, so the destructor never closes the descriptor a second time,
    // even when close fails.
    fd_ = -1;
    if (::close(fd) != 0)
        sistemHatasi(errno, "close", gecici_);
    if (::rename(gecici_.c_str(), hedef_.c_str()) != 0)
        sistemHatasi(errno, "rename", hedef_);
    // Set before the folder sync, so if that sync throws, the destructor does not try to unlink a
    // path already renamed away.
    bitti_ = true;
    klasoruEsitle(klasorOf(hedef_));
}

void dosyaYaz(const fs::path& hedef, std::string_view bytes, std::optional<fs::path> izinKaynagi)
{
    // If yaz or tamamla throws, the destructor closes the descriptor and removes the temporary
    // file.
    AtomikDosya d(hedef, std::move(izinKaynagi));
    d.yaz(bytes);
    d.tamamla();
}

fs::path getTempFileName(std::string_view suffix)
{
    std::error_code ec;
    fs::path dir = fs::temp_directory_path(ec);
    if (ec)
        dir = "/tmp";
    std::string tmpl = (dir / "zozere-XXXXXX").string();
    tmpl += suffix;
    // mkstemps replaces the six X's and keeps the trailing suffix, so suffix ".pdf" yields
    // something like "/tmp/zozere-k3Pq9z.pdf".
    int fd = ::mkstemps(tmpl.data(), static_cast<int>(suffix.size()));
    if (fd < 0)
        throw ZozereException(format(_("Could not create folder %s."), dir.string()));
    ::close(fd);
    return tmpl;
}

void logException(const std::exception& e, std::string_view mesaj)
{
    // Returns before building the debug form when nothing would be logged.
    if (!logEnabled(LogLevel::Debug))
        return;
    std::string form;
    if (auto z = dynamic_cast<const ZozereException*>(&e))
        form = z->debugForm();
    else
        form = std::string("exception('") + e.what() + "')";
    logDebug(std::string(mesaj.empty() ? "Hata" : mesaj) + ": " + form);
}

namespace {

std::vector<std::string> splitBlanks(const std::string& s)
{
    std::vector<std::string> parts;
    std::string cur;
    // Runs of spaces or tabs count as one separator, and leading or trailing ones yield no empty
    // parts.
    for (char c : s) {
        if (c == ' ' || c == '\t') {
            if (!cur.empty()) parts.push_back(std::move(cur));
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) parts.push_back(std::move(cur));
    return parts;
}

}  // namespace

std::vector<std::string> plakaFilterFunc(const std::vector<std::string>& values, const std::string& value,
                                         const FilterFunc& defaultFilterFunc)
{
    // The default filter's matches win. The plate matching below runs only when it finds nothing.
    if (defaultFilterFunc) {
        auto found = defaultFilterFunc(values, value);
        if (!found.empty())
            return found;
    }
    const auto& tr = Translation::getInstance();
    std::string typed = tr.upper(trim(value));
    std::vector<std::string> out;
    for (const auto& v : values) {
        auto parts = splitBlanks(v);
        // Only three-part values take part, such as "34 ABC 123".
        if (parts.size() != 3)
            continue;
        // A prefix test on the last two parts joined, in the current language's upper case: typed
        // "abc1" becomes "ABC1", which starts "ABC123", so "34 ABC 123" is kept. Empty input keeps
        // every three-part value.
        if (tr.upper(parts[1] + parts[2]).rfind(typed, 0) == 0)
            out.push_back(v);
    }
    return out;
}

std::size_t utf8Length(std::string_view s)
{
    std::size_t n = 0;
    // Counts every byte that is not a continuation byte (10xxxxxx), so "ş", two bytes, counts as
    // one.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool isValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte announces, and 9 marks a byte that
        // cannot start a sequence.
        std::size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
        // This rejects a bad lead byte, the overlong leads C0 and C1, leads above F4, and a
        // sequence cut off by the end of the text. The return gives false in every case that
        // reaches it.
        if (n == 9 || c == 0xC0 || c == 0xC1 || c > 0xF4 || i + n >= s.size() + (n == 0))
            return n == 0 && c < 0x80;
        for (std::size_t k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

std::string trim(std::string_view s)
{
    auto b = s.find_first_not_of(" \t\r\n\f\v");
    // A text of only blanks, or an empty one, gives an empty string.
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n\f\v");
    return std::string(s.substr(b, e - b + 1));
}

}  // namespace zozere::util
