// fis.dat: the object stream every save writes, the older text form (read only)
// and the MD5 checksum over both templates and the user variables.
//
// Object stream: one-character codes, some with an argument line ending in LF.
//   c module\nname\n  class reference      (  mark        t  tuple of items above mark
//   N none    R  new object (class = first element of the popped tuple)
//   (d / (l   dict / list    s set key   a append   b set object state
//   S 'quoted bytes'  V raw-escaped text (\uXXXX, \UXXXXXXXX)   p n / g n  memo
//   .  end
// The reader builds only FisFormat, TextDegisken and Version; stack, memo,
// node count, fields per object and input size are bounded.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <openssl/evp.h>

#include "fisformat.h"
#include "log.h"
#include "translation.h"
#include "util.h"
#include "zozereapp.h"
#include "zozereexception.h"

namespace fs = std::filesystem;

namespace zozere {
namespace {

// Upper bound on the bytes of fis.dat (8 << 20 = 8,388,608); dosyaOku rejects a larger file before
// or while reading it.
constexpr std::size_t MAX_DOSYA = 8u << 20;
// The remaining limits bound the reader's stack depth, its node count and its memo table, so a
// hostile or damaged stream fails with BozukAkis instead of growing without end.
constexpr std::size_t MAX_YIGIN = 10000;
constexpr std::size_t MAX_DUGUM = 200000;
constexpr std::size_t MAX_HAFIZA = 100000;
// Nine decimal digits at most, so numara's n * 10 + digit stays well inside a uint32_t.
constexpr std::uint32_t MAX_HAFIZA_NO = 999999999;
// Fields of one object's state (a ticket format has five, a variable two);
// room for fields a later version may add, none for a flood of keys.
constexpr std::size_t MAX_ALAN = 32;
// User variables of one format, typed one by one in the administration program.
constexpr std::size_t MAX_DEGISKEN = 10000;

// ---------------------------------------------------------------------------
// UTF-8 helpers

void utf8Ekle(std::string& out, char32_t c)
{
    // Standard UTF-8 encoding by range: one byte below 0x80, two below 0x800, three below 0x10000,
    // four above. For example, U+00E7 becomes C3 A7.
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Next code point; a malformed sequence gives U+FFFD and skips one byte.
char32_t utf8Oku(std::string_view s, std::size_t& i)
{
    // Callers pass i < s.size(); every byte read below is checked against the size first.
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    // n is the count of continuation bytes the lead byte announces: 110xxxxx gives 1, 1110xxxx
    // gives 2, 11110xxx gives 3. A stray continuation byte or an 0xF8+ lead gives -1.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (n == 0) {
        ++i;
        return c;
    }
    // The n continuation bytes sit at i+1 … i+n, so i + n must still be inside the text; a
    // sequence cut off at the end is treated as malformed.
    if (n < 0 || i + static_cast<std::size_t>(n) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for n = 1, 2, 3. For C3 A7 this
    // gives 0x03, and the loop then gives (0x03 << 6) | 0x27 = 0xE7.
    char32_t v = c & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        v = (v << 6) | (b(i + k) & 0x3F);
    }
    // Rejects overlong forms (such as C0 80 for U+0000), values past U+10FFFF and surrogate
    // halves, each as one replacement character.
    static constexpr char32_t enAz[] = {0, 0x80, 0x800, 0x10000};
    if (v < enAz[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(n) + 1;
    return v;
}

// Each byte becomes the code point of the same value, which is how the reader turns S byte strings
// into UTF-8 text. For example, byte 0xE7 becomes C3 A7.
std::string latin1Utf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes)
        utf8Ekle(out, c);
    return out;
}

// ---------------------------------------------------------------------------
// Writer

class Yazici {
public:
    // The stream being built; callers append the one-character codes (s, a, t, '.') directly
    // between the helper calls.
    std::string out;

    // Class references and key names are memoized: the first use writes the item and stores it
    // under a new number, and later uses write only a g line that fetches that number.
    void sinif(const char* modul, const char* ad)
    {
        std::string key = std::string(modul) + "\n" + ad;
        if (hafizadan(key))
            return;
        out += 'c';
        out += key;
        out += '\n';
        hafizaya(key);
    }
    // The "S" prefix keeps key entries apart from class entries in the same memo map, whose keys
    // contain a line feed.
    void anahtar(const std::string& ad)
    {
        if (hafizadan("S" + ad))
            return;
        out += 'S';
        out += sTirnakla(ad);
        out += '\n';
        hafizaya("S" + ad);
    }
    void metin(std::string_view s)
    {
        out += 'V';
        std::size_t i = 0;
        while (i < s.size()) {
            char32_t c = utf8Oku(s, i);
            char buf[16];
            if (c == '\\' || c == '\n' || (c > 0xFF && c <= 0xFFFF)) {
                std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                out += buf;
            } else if (c > 0xFFFF) {
                std::snprintf(buf, sizeof buf, "\\U%08x", static_cast<unsigned>(c));
                out += buf;
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
        out += '\n';
        // Values also take a memo number even though the writer never fetches them, so the counter
        // stays in step with every p the stream contains.
        p();
    }
    void bytes(std::string_view s)
    {
        out += 'S';
        out += sTirnakla(s);
        out += '\n';
        p();
    }
    // Start of an object: reconstruct(cls, object, None).
    void nesneBasla(const char* modul, const char* ad)
    {
        // The object header is reconstructor, mark, class, object, None, t, which gives a tuple of
        // three items; then R builds the object, and "(d" opens an empty dict. The fields are
        // added to it with s, and nesneBitir's b applies it as the object's state.
        sinif("copy_reg", "_reconstructor");
        out += '(';
        sinif(modul, ad);
        sinif("__builtin__", "object");
        out += "Nt";
        p();
        out += 'R';
        p();
        out += "(d";
        p();
    }
    void nesneBitir() { out += 'b'; }
    // Stores the item now on top of the reader's stack under the next number; sayac_ is shared
    // with hafizaya, so numbers never repeat within one stream.
    void p()
    {
        out += 'p' + std::to_string(++sayac_) + '\n';
    }

private:
    bool hafizadan(const std::string& key)
    {
        auto it = hafiza_.find(key);
        if (it == hafiza_.end())
            return false;
        out += 'g' + std::to_string(it->second) + '\n';
        return true;
    }
    void hafizaya(const std::string& key)
    {
        hafiza_[key] = ++sayac_;
        out += 'p' + std::to_string(sayac_) + '\n';
    }
    static std::string sTirnakla(std::string_view s)
    {
        // The text is wrapped in double quotes only when it has a single quote and no double
        // quote; otherwise single quotes are used, and a quote character equal to the wrapper is
        // escaped with a backslash. For example, it's is written as "it's".
        char q = (s.find('\'') != std::string_view::npos && s.find('"') == std::string_view::npos) ? '"' : '\'';
        std::string r(1, q);
        for (unsigned char c : s) {
            char buf[8];
            switch (c) {
            case '\\': r += "\\\\"; break;
            case '\t': r += "\\t"; break;
            case '\n': r += "\\n"; break;
            case '\r': r += "\\r"; break;
            default:
                if (c == static_cast<unsigned char>(q)) {
                    r += '\\';
                    r += static_cast<char>(c);
                } else if (c < 0x20 || c >= 0x7F) {
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    r += buf;
                } else {
                    r += static_cast<char>(c);
                }
            }
        }
        r += q;
        return r;
    }

    // Maps a memoized key to its number; it lives as long as one Yazici, so each stream numbers
    // from 1.
    std::map<std::string, unsigned> hafiza_;
    unsigned sayac_ = 0;
};

// ---------------------------------------------------------------------------
// Reader

struct BozukAkis : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The only classes the reader will build, chosen by class name alone; the module line of a
// reference is read but not checked.
enum class Sinif { Yok, FisFormat, TextDegisken, Version };

// One value on the reader's stack. Nodes are owned by Okuyucu::dugumler_, so one node can be
// pushed again through g and shared by several parents.
struct Dugum {
    enum Tur { Isaret, Bos, Referans, Demet, Metin, Sozluk, Liste, Nesne } tur;
    std::string a, b;                                // reference: module, name; text: a
    std::vector<Dugum*> ogeler;                      // tuple, list; dict: key, value, ...
    Sinif sinif = Sinif::Yok;                        // object
    std::vector<std::pair<std::string, Dugum*>> alanlar;  // object state
};

class Okuyucu {
public:
    explicit Okuyucu(std::string_view veri) : v_(veri) {}

    // Adds the byte offset where reading stopped to the error text, for the debug log.
    Dugum* oku()
    {
        try {
            return calistir();
        } catch (const BozukAkis& e) {
            throw BozukAkis(std::string(e.what()) + " (bayt " + std::to_string(i_) + ")");
        }
    }

private:
    // A stack machine over the codes: each code pushes, pops or changes the top of yigin_, until
    // '.' returns the top item. Every error is a BozukAkis.
    Dugum* calistir()
    {
        while (true) {
            if (i_ >= v_.size())
                throw BozukAkis("akış '.' olmadan bitti");
            char kod = v_[i_++];
            switch (kod) {
            case 'c': {
                Dugum* d = yeni(Dugum::Referans);
                d->a = std::string(satir());
                d->b = std::string(satir());
                it(d);
                break;
            }
            // The mark is the isaret_ member, known by its address; ust and cek refuse to return
            // it, so a mark never becomes a value.
            case '(': it(&isaret_); break;
            case 't': {
                Dugum* d = yeni(Dugum::Demet);
                d->ogeler = isaretUstu();
                it(d);
                break;
            }
            case 'N': it(&bos_); break;
            // The argument tuple is on top and the callable under it. The object's class is the
            // tuple's first item, as nesneBasla writes it.
            case 'R': {
                Dugum* arg = cek();
                Dugum* fn = cek();
                if (fn->tur != Dugum::Referans || arg->tur != Dugum::Demet || arg->ogeler.empty() ||
                    arg->ogeler[0]->tur != Dugum::Referans)
                    throw BozukAkis("R: yanlış öğeler");
                Dugum* d = yeni(Dugum::Nesne);
                d->sinif = sinifBul(arg->ogeler[0]->b);
                if (d->sinif == Sinif::Yok)
                    throw BozukAkis("izin verilmeyen sınıf: " + arg->ogeler[0]->b);
                it(d);
                break;
            }
            // Builds a dict from the mark's items taken as key/value pairs. The writer's "(d" has
            // no items here; the fields come later through s.
            case 'd': {
                Dugum* d = yeni(Dugum::Sozluk);
                d->ogeler = isaretUstu();
                if (d->ogeler.size() % 2)
                    throw BozukAkis("d: tek sayıda öğe");
                if (d->ogeler.size() / 2 > MAX_ALAN)
                    throw BozukAkis("d: çok fazla alan");
                for (std::size_t k = 0; k < d->ogeler.size(); k += 2)
                    anahtarMi(d->ogeler[k]);
                it(d);
                break;
            }
            case 'l': {
                Dugum* d = yeni(Dugum::Liste);
                d->ogeler = isaretUstu();
                it(d);
                break;
            }
            // Pops the value, then the key, and adds them to the dict now on top. The check before
            // pushing keeps one dict at MAX_ALAN pairs or fewer.
            case 's': {
                Dugum* deger = cek();
                Dugum* anahtar = cek();
                anahtarMi(anahtar);
                Dugum* d = ust();
                if (d->tur != Dugum::Sozluk)
                    throw BozukAkis("s: üstte sözlük yok");
                if (d->ogeler.size() / 2 >= MAX_ALAN)
                    throw BozukAkis("s: çok fazla alan");
                d->ogeler.push_back(anahtar);
                d->ogeler.push_back(deger);
                break;
            }
            case 'a': {
                Dugum* deger = cek();
                Dugum* d = ust();
                if (d->tur != Dugum::Liste)
                    throw BozukAkis("a: üstte liste yok");
                d->ogeler.push_back(deger);
                break;
            }
            // Copies the state dict's pairs into the object below it; a repeated name replaces the
            // earlier value (alanKoy). The limit counts every pair as new, so repeats also count
            // toward MAX_ALAN.
            case 'b': {
                Dugum* durum = cek();
                Dugum* d = ust();
                if (durum->tur != Dugum::Sozluk || d->tur != Dugum::Nesne)
                    throw BozukAkis("b: yanlış öğeler");
                if (d->alanlar.size() + durum->ogeler.size() / 2 > MAX_ALAN)
                    throw BozukAkis("b: çok fazla alan");
                for (std::size_t k = 0; k < durum->ogeler.size(); k += 2)
                    alanKoy(d, durum->ogeler[k]->a, durum->ogeler[k + 1]);
                break;
            }
            // An S argument is a quoted byte string; its bytes are taken as Latin-1 and stored as
            // UTF-8, like every text node.
            case 'S': {
                Dugum* d = yeni(Dugum::Metin);
                d->a = latin1Utf8(sCoz(satir()));
                it(d);
                break;
            }
            case 'V': {
                Dugum* d = yeni(Dugum::Metin);
                d->a = vCoz(satir());
                it(d);
                break;
            }
            // Overwriting a number already stored is allowed even when the memo is full; only new
            // numbers count against MAX_HAFIZA.
            case 'p': {
                std::uint32_t n = numara(satir());
                if (yigin_.empty())
                    throw BozukAkis("p: yığın boş");
                if (hafiza_.size() >= MAX_HAFIZA && !hafiza_.count(n))
                    throw BozukAkis("p: hafıza dolu");
                hafiza_[n] = yigin_.back();
                break;
            }
            // Pushes the stored node itself, not a copy, so a field fetched this way is the same
            // Dugum as the earlier one.
            case 'g': {
                auto f = hafiza_.find(numara(satir()));
                if (f == hafiza_.end())
                    throw BozukAkis("g: bilinmeyen numara");
                it(f->second);
                break;
            }
            // A finished stream must leave a real value on top; items left below it are ignored.
            case '.':
                if (yigin_.empty() || yigin_.back() == &isaret_)
                    throw BozukAkis(".: sonuç yok");
                return yigin_.back();
            default:
                throw BozukAkis("bilinmeyen kod");
            }
        }
    }

    static Sinif sinifBul(const std::string& ad)
    {
        if (ad == "FisFormat")
            return Sinif::FisFormat;
        if (ad == "TextDegisken")
            return Sinif::TextDegisken;
        if (ad == "Version")
            return Sinif::Version;
        return Sinif::Yok;
    }
    static void anahtarMi(const Dugum* d)
    {
        if (d->tur != Dugum::Metin)
            throw BozukAkis("anahtar metin değil");
    }
    // A linear search is enough, because b keeps one object at MAX_ALAN fields or fewer.
    static void alanKoy(Dugum* nesne, const std::string& ad, Dugum* deger)
    {
        for (auto& [k, v] : nesne->alanlar)
            if (k == ad) {
                v = deger;
                return;
            }
        nesne->alanlar.emplace_back(ad, deger);
    }
    // Every node is created here, so MAX_DUGUM bounds the reader's total allocation no matter how
    // the codes are combined.
    Dugum* yeni(Dugum::Tur tur)
    {
        if (dugumler_.size() >= MAX_DUGUM)
            throw BozukAkis("çok fazla öğe");
        dugumler_.push_back(std::make_unique<Dugum>());
        dugumler_.back()->tur = tur;
        return dugumler_.back().get();
    }
    void it(Dugum* d)
    {
        if (yigin_.size() >= MAX_YIGIN)
            throw BozukAkis("yığın çok derin");
        yigin_.push_back(d);
    }
    Dugum* ust()
    {
        if (yigin_.empty() || yigin_.back() == &isaret_)
            throw BozukAkis("yığın boş");
        return yigin_.back();
    }
    Dugum* cek()
    {
        Dugum* d = ust();
        yigin_.pop_back();
        return d;
    }
    // Returns the items above the most recent mark in stack order and removes them together with
    // the mark; without a mark the stream is rejected.
    std::vector<Dugum*> isaretUstu()
    {
        std::size_t k = yigin_.size();
        while (k > 0 && yigin_[k - 1] != &isaret_)
            --k;
        if (k == 0)
            throw BozukAkis("işaret yok");
        std::vector<Dugum*> r(yigin_.begin() + static_cast<std::ptrdiff_t>(k), yigin_.end());
        yigin_.resize(k - 1);
        return r;
    }
    // Returns the argument up to the next LF and moves past it; the returned view points into the
    // input, which outlives the reader.
    std::string_view satir()
    {
        std::size_t e = v_.find('\n', i_);
        if (e == std::string_view::npos)
            throw BozukAkis("satır sonu yok");
        std::string_view s = v_.substr(i_, e - i_);
        i_ = e + 1;
        return s;
    }
    static std::uint32_t numara(std::string_view s)
    {
        // One to nine digits only, with no sign or spaces, so for example "12a" or an empty line
        // is rejected.
        if (s.empty() || s.size() > 9)
            throw BozukAkis("bozuk numara");
        std::uint32_t n = 0;
        for (char c : s) {
            if (c < '0' || c > '9')
                throw BozukAkis("bozuk numara");
            n = n * 10 + static_cast<std::uint32_t>(c - '0');
        }
        if (n > MAX_HAFIZA_NO)
            throw BozukAkis("bozuk numara");
        return n;
    }
    static int hex(char c)
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    // The argument must open and close with the same quote. The escapes handled are the usual
    // backslash forms: two-digit \x, up to three octal digits (\777 keeps its low byte 0xFF), and
    // an unknown escape kept as backslash plus the character.
    static std::string sCoz(std::string_view s)
    {
        if (s.size() < 2 || (s[0] != '\'' && s[0] != '"') || s.back() != s[0])
            throw BozukAkis("S: tırnak yok");
        s = s.substr(1, s.size() - 2);
        std::string r;
        for (std::size_t k = 0; k < s.size(); ++k) {
            char c = s[k];
            if (c != '\\') {
                r.push_back(c);
                continue;
            }
            if (++k >= s.size())
                throw BozukAkis("S: yarım kaçış");
            char e = s[k];
            switch (e) {
            case '\\': r += '\\'; break;
            case '\'': r += '\''; break;
            case '"': r += '"'; break;
            case 't': r += '\t'; break;
            case 'n': r += '\n'; break;
            case 'r': r += '\r'; break;
            case 'a': r += '\a'; break;
            case 'b': r += '\b'; break;
            case 'f': r += '\f'; break;
            case 'v': r += '\v'; break;
            case 'x': {
                // k is the index of 'x', so both hex digits at k+1 and k+2 must lie inside the
                // text.
                if (k + 2 >= s.size())
                    throw BozukAkis("S: yarım \\x");
                int h1 = hex(s[k + 1]), h2 = hex(s[k + 2]);
                if (h1 < 0 || h2 < 0)
                    throw BozukAkis("S: bozuk \\x");
                r += static_cast<char>(h1 * 16 + h2);
                k += 2;
                break;
            }
            default:
                if (e >= '0' && e <= '7') {
                    int v = e - '0';
                    for (int n = 0; n < 2 && k + 1 < s.size() && s[k + 1] >= '0' && s[k + 1] <= '7'; ++n)
                        v = v * 8 + (s[++k] - '0');
                    r += static_cast<char>(v & 0xFF);
                } else {
                    r += '\\';
                    r += e;
                }
            }
        }
        return r;
    }
    static std::string vCoz(std::string_view s)
    {
        std::string r;
        r.reserve(s.size());
        char32_t bekleyen = 0;  // a high surrogate waiting for its pair
        for (std::size_t k = 0; k < s.size(); ++k) {
            char32_t c;
            if (s[k] == '\\' && k + 1 < s.size() && (s[k + 1] == 'u' || s[k + 1] == 'U')) {
                std::size_t n = s[k + 1] == 'u' ? 4 : 8;
                if (k + 2 + n > s.size())
                    throw BozukAkis("V: yarım kaçış");
                c = 0;
                for (std::size_t j = 0; j < n; ++j) {
                    int h = hex(s[k + 2 + j]);
                    if (h < 0)
                        throw BozukAkis("V: bozuk kaçış");
                    c = c * 16 + static_cast<char32_t>(h);
                }
                k += 1 + n;
            } else {
                c = static_cast<unsigned char>(s[k]);
            }
            if (c >= 0xD800 && c <= 0xDBFF) {
                if (bekleyen)
                    throw BozukAkis("V: eşsiz vekil");
                bekleyen = c;
                continue;
            }
            if (c >= 0xDC00 && c <= 0xDFFF) {
                if (!bekleyen)
                    throw BozukAkis("V: eşsiz vekil");
                c = 0x10000 + ((bekleyen - 0xD800) << 10) + (c - 0xDC00);
                bekleyen = 0;
            } else if (bekleyen) {
                throw BozukAkis("V: eşsiz vekil");
            }
            // Only \U can exceed the Unicode range; such a value is refused rather than encoded.
            if (c > 0x10FFFF)
                throw BozukAkis("V: geçersiz kod");
            utf8Ekle(r, c);
        }
        if (bekleyen)
            throw BozukAkis("V: eşsiz vekil");
        return r;
    }

    std::string_view v_;
    std::size_t i_ = 0;
    std::vector<Dugum*> yigin_;
    // Memo numbers refer to nodes, not copies, so a g fetch shares the node.
    std::map<std::uint32_t, Dugum*> hafiza_;
    // Nodes are kept alive until the reader is destroyed, so the tree returned by oku is valid
    // only while its Okuyucu exists.
    std::vector<std::unique_ptr<Dugum>> dugumler_;
    // The mark and the None value are members and not entries in dugumler_; the code tells them
    // apart by address and by tur.
    Dugum isaret_{Dugum::Isaret, {}, {}, {}, Sinif::Yok, {}};
    Dugum bos_{Dugum::Bos, {}, {}, {}, Sinif::Yok, {}};
};

// Null when the object has no field of that name; callers decide whether the field is optional.
const Dugum* alan(const Dugum* n, std::string_view ad)
{
    for (const auto& [k, v] : n->alanlar)
        if (k == ad)
            return v;
    return nullptr;
}

std::string metinAlan(const Dugum* n, std::string_view ad)
{
    const Dugum* d = alan(n, ad);
    if (!d || d->tur != Dugum::Metin)
        throw BozukAkis("alan eksik: " + std::string(ad));
    return d->a;
}

// Walks a fixed number of levels (format, variable list, each variable, version), never recursing,
// so a node reached twice through g is simply read twice. Both templates and the checksum are
// required text; variables and version may be absent.
FisFormat fisFormatYap(const Dugum* n)
{
    if (n->tur != Dugum::Nesne || n->sinif != Sinif::FisFormat)
        throw BozukAkis("sonuç fiş formatı değil");
    FisFormat f(metinAlan(n, "girisTartiFisiFormati"), metinAlan(n, "cikisTartiFisiFormati"));
    if (const Dugum* l = alan(n, "degiskenler")) {
        if (l->tur != Dugum::Liste)
            throw BozukAkis("değişkenler liste değil");
        if (l->ogeler.size() > MAX_DEGISKEN)
            throw BozukAkis("çok fazla değişken");
        for (const Dugum* d : l->ogeler) {
            if (d->tur != Dugum::Nesne || d->sinif != Sinif::TextDegisken)
                throw BozukAkis("değişken TextDegisken değil");
            const Dugum* deger = alan(d, "deger");
            if (deger && deger->tur != Dugum::Metin)
                throw BozukAkis("değişken değeri metin değil");
            // A variable without a deger field gets an empty value; its ad is required.
            f.degiskenler.emplace_back(metinAlan(d, "ad"), deger ? deger->a : std::string());
        }
    }
    // A version stored as None, or not stored at all, leaves version unset, which is what
    // nesneAkisi writes for a format that has none.
    if (const Dugum* v = alan(n, "version"); v && v->tur != Dugum::Bos) {
        if (v->tur != Dugum::Nesne || v->sinif != Sinif::Version)
            throw BozukAkis("sürüm Version değil");
        f.version = Version(metinAlan(v, "string"));
    }
    // A stream without a checksum field fails here, so dosyadanGetir then tries the older text
    // form.
    f.checksum = metinAlan(n, "checksum");
    return f;
}

// ---------------------------------------------------------------------------
// Older text form

const char* const GIRIS_BASLA = "-----GIRIS TARTI FISI BASLA-----";
const char* const GIRIS_BITIR = "-----GIRIS TARTI FISI BITIR-----";
const char* const CIKIS_BASLA = "-----CIKIS TARTI FISI BASLA-----";
const char* const CIKIS_BITIR = "-----CIKIS TARTI FISI BITIR-----";
const char* const DEGISKEN_BASLA = "-----KULLANICI TANIMLI DEGISKENLER BASLA-----";
const char* const DEGISKEN_BITIR = "-----KULLANICI TANIMLI DEGISKENLER BITIR-----";
const char* const CHECKSUM_BASLA = "-----CHECKSUM BASLA-----";
const char* const CHECKSUM_BITIR = "-----CHECKSUM BITIR-----";

// Lines at LF, CR LF or CR, one at a time: no table of every line.
class Satirlar {
public:
    // Works on a view, so the text must outlive the object. For example, "a\r\nb\rc\n" yields "a",
    // "b", "c" and then nothing: a final line ending adds no empty line.
    explicit Satirlar(std::string_view s) : s_(s) {}
    std::optional<std::string_view> sonraki()
    {
        if (i_ >= s_.size())
            return std::nullopt;
        std::size_t k = s_.find_first_of("\r\n", i_);
        std::string_view satir;
        if (k == std::string_view::npos) {
            satir = s_.substr(i_);
            i_ = s_.size();
        } else {
            satir = s_.substr(i_, k - i_);
            i_ = k + 1;
            // A CR directly followed by LF counts as one line ending.
            if (s_[k] == '\r' && i_ < s_.size() && s_[i_] == '\n')
                ++i_;
        }
        return satir;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
};

[[noreturn]] void gecersizDosya() { throw FisFormatException(_("Ticket format file is not valid.")); }

// Any failure to open, a size over MAX_DOSYA, or a read error is reported as an invalid ticket
// format file, never as an I/O error.
std::string dosyaOku(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        gecersizDosya();
    std::string s;
    std::error_code ec;
    // When the size cannot be asked for, reading still goes on, and the check inside the loop
    // enforces the limit.
    auto boyut = fs::file_size(path, ec);
    if (!ec && boyut > MAX_DOSYA)
        gecersizDosya();
    if (!ec)
        s.reserve(static_cast<std::size_t>(boyut));
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        s.append(buf, static_cast<std::size_t>(in.gcount()));
        // Checked after each block as well, since the file can grow between the size query and the
        // read.
        if (s.size() > MAX_DOSYA)
            gecersizDosya();
    }
    if (in.bad())
        gecersizDosya();
    return s;
}

}  // namespace

// MD5 over the fixed prefix, both templates, each user variable as ad=deger in stored order, and
// the fixed suffix. The version is not included. The result is 32 lowercase hex digits.
std::string FisFormat::dosyaChecksumGetir(const FisFormat& f)
{
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    if (!ctx)
        throw std::bad_alloc();
    auto ekle = [&](std::string_view s) { EVP_DigestUpdate(ctx, s.data(), s.size()); };
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    // The templates follow each other with no separator, and variable order matters, so reordering
    // variables changes the checksum.
    ekle(CHECKSUM_ON_EK);
    ekle(f.girisTartiFisiFormati);
    ekle(f.cikisTartiFisiFormati);
    for (const auto& d : f.degiskenler) {
        ekle(d.ad);
        ekle("=");
        ekle(d.deger);
    }
    ekle(CHECKSUM_SON_EK);
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx, md, &len);
    EVP_MD_CTX_free(ctx);
    std::string hex;
    char buf[3];
    for (unsigned int k = 0; k < len; ++k) {
        std::snprintf(buf, sizeof buf, "%02x", md[k]);
        hex += buf;
    }
    return hex;
}

// Writes a FisFormat object whose state holds, in this order, the two templates, the variable
// list, version (None when unset) and checksum (only when set). dosyadanGetir needs that checksum
// to match.
std::string FisFormat::nesneAkisi() const
{
    Yazici y;
    y.nesneBasla("model.fisformat", "FisFormat");
    y.anahtar("girisTartiFisiFormati");
    y.metin(girisTartiFisiFormati);
    y.out += 's';
    y.anahtar("cikisTartiFisiFormati");
    y.metin(cikisTartiFisiFormati);
    y.out += 's';
    y.anahtar("degiskenler");
    // The variable list is an empty list filled by one append per TextDegisken object.
    y.out += "(l";
    y.p();
    for (const auto& d : degiskenler) {
        y.nesneBasla("model.fisformat", "TextDegisken");
        y.anahtar("ad");
        y.metin(d.ad);
        y.out += 's';
        y.anahtar("deger");
        y.metin(d.deger);
        y.out += 's';
        y.nesneBitir();
        y.out += 'a';
    }
    y.out += 's';
    y.anahtar("version");
    if (version) {
        y.nesneBasla("model.version", "Version");
        y.anahtar("string");
        y.metin(version->string());
        y.out += 's';
        y.nesneBitir();
    } else {
        y.out += 'N';
    }
    y.out += 's';
    if (checksum) {
        y.anahtar("checksum");
        // a checksum is hexadecimal; anything else goes as text so it reads back
        if (std::all_of(checksum->begin(), checksum->end(), [](char c) { return (c & 0x80) == 0; }))
            y.bytes(*checksum);
        else
            y.metin(*checksum);
        y.out += 's';
    }
    y.nesneBitir();
    // The final '.' makes the reader return the format object, which is the only item left on its
    // stack.
    y.out += '.';
    return std::move(y.out);
}

// Returns nothing for any malformed stream, with the reason only in the debug log. It does not
// compare the checksum; the caller must.
std::optional<FisFormat> FisFormat::nesneAkisindanGetir(std::string_view bytes)
{
    try {
        Okuyucu o(bytes);
        return fisFormatYap(o.oku());
    } catch (const BozukAkis& e) {
        logDebug(std::string("fis.dat nesne akışı okunamadı: ") + e.what());
        return std::nullopt;
    }
}

// The older form is marker lines with a blank line between sections, one name=value line per
// variable, and the checksum line. Any other layout, or a checksum that does not match, is
// rejected. Lines after the last marker are ignored.
FisFormat FisFormat::eskiMetindenGetir(std::string_view text)
{
    // Checked first, so every template and variable taken from the text is valid UTF-8.
    if (!util::isValidUtf8(text))
        gecersizDosya();
    Satirlar satirlar(text);
    auto sonraki = [&]() -> std::string_view {
        auto s = satirlar.sonraki();
        if (!s)
            gecersizDosya();
        return *s;
    };
    auto bekle = [&](std::string_view s) {
        if (sonraki() != s)
            gecersizDosya();
    };
    // The lines up to the end marker, joined with line feeds.
    auto blok = [&](std::string_view bitis) {
        std::string r;
        bool ilk = true;
        for (std::string_view s = sonraki(); s != bitis; s = sonraki()) {
            if (!ilk)
                r += '\n';
            ilk = false;
            r += s;
        }
        return r;
    };
    // Block lines are joined with LF, so a file with CR LF endings gives the same templates and
    // checksum as one with LF.
    FisFormat f{std::string(), std::string()};
    bekle(GIRIS_BASLA);
    f.girisTartiFisiFormati = blok(GIRIS_BITIR);
    bekle("");
    bekle(CIKIS_BASLA);
    f.cikisTartiFisiFormati = blok(CIKIS_BITIR);
    bekle("");
    bekle(DEGISKEN_BASLA);
    // Each line needs exactly one '='. The name may be empty and so may the value; for example,
    // "kod=" gives name kod and an empty value.
    for (std::string_view s = sonraki(); s != DEGISKEN_BITIR; s = sonraki()) {
        auto e = s.find('=');
        if (e == std::string_view::npos || s.find('=', e + 1) != std::string_view::npos ||
            f.degiskenler.size() >= MAX_DEGISKEN)
            gecersizDosya();
        f.degiskenler.emplace_back(std::string(s.substr(0, e)), std::string(s.substr(e + 1)));
    }
    bekle("");
    bekle(CHECKSUM_BASLA);
    std::string_view cs = sonraki();
    bekle(CHECKSUM_BITIR);
    // The stored checksum is compared with the one computed over the text just read, so editing
    // any template or variable line makes the file invalid.
    if (cs != dosyaChecksumGetir(f))
        gecersizDosya();
    return f;
}

FisFormat FisFormat::dosyadanGetirEski(const fs::path& path)
{
    return eskiMetindenGetir(dosyaOku(path));
}

// The file is read once; when it is not a valid object stream, the same bytes are read again as
// the older text form.
FisFormat FisFormat::dosyadanGetir(const fs::path& path)
{
    std::string veri = dosyaOku(path);
    std::optional<FisFormat> f = nesneAkisindanGetir(veri);
    if (!f) {
        logDebug("fis.dat eski metin biçiminde okunuyor");
        return eskiMetindenGetir(veri);
    }
    // An object stream is accepted only when its checksum field equals the recomputed checksum.
    if (!f->checksum || *f->checksum != dosyaChecksumGetir(*f)) {
        logDebug("fis.dat checksum tutmuyor");
        gecersizDosya();
    }
    return std::move(*f);
}

void FisFormat::dosyayaKaydet(const fs::path& path, const std::optional<fs::path>& izinKaynagi)
{
    // version and checksum are stamped on this object before writing and stay set even if the
    // write fails. Since the checksum does not cover the version, the order of these two steps
    // does not matter.
    version = ZozereApp::VERSION;
    checksum = dosyaChecksumGetir(*this);
    try {
        fs::path klasor = path.parent_path();
        // A bare file name has no parent, so no directories are created for it.
        if (!klasor.empty())
            fs::create_directories(klasor);
        util::dosyaYaz(path, nesneAkisi(), izinKaynagi);
    } catch (const std::exception& e) {
        util::logException(e, "Fiş formatı kaydedilemedi");
        throw FisFormatException(format(_("Could not save ticket format.\nError: %r."), std::string(e.what())));
    }
}

}  // namespace zozere
