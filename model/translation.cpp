/*
 * Picks the interface language, loads its message catalogue from the locale folder and serves
 * translated texts, language-aware upper-casing and a printf-like formatter. setLanguage falls
 * back from the requested language to the one named by the environment, then to Turkish, and
 * installs the result under the mutex. translate and language copy the shared pointers under that
 * mutex and work on their copies, and texts the catalogue lacks come back unchanged.
 */
#include "translation.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "log.h"
#include "zozereapp.h"

namespace fs = std::filesystem;

namespace zozere {
namespace {

// Plain ASCII is upper-cased without ICU (most texts: plates, codes, names
// already stored upper-cased); Turkish maps i to İ there too.
std::optional<std::string> asciiUpper(std::string_view s, bool turkish)
{
    std::string out;
    out.reserve(s.size() + 4);
    for (char c : s) {
        // A single byte at or above 0x80 sends the whole text to ICU, since it may belong to a
        // multi-byte character.
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::nullopt;
        if (c == 'i' && turkish)
            out += "\xC4\xB0";
        else
            out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

std::string icuUpper(std::string_view s, const char* locale)
{
    // The ASCII path uses the Turkish i rule when the locale name starts with 't', as "tr" does.
    if (auto ascii = asciiUpper(s, locale[0] == 't'))
        return std::move(*ascii);
    // Other texts are decoded from UTF-8, upper-cased with the locale's rules and encoded back, so
    // multi-byte characters come out right.
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
    u.toUpper(icu::Locale(locale));
    std::string out;
    u.toUTF8String(out);
    return out;
}

// Reads four bytes at pos; memcpy avoids an unaligned read, and swap turns the catalogue's byte
// order into the host's. It throws rather than read past the end.
std::uint32_t readWord(const std::string& data, std::size_t pos, bool swap)
{
    if (pos + 4 > data.size())
        throw std::runtime_error("truncated catalogue");
    std::uint32_t v;
    std::memcpy(&v, data.data() + pos, 4);
    if (swap)
        v = __builtin_bswap32(v);
    return v;
}

// Texts of the toolkit's own dialogs that the catalogue must translate too.
[[maybe_unused]] const char* const TOOLKIT_MESSAGE_IDS[] = {
    N_("&Next >"), N_("&Cancel"), N_("< &Back"), N_("&Finish"),
};

}  // namespace

const std::string& Turkish::kod() const { static const std::string k = "tr"; return k; }
const std::string& Turkish::encoding() const { static const std::string e = "CP857"; return e; }
const std::string& English::kod() const { static const std::string k = "en"; return k; }
const std::string& English::encoding() const { static const std::string e = "CP819"; return e; }

// ICU's Turkish rules map i to İ and ı to I before the general upper-casing.
std::string Turkish::upper(std::string_view s) const { return icuUpper(s, "tr"); }
std::string English::upper(std::string_view s) const { return icuUpper(s, "en"); }

// Only these exact codes are known; anything else, such as "de" or "tr_CY", gives null, which
// cfgDenGetir turns into an error and setLanguage into a fallback.
std::shared_ptr<const Language> Language::fromCode(std::string_view code)
{
    if (code == "tr" || code == "tr_TR")
        return std::make_shared<Turkish>();
    if (code == "en" || code == "en_AU" || code == "en_CA" || code == "en_GB" || code == "en_US")
        return std::make_shared<English>();
    return nullptr;
}

std::shared_ptr<const Language> Language::cfgDenGetir(const ZozereConfig& cfg)
{
    std::string code = cfg.get("genel", "dil");
    auto l = fromCode(code);
    if (!l)
        throw std::runtime_error("unknown language code: " + code);
    return l;
}

void Language::cfgYeKaydet(ZozereConfig& cfg) const { cfg.set("genel", "dil", kod()); }

Catalogue Catalogue::load(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + file.string());
    std::ostringstream buf;
    buf << in.rdbuf();
    std::string data = buf.str();
    // Shorter data cannot hold the header, so it is refused before any word is read.
    if (data.size() < 28)
        throw std::runtime_error("not a catalogue: " + file.string());
    // The magic word read in host order tells the file's byte order: the plain value means the
    // same order, the byte-swapped value means the other.
    std::uint32_t magic = readWord(data, 0, false);
    bool swap;
    if (magic == 0x950412deU)
        swap = false;
    else if (magic == 0xde120495U)
        swap = true;
    else
        throw std::runtime_error("not a catalogue: " + file.string());
    std::uint32_t count = readWord(data, 8, swap);
    std::uint32_t origTable = readWord(data, 12, swap);
    std::uint32_t transTable = readWord(data, 16, swap);
    // Each table entry takes 8 bytes, so a count above size/8 cannot fit and is refused before the
    // loop; every read is still bounds-checked.
    if (count > data.size() / 8)
        throw std::runtime_error("bad catalogue: " + file.string());
    Catalogue c;
    auto str = [&](std::uint32_t table, std::uint32_t i) {
        std::uint32_t len = readWord(data, table + 8ULL * i, swap);
        std::uint32_t off = readWord(data, table + 8ULL * i + 4, swap);
        // Summed in 64 bits so a huge offset plus length cannot wrap round and pass the check.
        if (static_cast<std::uint64_t>(off) + len > data.size())
            throw std::runtime_error("bad catalogue string");
        return std::string(data.data() + off, len);
    };
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string id = str(origTable, i);
        std::string text = str(transTable, i);
        if (id.empty())
            continue;  // header
        auto nul = id.find('\0');  // plural forms: keep the singular
        if (nul != std::string::npos)
            id.resize(nul);
        nul = text.find('\0');
        if (nul != std::string::npos)
            text.resize(nul);
        // Untranslated entries are left out, so find misses and translate returns the original
        // text.
        if (!text.empty())
            c.entries_.emplace(std::move(id), std::move(text));
    }
    return c;
}

const std::string* Catalogue::find(std::string_view msgid) const
{
    auto it = entries_.find(msgid);
    return it == entries_.end() ? nullptr : &it->second;
}

Translation& Translation::getInstance()
{
    static Translation instance;
    return instance;
}

fs::path Translation::DIR() { return ZozereApp::DIR() / "locale"; }

std::shared_ptr<const Language> Translation::language() const
{
    std::lock_guard lock(mutex_);
    // Without a language set, a fresh English object is returned but not installed.
    if (!language_)
        return std::make_shared<English>();
    return language_;
}

std::optional<Catalogue> Translation::loadFor(const Language& l) const
{
    // English needs no file: an empty catalogue makes every text come back as its original.
    if (l.kod() == "en")
        return Catalogue{};
    std::string file = std::string(DOMAIN) + ".mo";
    fs::path full = DIR() / "tr_TR" / "LC_MESSAGES" / file;
    // Any other language reads the Turkish catalogue, from tr_TR first and otherwise from tr; a
    // missing or bad file there throws.
    if (fs::exists(full))
        return Catalogue::load(full);
    return Catalogue::load(DIR() / "tr" / "LC_MESSAGES" / file);
}

void Translation::setLanguage(std::shared_ptr<const Language> l)
{
    // The catalogue is loaded outside the lock and only the final swap holds it, so translate is
    // never blocked by file reading.
    std::optional<Catalogue> cat;
    if (l) {
        try {
            cat = loadFor(*l);
        } catch (const std::exception& e) {
            logDebug(l->kod() + " bulunamadı: " + e.what());
        }
    }
    // Reached when no language was given or its catalogue failed: the environment's language is
    // tried next, then Turkish.
    if (!cat) {
        std::string name = userLocaleName();
        logDebug("Sistem dili kullanılacak : " + name);
        l = fromLocale(name);
        if (l) {
            try {
                // A failure here is ignored silently and falls through to Turkish.
                cat = loadFor(*l);
            } catch (const std::exception&) {
            }
        }
        if (!cat) {
            logDebug("Sistem dili kullanılamıyor");
            logDebug("Klasör: " + DIR().string());
            l = std::make_shared<Turkish>();
            cat = loadFor(*l);  // a failure here ends the start-up
        }
    }
    {
        // Both are replaced in one locked step; readers holding the old catalogue keep it alive
        // through their own pointer copies.
        std::lock_guard lock(mutex_);
        language_ = l;
        catalogue_ = std::make_shared<const Catalogue>(std::move(*cat));
    }
    logDebug("Dil: " + l->kod());
}

std::shared_ptr<const Language> Translation::fromLocale(const std::string& name)
{
    // Empty means C, POSIX or no setting; otherwise fromCode decides, so "tr_TR" maps to Turkish
    // and "de_DE" to null.
    return name.empty() ? nullptr : Language::fromCode(name);
}

std::string Translation::upper(std::string_view s) const { return language()->upper(s); }

std::string Translation::translate(const char* msgid) const
{
    // Copies the pointer under the lock and looks up outside it, so a concurrent setLanguage
    // cannot free the catalogue in use.
    std::shared_ptr<const Catalogue> cat;
    {
        std::lock_guard lock(mutex_);
        cat = catalogue_;
    }
    if (cat) {
        if (const std::string* t = cat->find(msgid))
            return *t;
    }
    return msgid;
}

std::string Translation::userLocaleName()
{
    // The first non-empty variable in this order decides; codeset and modifier are cut off, so
    // "tr_TR.UTF-8" becomes "tr_TR". C or POSIX ends the search without looking at later
    // variables.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v)
            continue;
        std::string name(v);
        auto cut = name.find_first_of(".@");
        if (cut != std::string::npos)
            name.resize(cut);
        if (name == "C" || name == "POSIX")
            return {};
        return name;
    }
    return {};
}

void Translation::reset()
{
    std::lock_guard lock(mutex_);
    language_.reset();
    catalogue_.reset();
}

std::string tr(const char* msgid) { return Translation::getInstance().translate(msgid); }

namespace {

// snprintf into a string of the size it needs.
template <typename T>
std::string cFormat(const std::string& spec, T v)
{
    // The first call only measures; n excludes the terminator, so the buffer gets one extra byte
    // and is cut back after writing. An error or empty output gives an empty string.
    int n = std::snprintf(nullptr, 0, spec.c_str(), v);
    if (n <= 0)
        return {};
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), spec.c_str(), v);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// A double as an integer: out-of-range and non-finite values are clamped.
long long tamKismi(double d)
{
    if (std::isnan(d))
        return 0;
    // Casting values outside long long's range would be undefined, so they are clamped, and NaN
    // gives 0; otherwise the cast drops the fraction, so -2.7 gives -2.
    if (d >= 9223372036854775808.0)
        return std::numeric_limits<long long>::max();
    if (d < -9223372036854775808.0)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(d);
}

std::size_t sayiOku(std::string_view s, std::size_t& j)
{
    std::size_t v = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
        // Digits stop adding once the value reaches 100000 but are still consumed: "1234567" gives
        // 123456 and leaves j after the 7.
        if (v < 100000)
            v = v * 10 + static_cast<std::size_t>(s[j] - '0');
        ++j;
    }
    return v;
}

// The first `n` characters (code points) of a UTF-8 text.
std::string_view ilkKarakterler(std::string_view s, std::size_t n)
{
    std::size_t say = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Counts lead bytes only; the prefix ends just before the (n+1)th character, so n = 0
        // gives an empty view and a shorter text is returned whole.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (say == n)
                return s.substr(0, i);
            ++say;
        }
    }
    return s;
}

}  // namespace

std::string formatv(std::string_view fmt, const std::vector<FormatArg>& args)
{
    std::string out;
    out.reserve(fmt.size() + 16);
    std::size_t next = 0;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::string flags;
        // strchr also matches its own terminating null, so a '\0' byte in the view has to be
        // excluded explicitly.
        while (j < fmt.size() && std::strchr("-+ #0", fmt[j]) && fmt[j] != '\0')
            flags.push_back(fmt[j++]);
        std::size_t width = sayiOku(fmt, j);
        std::optional<std::size_t> precision;
        if (j < fmt.size() && fmt[j] == '.') {
            ++j;
            precision = sayiOku(fmt, j);
        }
        // An unknown conversion, or one with no argument left, writes a lone '%'. The rest of the
        // directive is then copied as plain text, so "%5q" comes out as "%5q".
        if (j >= fmt.size() || fmt[j] == '\0' || !std::strchr("sridfxX", fmt[j]) || next >= args.size()) {
            out.push_back('%');
            continue;
        }
        char conv = fmt[j];
        const FormatArg& a = args[next++];
        // "%" + flags, width and precision as numbers, for the C conversions.
        std::string spec = "%" + flags;
        if (width)
            spec += std::to_string(width);
        if (precision)
            spec += "." + std::to_string(*precision);
        // Strings use only the '-' flag, width and precision. For example, "%-6s|" with "ab" gives
        // "ab    |", and "%.2s" with "abc" gives "ab".
        if (conv == 's' || conv == 'r') {
            std::string v;
            if (auto s = std::get_if<std::string>(&a)) v = *s;
            else if (auto ll = std::get_if<long long>(&a)) v = std::to_string(*ll);
            else if (auto ull = std::get_if<unsigned long long>(&a)) v = std::to_string(*ull);
            else v = cFormat("%g", std::get<double>(a));
            if (conv == 'r' && std::holds_alternative<std::string>(a))
                v = "'" + v + "'";
            // precision cuts, width pads; both count characters, not bytes
            if (precision)
                v = std::string(ilkKarakterler(v, *precision));
            bool left = flags.find('-') != std::string::npos;
            std::size_t len = 0;
            for (unsigned char ch : v) if ((ch & 0xC0) != 0x80) ++len;
            if (len < width)
                v = left ? v + std::string(width - len, ' ') : std::string(width - len, ' ') + v;
            out += v;
        } else if (conv == 'f') {
            double v = 0;
            // A string argument to f is not parsed and prints as zero.
            if (auto d = std::get_if<double>(&a)) v = *d;
            else if (auto ll = std::get_if<long long>(&a)) v = static_cast<double>(*ll);
            else if (auto ull = std::get_if<unsigned long long>(&a)) v = static_cast<double>(*ull);
            out += cFormat(spec + "f", v);
        } else {
            long long v = 0;
            if (auto ll = std::get_if<long long>(&a)) v = *ll;
            else if (auto ull = std::get_if<unsigned long long>(&a)) v = static_cast<long long>(*ull);
            else if (auto d = std::get_if<double>(&a)) v = tamKismi(*d);
            else v = std::strtoll(std::get<std::string>(a).c_str(), nullptr, 10);
            // Integers print through the long long conversion, with i written as d: "%05i" with 42
            // gives "00042".
            out += cFormat(spec + "ll" + (conv == 'i' ? 'd' : conv), v);
        }
        i = j;
    }
    return out;
}

}  // namespace zozere
