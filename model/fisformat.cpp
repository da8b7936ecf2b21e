/*
 * Fills ticket templates with one ticket's values through a small printf-like language of %(name)s
 * conversions. FisFormat holds the entrance and exit templates and the stored variables. fisGetir
 * gathers those, the fixed special variables and the caller's extras into a sorted sablon::Sozluk.
 * It renders the header lines first, then sets the ticket's values under each English name and its
 * Turkish twin, and substitutes the template twice. The current FisFormat is one shared instance,
 * loaded from its file on first use, replaced with setInstance and guarded by instanceMutex_.
 */
#include "fisformat.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "cifttarti.h"
#include "fisbaslik.h"
#include "log.h"
#include "translation.h"
#include "util.h"
#include "zozereapp.h"
#include "zozereexception.h"

namespace fs = std::filesystem;

namespace zozere {

// Holds the cached current format; every read or replacement of instance_ holds instanceMutex_.
std::mutex FisFormat::instanceMutex_;
std::shared_ptr<FisFormat> FisFormat::instance_;

namespace {

// The English templates are message ids; the catalogue holds the Turkish ones.
const char* const GIRIS_SABLONU = N_(
    "%(HEADER)s\n"
    "%(WIDE_ON)s------------------------------%(WIDE_OFF)s\n"
    "ENTRANCE DATE   : %(DATE_1)s %(TIME_1)s      MEMORY NR : %(MEMORY_NR)s\n"
    "                                        TICKET NR : %(TICKET_NR)s\n"
    "\n"
    "LICENSE PLATE   : %(WIDE_ON)s%(LICENSE_PLATE)s%(WIDE_OFF)s\n"
    "\n"
    "%(CODE_FIELD_1_NAME_BIG)-15s : %(CODE_FIELD_1_VALUE)s\n"
    "%(CODE_FIELD_2_NAME_BIG)-15s : %(CODE_FIELD_2_VALUE)s\n"
    "%(CODE_FIELD_3_NAME_BIG)-15s : %(CODE_FIELD_3_VALUE)s\n"
    "%(CODE_FIELD_4_NAME_BIG)-15s : %(CODE_FIELD_4_VALUE)s\n"
    "%(CODE_FIELD_5_NAME_BIG)-15s : %(CODE_FIELD_5_VALUE)s\n"
    "OPERATOR        : %(OPERATOR_1)s\n"
    "\n"
    "1. WEIGHING     : %(WIDE_ON)s%(WEIGHT_1)10s%(WIDE_OFF)s     "
    "%(CONDENSED_ON)s%(RECORD_NR_1)s%(MANUAL_1)s%(CONDENSED_OFF)s\n"
    "    %(TICKET_COPY)s%(FF)s");

// The exit template prints gross, tare and net where the entrance template prints one weighing. In
// both, code field names are left-aligned to 15 characters and weights right-aligned to 10,
// counted in characters by yerlestir.
const char* const CIKIS_SABLONU = N_(
    "%(HEADER)s\n"
    "%(WIDE_ON)s------------------------------%(WIDE_OFF)s\n"
    "ENTRANCE DATE   : %(DATE_1)s %(TIME_1)s      MEMORY NR : %(MEMORY_NR)s\n"
    "EXIT DATE       : %(DATE_2)s %(TIME_2)s      TICKET NR : %(TICKET_NR)s\n"
    "\n"
    "LICENSE PLATE   : %(WIDE_ON)s%(LICENSE_PLATE)s%(WIDE_OFF)s\n"
    "\n"
    "%(CODE_FIELD_1_NAME_BIG)-15s : %(CODE_FIELD_1_VALUE)s\n"
    "%(CODE_FIELD_2_NAME_BIG)-15s : %(CODE_FIELD_2_VALUE)s\n"
    "%(CODE_FIELD_3_NAME_BIG)-15s : %(CODE_FIELD_3_VALUE)s\n"
    "%(CODE_FIELD_4_NAME_BIG)-15s : %(CODE_FIELD_4_VALUE)s\n"
    "%(CODE_FIELD_5_NAME_BIG)-15s : %(CODE_FIELD_5_VALUE)s\n"
    "OPERATOR        : %(OPERATOR_2)s\n"
    "\n"
    "GROSS           : %(WIDE_ON)s%(GROSS_WEIGHT)10s%(WIDE_OFF)s     "
    "%(CONDENSED_ON)s%(GROSS_RECORD_NR)s%(GROSS_MANUAL)s%(CONDENSED_OFF)s\n"
    "TARE            : %(WIDE_ON)s%(TARE_WEIGHT)10s%(WIDE_OFF)s     "
    "%(CONDENSED_ON)s%(TARE_RECORD_NR)s%(TARE_MANUAL)s%(CONDENSED_OFF)s\n"
    "--------------------------------------\n"
    "NET             : %(WIDE_ON)s%(NET_WEIGHT)10s%(WIDE_OFF)s\n"
    "    %(TICKET_COPY)s%(FF)s");

// English names, each followed by its Turkish twin.
constexpr std::pair<const char*, const char*> CIFT_ADLAR[] = {
    {"WIDE_ON", "GENİŞ_AÇ"},
    {"WIDE_OFF", "GENİŞ_KAPA"},
    {"CONDENSED_ON", "DAR_AÇ"},
    {"CONDENSED_OFF", "DAR_KAPA"},
    {"HEADER", "BAŞLIK"},
    {"TICKET_COPY", "TEKRAR_FİŞTİR"},
    {"TICKET_DATETIME", "FİŞ_TARİHSAAT"},
    {"MEMORY_NR", "HAFIZA_NO"},
    {"TICKET_NR", "FİŞ_NO"},
    {"LICENSE_PLATE", "PLAKA"},
    {"NET_WEIGHT", "NET_AĞIRLIK"},
    {"TARE_WEIGHT", "DARA_AĞIRLIK"},
    {"GROSS_WEIGHT", "BRÜT_AĞIRLIK"},
    {"TARE_DATE", "DARA_TARİH"},
    {"GROSS_DATE", "BRÜT_TARİH"},
    {"TARE_TIME", "DARA_SAAT"},
    {"GROSS_TIME", "BRÜT_SAAT"},
    {"TARE_RECORD_NR", "DARA_KAYIT_NO"},
    {"GROSS_RECORD_NR", "BRÜT_KAYIT_NO"},
    {"TARE_OPERATOR", "DARA_OPERATÖR"},
    {"GROSS_OPERATOR", "BRÜT_OPERATÖR"},
    {"TARE_MANUAL", "DARA_ELLE_GİRİLDİ"},
    {"GROSS_MANUAL", "BRÜT_ELLE_GİRİLDİ"},
    {"WEIGHT_1", "AĞIRLIK_1"},
    {"DATE_1", "TARİH_1"},
    {"TIME_1", "SAAT_1"},
    {"RECORD_NR_1", "KAYIT_NO_1"},
    {"OPERATOR_1", "OPERATÖR_1"},
    {"MANUAL_1", "ELLE_GİRİLDİ_1"},
    {"WEIGHT_2", "AĞIRLIK_2"},
    {"DATE_2", "TARİH_2"},
    {"TIME_2", "SAAT_2"},
    {"RECORD_NR_2", "KAYIT_NO_2"},
    {"OPERATOR_2", "OPERATÖR_2"},
    {"MANUAL_2", "ELLE_GİRİLDİ_2"},
};

// Builds the variables every format starts with, all empty except FF, which yields a form feed.
// Each of the 35 paired names appears twice, and each code-field pattern once per field from 1 to
// KodAlan::MAX_SAY. The 256 byte names 0x00 to 0xFF each have their own conversion text as value,
// e.g. 0x0A holds "%(0x0A)s".
std::vector<TextDegisken> ozelDegiskenlerYap()
{
    std::vector<TextDegisken> v;
    // This is only a capacity hint; a different count just reallocates.
    v.reserve(357);
    v.emplace_back("FF", "\f");
    for (const auto& [en, tr] : CIFT_ADLAR) {
        v.emplace_back(en, "");
        v.emplace_back(tr, "");
    }
    const char* const kodAdlari[] = {"CODE_FIELD_%d_NAME",     "KOD_ALAN_%d_AD",
                                     "CODE_FIELD_%d_VALUE",    "KOD_ALAN_%d_DEĞER",
                                     "CODE_FIELD_%d_NAME_BIG", "KOD_ALAN_%d_AD_BÜYÜK"};
    for (const char* desen : kodAdlari)
        for (int n = 1; n <= KodAlan::MAX_SAY; ++n)
            v.emplace_back(format(desen, n), "");
    for (int b = 0; b < 256; ++b) {
        char ad[8];
        std::snprintf(ad, sizeof ad, "0x%02X", b);
        v.emplace_back(ad, std::string("%(") + ad + ")s");
    }
    return v;
}

// Fills the field number into a pattern, e.g. CODE_FIELD_%d_NAME with n = 2 gives
// CODE_FIELD_2_NAME.
std::string kodAd(const char* desen, int n) { return format(desen, n); }

// Sets an English name and its Turkish twin.
void ikiz(sablon::Sozluk& s, const char* en, std::string deger, bool veri = true)
{
    for (const auto& [e, t] : CIFT_ADLAR)
        if (std::string_view(e) == en) {
            s.set(t, deger, veri);
            break;
        }
    s.set(en, std::move(deger), veri);
}

// Returns the part before the first space, e.g. "1500" from "1500 kg"; a text without a space is
// returned whole.
std::string sayiKismi(const std::string& agirlik)
{
    auto p = agirlik.find(' ');
    return p == std::string::npos ? agirlik : agirlik.substr(0, p);
}

std::string kayitNoStr(const TekTarti& t)
{
    return t.kayitNo() ? std::to_string(*t.kayitNo()) : std::string();
}

std::string operatorStr(const TekTarti& t) { return t.kOperator() ? t.kOperator()->str() : std::string(); }

std::string agirlikStr(const TekTarti& t) { return t.agirlik() ? t.agirlik()->str() : std::string(); }

std::string tarihStr(const TekTarti& t) { return t.tarihSaat() ? util::tarihStr(*t.tarihSaat()) : std::string(); }

std::string saatStr(const TekTarti& t) { return t.tarihSaat() ? util::saatStr(*t.tarihSaat()) : std::string(); }

// Gives the translated word MANUAL for a weighing entered by hand, otherwise an empty text.
std::string elleStr(const TekTarti& t) { return t.elleGirilmis() ? _("MANUAL") : std::string(); }

}  // namespace

// ---------------------------------------------------------------------------
// Template language

namespace sablon {

// items_ stays sorted by name: lower_bound finds the place, an existing name has its text and flag
// replaced, and a new one is inserted there. So when a name is set several times, the last set
// wins.
void Sozluk::set(std::string ad, std::string metin, bool veri)
{
    auto it = std::lower_bound(items_.begin(), items_.end(), ad,
                               [](const auto& item, const std::string& k) { return item.first < k; });
    if (it != items_.end() && it->first == ad)
        it->second = Deger{std::move(metin), veri};
    else
        items_.emplace(it, std::move(ad), Deger{std::move(metin), veri});
}

// Binary search over the sorted items; returns nullptr for an unknown name.
const Deger* Sozluk::find(std::string_view ad) const
{
    auto it = std::lower_bound(items_.begin(), items_.end(), ad,
                               [](const auto& item, std::string_view k) { return item.first < k; });
    if (it != items_.end() && it->first == ad)
        return &it->second;
    return nullptr;
}

namespace {

constexpr std::size_t MAX_GENISLIK = 9999;

// Reads the decimal digits at i and leaves i after them; no digit gives 0. A value above 9999
// throws as soon as it is reached, so an overlong width never overflows.
std::size_t sayiOku(std::string_view s, std::size_t& i)
{
    std::size_t n = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        n = n * 10 + static_cast<std::size_t>(s[i] - '0');
        if (n > MAX_GENISLIK)
            throw std::runtime_error("genişlik çok büyük");
        ++i;
    }
    return n;
}

// The first n characters of a UTF-8 text.
std::string_view ilkKarakterler(std::string_view s, std::size_t n)
{
    // Counts characters by their first byte, meaning any byte not of the form 10xxxxxx, and stops
    // before the (n+1)th. For "ÇAY" with n = 2, Ç takes two bytes and A one, so the cut falls
    // before Y and keeps three bytes.
    std::size_t i = 0, say = 0;
    while (i < s.size()) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (say == n)
                break;
            ++say;
        }
        ++i;
    }
    return s.substr(0, i);
}

// Copies data text with each percent sign replaced by %(0x25)s, so a later pass cannot take a sign
// from the data as the start of a conversion.
void yuzdeKoru(std::string& out, std::string_view v)
{
    for (char c : v) {
        if (c == '%')
            out += "%(0x25)s";
        else
            out.push_back(c);
    }
}

}  // namespace

namespace {

// The parenthesis that closes a variable name starting at s[bas]; s.size()
// when none does.
std::size_t adSonu(std::string_view s, std::size_t bas)
{
    // Counts nested parentheses, so in "%(A(B))s" the name is A(B). An unclosed name returns
    // s.size(), which callers treat as failure.
    int derinlik = 1;
    for (std::size_t i = bas; i < s.size(); ++i) {
        if (s[i] == '(')
            ++derinlik;
        else if (s[i] == ')' && --derinlik == 0)
            return i;
    }
    return s.size();
}

// The end of the conversion that begins at s[p] ('%') when it is well formed
// and names a variable of `sozluk`; npos otherwise.
std::size_t bilinenDonusumSonu(std::string_view s, std::size_t p, const Sozluk& sozluk)
{
    // Uses the same grammar as yerlestir: '(' name ')', flags from "-+ #0", width, optional
    // precision, any of h, l, L, then 's'.
    std::size_t i = p + 1;
    if (i >= s.size() || s[i] != '(')
        return std::string_view::npos;
    std::size_t bas = ++i;
    i = adSonu(s, bas);
    if (i >= s.size() || !sozluk.find(s.substr(bas, i - bas)))
        return std::string_view::npos;
    ++i;
    while (i < s.size() && std::string_view("-+ #0").find(s[i]) != std::string_view::npos)
        ++i;
    // Allows at most four digits. A fifth means a width or precision above 9999, which yerlestir
    // would reject, so such a conversion is treated as plain text instead.
    auto rakamlar = [&] {
        std::size_t n = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n++ < 4)
            ++i;
        return i < s.size() && s[i] >= '0' && s[i] <= '9';  // wider than the widest width
    };
    if (rakamlar())
        return std::string_view::npos;
    if (i < s.size() && s[i] == '.') {
        ++i;
        if (rakamlar())
            return std::string_view::npos;
    }
    while (i < s.size() && (s[i] == 'h' || s[i] == 'l' || s[i] == 'L'))
        ++i;
    if (i >= s.size() || s[i] != 's')
        return std::string_view::npos;
    return i + 1;
}

}  // namespace

// Prepares the user's own header text: a well-formed conversion of a known variable is kept, and
// every other percent sign becomes %(0x25)s. "50% %(PLAKA)s" keeps %(PLAKA)s and escapes the first
// sign; "%%" escapes both signs separately, since neither starts a named conversion.
std::string yaziKoru(std::string_view s, const Sozluk& sozluk)
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t p = s.find('%', i);
        if (p == std::string_view::npos) {
            out.append(s.substr(i));
            break;
        }
        out.append(s.substr(i, p - i));
        std::size_t son = bilinenDonusumSonu(s, p, sozluk);
        if (son == std::string_view::npos) {
            out += "%(0x25)s";
            i = p + 1;
        } else {
            out.append(s.substr(p, son - p));
            i = son;
        }
    }
    return out;
}

// Replaces each %(name)s conversion with its variable's text and turns %% into one percent sign. A
// lone % at the end, a conversion without a name, an unclosed name, one not ending in s, or an
// unknown variable throws.
std::string yerlestir(std::string_view s, const Sozluk& sozluk)
{
    std::string out;
    out.reserve(s.size() + s.size() / 2);
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t p = s.find('%', i);
        if (p == std::string_view::npos) {
            out.append(s.substr(i));
            break;
        }
        out.append(s.substr(i, p - i));
        i = p + 1;
        if (i >= s.size())
            throw std::runtime_error("yarım dönüşüm");
        if (s[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        if (s[i] != '(')
            throw std::runtime_error("adsız dönüşüm");
        // the name runs to the matching parenthesis
        std::size_t bas = ++i;
        i = adSonu(s, bas);
        if (i >= s.size())
            throw std::runtime_error("kapanmayan değişken adı");
        std::string_view ad = s.substr(bas, i - bas);
        ++i;
        // Of the flags only '-' matters, aligning left; +, space, # and 0 are accepted and
        // ignored.
        bool sola = false;
        while (i < s.size() && std::string_view("-+ #0").find(s[i]) != std::string_view::npos) {
            if (s[i] == '-')
                sola = true;
            ++i;
        }
        std::size_t genislik = sayiOku(s, i);
        std::optional<std::size_t> hassasiyet;
        if (i < s.size() && s[i] == '.') {
            ++i;
            hassasiyet = sayiOku(s, i);
        }
        while (i < s.size() && (s[i] == 'h' || s[i] == 'l' || s[i] == 'L'))
            ++i;
        if (i >= s.size() || s[i] != 's')
            throw std::runtime_error("metne uymayan dönüşüm");
        ++i;
        const Deger* d = sozluk.find(ad);
        if (!d)
            throw std::runtime_error("bilinmeyen değişken: " + std::string(ad));
        std::string_view v = d->metin;
        // A precision cuts the value to that many characters, not bytes.
        if (hassasiyet)
            v = ilkKarakterler(v, *hassasiyet);
        std::size_t uzunluk = util::utf8Length(v);
        // Padding counts the value's characters before any percent sign is escaped. "1500 kg" in
        // %(WEIGHT_1)10s gets three spaces in front; with '-' the spaces would follow it.
        std::size_t dolgu = genislik > uzunluk ? genislik - uzunluk : 0;
        if (!sola)
            out.append(dolgu, ' ');
        // Data values have their percent signs escaped, while values stored without the flag are
        // copied as they are, so conversions inside them are filled in by a later pass.
        if (d->veri)
            yuzdeKoru(out, v);
        else
            out.append(v);
        if (sola)
            out.append(dolgu, ' ');
    }
    return out;
}

}  // namespace sablon

// ---------------------------------------------------------------------------
// FisFormat

fs::path FisFormat::PATH() { return ZozereApp::DIR() / "data" / (std::string(FILE_BASE) + FILE_EXT); }

// The template in the current language, after a leading %(START)s. START is not among the special
// variables, so the stored or extra variables must supply it or substitution throws.
std::string FisFormat::DEFAULT_GIRIS_TARTI_FISI_FORMATI() { return "%(START)s" + _(GIRIS_SABLONU); }

std::string FisFormat::DEFAULT_CIKIS_TARTI_FISI_FORMATI() { return "%(START)s" + _(CIKIS_SABLONU); }

const std::vector<TextDegisken>& FisFormat::OZEL_DEGISKENLER()
{
    // Built once on the first call; initialisation of a function-local static is thread-safe since
    // C++11.
    static const std::vector<TextDegisken> v = ozelDegiskenlerYap();
    return v;
}

bool FisFormat::ozelDegiskenMi(std::string_view ad)
{
    const auto& v = OZEL_DEGISKENLER();
    // Linear search over the few hundred special names.
    return std::any_of(v.begin(), v.end(), [&](const TextDegisken& d) { return d.ad == ad; });
}

FisFormat::FisFormat()
    : girisTartiFisiFormati(DEFAULT_GIRIS_TARTI_FISI_FORMATI()),
      cikisTartiFisiFormati(DEFAULT_CIKIS_TARTI_FISI_FORMATI())
{
}

FisFormat::FisFormat(std::string giris, std::string cikis, std::vector<TextDegisken> degiskenler,
                     std::optional<Version> version, std::optional<std::string> checksum)
    : girisTartiFisiFormati(std::move(giris)),
      cikisTartiFisiFormati(std::move(cikis)),
      degiskenler(std::move(degiskenler)),
      version(std::move(version)),
      checksum(std::move(checksum))
{
}

std::shared_ptr<FisFormat> FisFormat::getInstance()
{
    std::lock_guard lock(instanceMutex_);
    // The first use reads the format file at PATH(). A failure there reaches the caller and leaves
    // no instance cached, so the next call tries again.
    if (!instance_)
        instance_ = std::make_shared<FisFormat>(dosyadanGetir(PATH()));
    return instance_;
}

void FisFormat::setInstance(std::shared_ptr<FisFormat> f)
{
    std::lock_guard lock(instanceMutex_);
    instance_ = std::move(f);
}

FisFormat FisFormat::kopyala() const
{
    // Each variable is copied through its own kopyala. version and checksum are left unset in the
    // copy, so eski() reports it as older.
    std::vector<TextDegisken> v;
    v.reserve(degiskenler.size());
    for (const auto& d : degiskenler)
        v.push_back(d.kopyala());
    return FisFormat(girisTartiFisiFormati, cikisTartiFisiFormati, std::move(v));
}

bool FisFormat::eski() const
{
    // A format without a version counts as older.
    if (!version)
        return true;
    try {
        return *version < ZozereApp::VERSION;
    } catch (const std::invalid_argument&) {
        return true;  // an unreadable version counts as older
    }
}

bool operator==(const FisFormat& a, const FisFormat& b)
{
    // Compares the two templates and the variables' names and values pairwise in order. version
    // and checksum take no part, and the same variables in another order make the formats differ.
    if (a.girisTartiFisiFormati != b.girisTartiFisiFormati || a.cikisTartiFisiFormati != b.cikisTartiFisiFormati ||
        a.degiskenler.size() != b.degiskenler.size())
        return false;
    for (std::size_t i = 0; i < a.degiskenler.size(); ++i)
        if (a.degiskenler[i].ad != b.degiskenler[i].ad || a.degiskenler[i].deger != b.degiskenler[i].deger)
            return false;
    return true;
}

std::string FisFormat::girisTartiFisiGetir(const CiftTarti& c, bool tekrar,
                                           const std::vector<TextDegisken>& ekstra,
                                           const DegerKacis& kacis) const
{
    return fisGetir(girisTartiFisiFormati, c, tekrar, ekstra, kacis);
}

std::string FisFormat::cikisTartiFisiGetir(const CiftTarti& c, bool tekrar,
                                           const std::vector<TextDegisken>& ekstra,
                                           const DegerKacis& kacis) const
{
    return fisGetir(cikisTartiFisiFormati, c, tekrar, ekstra, kacis);
}

std::string FisFormat::fisGetir(const std::string& sablonMetni, const CiftTarti& c, bool tekrar,
                                const std::vector<TextDegisken>& ekstra, const DegerKacis& kacis) const
{
    try {
        // kacis, when given, is applied to every text taken from the ticket or the header lines.
        // Dates, times, record numbers, memory numbers and ticket numbers are set without it.
        auto k = [&](std::string v) { return kacis ? kacis(v) : v; };
        sablon::Sozluk s;
        // The order matters because a later set overwrites: a special variable overrides a stored
        // one of the same name, and the caller's extras override both and are marked as data.
        for (const auto& d : degiskenler)
            s.set(d.ad, d.deger);
        for (const auto& d : OZEL_DEGISKENLER())
            s.set(d.ad, d.deger);
        for (const auto& d : ekstra)
            s.set(d.ad, d.deger, true);

        std::vector<std::string> satirlar;
        auto fisBaslik = FisBaslik::getInstance();
        for (const Satir& satir : fisBaslik->satirlar()) {
            // the user's own text: a percent sign prints as typed, a variable it names is filled in
            std::string metin = sablon::yaziKoru(k(satir.text()), s);
            // A line is wrapped only when exactly one of the two flags is set; both or neither
            // leave it plain.
            if (satir.genis() && !satir.dar())
                metin = "%(WIDE_ON)s" + metin + "%(WIDE_OFF)s";
            else if (satir.dar() && !satir.genis())
                metin = "%(CONDENSED_ON)s" + metin + "%(CONDENSED_OFF)s";
            satirlar.push_back(std::move(metin));
        }
        if (!satirlar.empty()) {
            std::string baslik;
            for (std::size_t i = 0; i < satirlar.size(); ++i) {
                if (i)
                    baslik.push_back('\n');
                baslik += satirlar[i];
            }
            // substituted once, before the ticket values are in
            std::string b = sablon::yerlestir(baslik, s);
            // The header therefore shows ticket variables as the special list or the extras left
            // them, not the ticket's values. Without header lines, HEADER keeps its empty special
            // value.
            s.set("HEADER", b);
            s.set("BAŞLIK", b);
        }

        if (c.id())
            ikiz(s, "MEMORY_NR", std::to_string(*c.id()));
        if (c.fisNo())
            ikiz(s, "TICKET_NR", std::to_string(*c.fisNo()));
        if (c.plaka())
            ikiz(s, "LICENSE_PLATE", k(c.plaka()->str()));

        // Gross, tare and net are set only for a ticket with a second weighing and a net weight.
        // Otherwise those names keep their empty special values, as on an entrance ticket.
        if (auto net = c.net(); net && c.tekTarti2()) {
            const TekTarti& brut = c.brutTekTarti();
            const TekTarti& dara = c.daraTekTarti();
            ikiz(s, "NET_WEIGHT", k(net->str()));
            ikiz(s, "TARE_WEIGHT", k(c.dara().str()));
            ikiz(s, "GROSS_WEIGHT", k(c.brut().str()));
            // NET, DARA and BRUT hold only the number before the first space of each weight.
            s.set("NET", k(sayiKismi(net->str())), true);
            s.set("DARA", k(sayiKismi(c.dara().str())), true);
            s.set("BRUT", k(sayiKismi(c.brut().str())), true);
            ikiz(s, "GROSS_DATE", tarihStr(brut));
            ikiz(s, "TARE_DATE", tarihStr(dara));
            ikiz(s, "GROSS_TIME", saatStr(brut));
            ikiz(s, "TARE_TIME", saatStr(dara));
            ikiz(s, "GROSS_RECORD_NR", kayitNoStr(brut));
            ikiz(s, "TARE_RECORD_NR", kayitNoStr(dara));
            ikiz(s, "GROSS_OPERATOR", k(operatorStr(brut)));
            ikiz(s, "TARE_OPERATOR", k(operatorStr(dara)));
            ikiz(s, "GROSS_MANUAL", k(elleStr(brut)));
            ikiz(s, "TARE_MANUAL", k(elleStr(dara)));
        }

        if (c.kodlar()) {
            // Code fields are numbered from 1 by their position in the list, and fields beyond the
            // list keep their empty special values. The _BIG names hold the field name upper-cased
            // by Translation.
            int n = 0;
            for (const Kod& kod : *c.kodlar()) {
                ++n;
                std::string ad = kod.kodAlan() ? kod.kodAlan()->str() : std::string();
                std::string buyuk = Translation::getInstance().upper(ad);
                s.set(kodAd("CODE_FIELD_%d_NAME", n), k(ad), true);
                s.set(kodAd("KOD_ALAN_%d_AD", n), k(ad), true);
                s.set(kodAd("CODE_FIELD_%d_NAME_BIG", n), k(buyuk), true);
                s.set(kodAd("KOD_ALAN_%d_AD_BÜYÜK", n), k(buyuk), true);
                s.set(kodAd("CODE_FIELD_%d_VALUE", n), k(kod.str()), true);
                s.set(kodAd("KOD_ALAN_%d_DEĞER", n), k(kod.str()), true);
            }
        }

        // The first and second weighings fill the _1 and _2 names, and a missing weighing leaves
        // its names empty. A1 and A2 hold the bare weight numbers.
        const std::optional<TekTarti>* tekler[] = {&c.tekTarti1(), &c.tekTarti2()};
        for (int i = 0; i < 2; ++i) {
            if (!*tekler[i])
                continue;
            const TekTarti& t = **tekler[i];
            std::string n = std::to_string(i + 1);
            auto ad = [&](const char* kok) { return std::string(kok) + n; };
            ikiz(s, ad("WEIGHT_").c_str(), k(agirlikStr(t)));
            ikiz(s, ad("DATE_").c_str(), tarihStr(t));
            ikiz(s, ad("TIME_").c_str(), saatStr(t));
            ikiz(s, ad("RECORD_NR_").c_str(), kayitNoStr(t));
            ikiz(s, ad("OPERATOR_").c_str(), k(operatorStr(t)));
            ikiz(s, ad("MANUAL_").c_str(), k(elleStr(t)));
            s.set("A" + n, k(sayiKismi(agirlikStr(t))), true);
        }

        // A reprint gets the translated TICKET COPY mark inside "<< " and " >>"; a first print
        // sets it empty.
        if (tekrar)
            ikiz(s, "TICKET_COPY", k(format("<< %s >>", _("TICKET COPY"))));
        else
            ikiz(s, "TICKET_COPY", "");
        ikiz(s, "TICKET_DATETIME", util::tarihSaatStr(DateTime::now()));

        // The second pass fills in conversions that the first pass copied out of variables stored
        // without the data flag, e.g. a variable whose value names PLAKA. Data values had their
        // percent signs escaped, so their text is not read as conversions.
        std::string bir = sablon::yerlestir(sablonMetni, s);
        return sablon::yerlestir(bir, s);
    } catch (const std::exception& e) {
        // Every standard exception raised here, such as an unknown variable or an overlong width,
        // is logged and replaced by FisFormatException, so callers see one exception type.
        util::logException(e, "Fiş hazırlanamadı");
        throw FisFormatException();
    }
}

}  // namespace zozere
