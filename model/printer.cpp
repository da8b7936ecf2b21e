/*
 * Builds ESC/P ticket text and runs it as a print job advanced one step at a time. EscpIs pulls
 * text pieces from a source function, passes each to the printer's _yaz, and returns after each
 * step while the resulting write reports more to do. The printer's _basla, _bitir and _sonlandir
 * hooks bracket the job. kodla converts text for the printer: runs of non-ASCII bytes go through
 * the language's code page, then %(0xHH)s escapes become raw bytes. The Printer base makes no jobs
 * and has empty formats; EpsonBasePrinter fills the installed ticket format, adding a START
 * variable with the paper-size setting and mode resets.
 */
#include "printer.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <cstdio>

#include "cifttarti.h"
#include "log.h"
#include "printer_is.h"
#include "translation.h"
#include "util.h"
#include "zozereexception.h"

namespace zozere {

// ---------------------------------------------------------------------------
// The job

bool EscpIs::step()
{
    // The lock is held for the whole step, including the printer hooks.
    std::lock_guard lock(mutex_);
    if (durum_ == Durum::Bitti)
        return false;
    if (iptal_) {
        close();
        return false;
    }
    try {
        // _basla runs only on the first step of a job.
        if (durum_ == Durum::Baslamadi) {
            durum_ = Durum::Calisiyor;
            printer_._basla();
        }
        // Each step returns true as soon as a write is still going. A finished write is dropped,
        // and the next piece is fetched within the same step.
        for (;;) {
            if (!yazim_) {
                std::optional<std::string> parca = kaynak_();
                if (!parca) {
                    // When the source runs dry, _bitir runs before _sonlandir, and the job is
                    // marked finished.
                    printer_._bitir();
                    sonlandir();
                    return false;
                }
                yazim_ = printer_._yaz(std::move(*parca));
            }
            if (yazim_->devam())
                return true;
            yazim_.reset();
        }
    } catch (const ZozereException& e) {
        util::logException(e, "Yazdırma hatası");
        sonlandir();
        throw;
    } catch (const std::exception& e) {
        util::logException(e, "Yazdırma hatası");
        sonlandir();
        throw PrinterException();
    }
}

void EscpIs::close() noexcept
{
    std::lock_guard lock(mutex_);
    // Only a running job calls _sonlandir; a job that never started is just marked finished.
    if (durum_ == Durum::Calisiyor)
        sonlandir();
    durum_ = Durum::Bitti;
}

void EscpIs::sonlandir() noexcept
{
    durum_ = Durum::Bitti;
    yazim_.reset();
    printer_._sonlandir();
}

// ---------------------------------------------------------------------------
// Printer

void Printer::isReady() { throw PrinterException(); }

std::unique_ptr<PrintJob> Printer::fis(const CiftTarti& c, bool tekrar)
{
    // A finished weighing pair gets the exit ticket, an unfinished one the entry ticket.
    return c.bitmis() ? cikisTartiFisi(c, tekrar) : girisTartiFisi(c, tekrar);
}

// A null job means this printer type produces no such job.
std::unique_ptr<PrintJob> Printer::girisTartiFisi(const CiftTarti&, bool) { return nullptr; }
std::unique_ptr<PrintJob> Printer::cikisTartiFisi(const CiftTarti&, bool) { return nullptr; }
std::unique_ptr<PrintJob> Printer::ozetRapor(const Rapor&) { return nullptr; }
std::unique_ptr<PrintJob> Printer::detayliRapor(const Rapor&, const std::vector<KodAlan>&,
                                                const std::optional<RaporSonuc>&)
{
    return nullptr;
}
std::string Printer::getDefaultGirisTartiFisFormati(std::string_view) const { return {}; }
std::string Printer::getDefaultCikisTartiFisFormati(std::string_view) const { return {}; }

// ---------------------------------------------------------------------------
// ESCPPrinter

const std::string ESCPPrinter::DRAFT("\x1bx\x00", 3);
const std::string ESCPPrinter::NLQ("\x1bx\x01", 3);
const std::string ESCPPrinter::CPI10("\x1bP", 2);
const std::string ESCPPrinter::CPI12("\x1bM", 2);
const std::string ESCPPrinter::DOUBLE_ON("\x1bW\x01", 3);
const std::string ESCPPrinter::DOUBLE_OFF("\x1bW\x00", 3);
const std::string ESCPPrinter::CONDENSED_ON("\x1b\x0f", 2);
const std::string ESCPPrinter::CONDENSED_OFF("\x12", 1);
const std::string ESCPPrinter::FF("\x0c", 1);
const std::string ESCPPrinter::CR("\r", 1);
const std::string ESCPPrinter::LF("\n", 1);
const std::string ESCPPrinter::CRLF("\r\n", 2);

// The encoding is taken once, from the language in use at construction.
ESCPPrinter::ESCPPrinter() : encoding_(Translation::getInstance().language()->encoding()) {}

std::vector<TextDegisken> ESCPPrinter::_ekstraDegiskenleriGetir() const
{
    // Each command is reachable under two variable names.
    return {
        TextDegisken("WIDE_ON", DOUBLE_ON),           TextDegisken("GENİŞ_AÇ", DOUBLE_ON),
        TextDegisken("WIDE_OFF", DOUBLE_OFF),         TextDegisken("GENİŞ_KAPA", DOUBLE_OFF),
        TextDegisken("CONDENSED_ON", CONDENSED_ON),   TextDegisken("DAR_AÇ", CONDENSED_ON),
        TextDegisken("CONDENSED_OFF", CONDENSED_OFF), TextDegisken("DAR_KAPA", CONDENSED_OFF),
    };
}

namespace {

// Owns the ICU converter and closes it exactly once; copying is deleted so two owners can never
// close it.
struct Donusturucu {
    UConverter* ucnv = nullptr;
    explicit Donusturucu(const std::string& ad)
    {
        UErrorCode err = U_ZERO_ERROR;
        ucnv = ucnv_open(ad.c_str(), &err);
        if (U_FAILURE(err) || !ucnv)
            throw std::runtime_error("kod sayfası açılamadı: " + ad);
        err = U_ZERO_ERROR;
        // A character the code page cannot map prints as "?". With fallback mappings turned off,
        // only exact mappings are used.
        ucnv_setSubstChars(ucnv, "?", 1, &err);
        ucnv_setFallback(ucnv, false);
    }
    ~Donusturucu() { ucnv_close(ucnv); }
    Donusturucu(const Donusturucu&) = delete;
    Donusturucu& operator=(const Donusturucu&) = delete;
};

}  // namespace

std::string ESCPPrinter::kodla(std::string_view text) const { return kacislariCoz(kodla(text, encoding_)); }

std::string ESCPPrinter::kodla(std::string_view text, const std::string& encoding)
{
    // A UTF-8 target or pure ASCII text is returned unchanged, and no converter is opened.
    if (encoding == "UTF-8" || std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; }))
        return std::string(text);
    // ASCII passes as it is (the ESC/P commands live there); the rest goes
    // through the code page, one run at a time.
    Donusturucu d(encoding);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if ((text[i] & 0x80) == 0) {
            out.push_back(text[i++]);
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && (text[j] & 0x80))
            ++j;
        std::string_view run = text.substr(i, j - i);
        std::u16string u16;
        u16.reserve(run.size());
        std::size_t k = 0;
        while (k < run.size()) {
            // decode UTF-8; a malformed byte counts as a missing character
            unsigned char c = static_cast<unsigned char>(run[k]);
            // The lead byte gives the count of continuation bytes: 110xxxxx gives 1, 1110xxxx
            // gives 2, 11110xxx gives 3. A stray continuation byte, or any other byte, gives -1.
            int n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
            char32_t cp = 0xFFFD;
            // The run holds only bytes with the high bit set, so a sequence that stops short of
            // its continuation bytes ends here as U+FFFD.
            if (n > 0 && k + static_cast<std::size_t>(n) < run.size()) {
                // The mask keeps the lead byte's payload bits. For "ç" (C3 A7), n=1 keeps 0x03,
                // and (0x03<<6)|0x27 gives U+00E7.
                cp = c & (0x3F >> n);
                bool ok = true;
                for (int m = 1; m <= n; ++m) {
                    unsigned char cc = static_cast<unsigned char>(run[k + m]);
                    if ((cc & 0xC0) != 0x80) {
                        ok = false;
                        break;
                    }
                    cp = (cp << 6) | (cc & 0x3F);
                }
                if (ok)
                    k += static_cast<std::size_t>(n) + 1;
                else {
                    cp = 0xFFFD;
                    ++k;
                }
            } else {
                ++k;
            }
            // Code points above U+FFFF become a surrogate pair. U+1F600 minus 0x10000 is 0xF600,
            // which gives D83D and DE00.
            if (cp > 0xFFFF && cp <= 0x10FFFF) {
                cp -= 0x10000;
                u16.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
                u16.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
            } else {
                // A four-byte form can decode values above U+10FFFF; these become U+FFFD.
                u16.push_back(static_cast<char16_t>(cp > 0x10FFFF ? 0xFFFD : cp));
            }
        }
        // Four bytes per UTF-16 unit, plus slack. Output longer than this makes ucnv_fromUChars
        // report an overflow error, which throws below.
        std::string bytes(u16.size() * 4 + 16, '\0');
        UErrorCode err = U_ZERO_ERROR;
        int32_t len = ucnv_fromUChars(d.ucnv, bytes.data(), static_cast<int32_t>(bytes.size()),
                                      reinterpret_cast<const UChar*>(u16.data()),
                                      static_cast<int32_t>(u16.size()), &err);
        if (U_FAILURE(err))
            throw std::runtime_error("kodlama hatası");
        out.append(bytes.data(), static_cast<std::size_t>(len));
        i = j;
    }
    return out;
}

// "%%" becomes "%", and "%(0xHH)s" with upper-case hex becomes that byte, so "%(0x41)s" gives "A".
// A lower-case hex digit leaves the escape as literal text.
std::string ESCPPrinter::kacislariCoz(std::string_view b)
{
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(b.size());
    std::size_t i = 0;
    while (i < b.size()) {
        char c = b[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        // "%%" is tested first, so "%%(0x41)s" comes out as the literal text "%(0x41)s".
        if (i + 1 < b.size() && b[i + 1] == '%') {
            out.push_back('%');
            i += 2;
            continue;
        }
        // "%(0xHH)s"
        if (i + 8 <= b.size() && b.substr(i, 4) == "%(0x" && b.substr(i + 6, 2) == ")s" && hex(b[i + 4]) >= 0 &&
            hex(b[i + 5]) >= 0) {
            out.push_back(static_cast<char>(hex(b[i + 4]) * 16 + hex(b[i + 5])));
            i += 8;
            continue;
        }
        // any other percent sign prints as it is
        out.push_back('%');
        ++i;
    }
    return out;
}

// ---------------------------------------------------------------------------
// EpsonBasePrinter

const std::map<std::string, int>& EpsonBasePrinter::KAGIT_BOYLARI_DICT()
{
    static const std::map<std::string, int> m{
        {"3", 18}, {"3.5", 21}, {"4", 24}, {"5.5", 33}, {"6", 36},   {"7", 42},  {"8", 48},
        {"8.5", 51}, {"11", 66}, {"70/6", 70}, {"12", 72}, {"14", 84}, {"17", 102},
    };
    return m;
}

const std::vector<std::string>& EpsonBasePrinter::KAGIT_BOYLARI()
{
    static const std::vector<std::string> v = [] {
        std::vector<std::string> k;
        for (const auto& [key, lines] : KAGIT_BOYLARI_DICT())
            k.push_back(key);
        // Text order puts "11", "12", "14" and "17" before "3".
        return k;  // std::map keeps them in text order
    }();
    return v;
}

std::string EpsonBasePrinter::kagitBoyuAyarlamaString() const
{
    const auto& m = KAGIT_BOYLARI_DICT();
    // An unset size uses the default; a key missing from the table throws PrinterException.
    auto it = m.find(kagitBoyu.value_or(KAGIT_BOYU_DEFAULT));
    if (it == m.end())
        throw PrinterException();
    // The table value is appended as one byte: "11" appends the byte 66.
    return std::string("\x1b" "2" "\x1b" "C") + static_cast<char>(it->second);
}

std::string EpsonBasePrinter::getDefaultGirisTartiFisFormati(std::string_view) const
{
    return FisFormat::DEFAULT_GIRIS_TARTI_FISI_FORMATI();
}

std::string EpsonBasePrinter::getDefaultCikisTartiFisFormati(std::string_view) const
{
    return FisFormat::DEFAULT_CIKIS_TARTI_FISI_FORMATI();
}

std::unique_ptr<PrintJob> EpsonBasePrinter::girisTartiFisi(const CiftTarti& c, bool tekrar)
{
    return fisIsi(c, tekrar, false);
}

std::unique_ptr<PrintJob> EpsonBasePrinter::cikisTartiFisi(const CiftTarti& c, bool tekrar)
{
    return fisIsi(c, tekrar, true);
}

std::unique_ptr<PrintJob> EpsonBasePrinter::fisIsi(const CiftTarti& c, bool tekrar, bool cikis)
{
    // The lambda copies the weighing but captures this, so the printer must outlive the job.
    // verildi makes it yield the ticket once and then nullopt, which ends the job in step.
    auto kaynak = [this, c, tekrar, cikis, verildi = false]() mutable -> std::optional<std::string> {
        if (verildi)
            return std::nullopt;
        verildi = true;
        std::vector<TextDegisken> ekstra = _ekstraDegiskenleriGetir();
        ekstra.emplace_back("START", kagitBoyuAyarlamaString() + DOUBLE_OFF + CONDENSED_OFF + CPI10);
        // The format is read on the first step, not when the job is created.
        auto format = FisFormat::getInstance();
        std::string text = cikis ? format->cikisTartiFisiGetir(c, tekrar, ekstra, degerKacis())
                                 : format->girisTartiFisiGetir(c, tekrar, ekstra, degerKacis());
        std::string crlf;
        crlf.reserve(text.size() + 64);
        // Each LF becomes CRLF. An existing CR is kept, so "\r\n" becomes "\r\r\n".
        for (char ch : text) {
            if (ch == '\n')
                crlf += "\r\n";
            else
                crlf.push_back(ch);
        }
        if (logEnabled(LogLevel::Debug)) {
            std::string log = crlf;
            // NUL bytes are removed only from the logged copy; the printed text keeps them.
            log.erase(std::remove(log.begin(), log.end(), '\0'), log.end());
            logDebug("Fiş:\n" + log);
        }
        return crlf;
    };
    return std::make_unique<EscpIs>(*this, std::move(kaynak));
}

namespace {

// Neither pauses nor writes: the hooks of the base printer.
class BosYazim : public Yazim {
public:
    // Returning false makes step drop this write and move on at once.
    bool devam() override { return false; }
};

}  // namespace

std::unique_ptr<Yazim> EpsonBasePrinter::_yaz(std::string) { return std::make_unique<BosYazim>(); }

// Report texts are data: their percent signs must survive the escape step.
std::string EpsonBasePrinter::raporParcasi(std::string parca, bool, bool) const
{
    // Doubling is undone by kacislariCoz: "50%" becomes "50%%" and prints as "50%". Report text
    // "%(0x41)s" likewise prints literally.
    std::string out;
    out.reserve(parca.size());
    for (char c : parca) {
        if (c == '%')
            out += "%%";
        else
            out.push_back(c);
    }
    return out;
}

}  // namespace zozere
