// The spooler printer (one raw document to the default printer) and the HTML
// printer (a page in a temporary file, made into a PDF by an outside script).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "launcher.h"
#include "log.h"
#include "printer.h"
#include "spooler.h"
#include "util.h"
#include "zozereapp.h"
#include "zozereexception.h"

namespace fs = std::filesystem;

namespace zozere {
namespace {

// Appends its bytes to the printer's buffer and pauses once.
class TamponYazimi : public Yazim {
public:
    // Keeps a reference to the printer's buffer, so the printer must outlive this step; the bytes
    // arrive already encoded.
    TamponYazimi(std::string& buffer, std::string bytes) : buffer_(buffer), bytes_(std::move(bytes)) {}
    bool devam() override
    {
        // The first call appends and reports a pause; the next reports the end, so each text is
        // one step of the job.
        if (bitti_)
            return false;
        buffer_ += bytes_;
        bitti_ = true;
        return true;
    }

private:
    std::string& buffer_;
    std::string bytes_;
    bool bitti_ = false;
};

// Runs a cleanup step and logs any std::exception from it, so that it cannot replace the error
// already on its way out.
template <typename F>
void sessiz(F&& f, const char* mesaj) noexcept
{
    try {
        f();
    } catch (const std::exception& e) {
        util::logException(e, mesaj);
    }
}

}  // namespace

// The text is encoded for the printer when it is written; nothing reaches the spooler until _bitir
// sends the whole buffer.
std::unique_ptr<Yazim> SistemESCPPrinter::_yaz(std::string text)
{
    return std::make_unique<TamponYazimi>(buffer, kodla(text));
}

void SistemESCPPrinter::_bitir()
{
    // The order is open the printer, start a raw document, write, end the document, close. On
    // failure, the inner handlers end the document and close the printer before the first error
    // goes on; the outer handler logs it and turns it into the printer exception the user sees.
    try {
        auto sp = platform::openSpooler();
        std::string ad = sp->getDefaultPrinter();
        sp->openPrinter(ad);
        try {
            sp->startDocPrinter("", "RAW");
            try {
                sp->writePrinter(buffer);
            } catch (...) {
                sessiz([&] { sp->endDocPrinter(); }, "Belge bitirilemedi");
                throw;
            }
            sp->endDocPrinter();
        } catch (...) {
            sessiz([&] { sp->closePrinter(); }, "Yazıcı kapatılamadı");
            throw;
        }
        sp->closePrinter();
        logDebug("Yazıcıya gönderildi: " + ad + " (" + std::to_string(buffer.size()) + " bayt)");
    } catch (const std::exception& e) {
        util::logException(e, "Yazdırma kuyruğu hatası");
        throw PrinterException();
    }
}

// ---------------------------------------------------------------------------
// HTMLPrinter

namespace {

// file:// address of a file in the installation folder; the percent signs of
// the address are written as byte escapes.
std::string dosyaAdresi(const fs::path& p)
{
    std::string s = fs::absolute(p).generic_string();
    std::string out = "file://";
    if (!s.empty() && s[0] != '/')
        out += '/';
    for (unsigned char c : s) {
        if (std::isalnum(c) || std::string_view("/-._~:").find(static_cast<char>(c)) != std::string_view::npos) {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%%(0x25)s%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string sablonBasi(bool a5)
{
    fs::path css = ZozereApp::DIR() / "css";
    // The percent signs in the CSS are also written as byte escapes, so the template keeps no bare
    // percent sign outside its placeholders.
    return std::string(
               "<!DOCTYPE html>\n"
               "<html lang=\"tr-TR\">\n"
               "<head>\n"
               "<meta charset=\"UTF-8\">\n"
               "<title>Zozere Fişi</title>\n"
               "<link rel=\"stylesheet\" href=\"") +
           dosyaAdresi(css / "paper.css") +
           "\">\n"
           "<style>\n" +
           (a5 ? "@page { size: A5 landscape }\n" : "@page { size: A4 }\n") +
           ".flex-container { display: flex; flex-direction: row; }\n"
           ".col1 { width: 4cm; }\n"
           ".grid-container { display: grid; grid-template-columns: 4cm auto; }\n"
           ".buyuk { font-weight: bold; }\n"
           ".ustbilgi { position: absolute; top: 5mm; left: 50%(0x25)s; transform: translateX(-50%(0x25)s);"
           " font-style: italic; font-weight: bold; font-size: 1.2em; border: solid; padding: 1mm; }\n"
           ".altbilgi { position: absolute; bottom: 0; right: 0; padding: 5mm; font-style: italic;"
           " font-size: 0.8em; color: lightgrey; }\n"
           "</style>\n"
           "</head>\n"
           "<body class=\"A5 landscape\">\n";
}

std::string bolum(bool cikis, const std::string& stil)
{
    // One copy of the ticket, with %(NAME)s placeholders filled when the ticket is rendered. The
    // exit copy shows both dates and the gross, tare and net weights; the entry copy shows one
    // date and the first weight.
    fs::path qr = ZozereApp::DIR() / "css" / "fexa_qrcode.png";
    std::string s = "<section class=\"sheet padding-15mm\"" + stil + ">\n";
    s += "<div class=\"ustbilgi\">&mdash; ZOZERE FİŞİ &mdash;</div>\n"
         "<div style=\"text-align: center\">%(BAŞLIK)s</div>\n"
         "<hr>\n"
         "<div class=\"flex-container\">\n";
    if (cikis)
        s += "<div class=\"col1\">GİRİŞ TARİHİ<br>ÇIKIŞ TARİHİ</div>"
             "<div style=\"flex-grow: 1\">: %(TARİH_1)s %(SAAT_1)s<br>: %(TARİH_2)s %(SAAT_2)s</div>\n";
    else
        s += "<div class=\"col1\">GİRİŞ TARİHİ</div><div style=\"flex-grow: 1\">: %(TARİH_1)s %(SAAT_1)s</div>\n";
    s += "<div class=\"col1\">HAFIZA NO<br>FİŞ NO</div><div>: %(HAFIZA_NO)s<br>: %(FİŞ_NO)s</div>\n"
         "</div>\n"
         "<div class=\"flex-container\">\n"
         "<div class=\"col1\">PLAKA NO</div><div class=\"buyuk\" style=\"outline: outset\">: %(PLAKA)s</div>\n"
         "</div>\n"
         "<div class=\"grid-container\">\n";
    // Five code-field rows, KOD_ALAN_1 to KOD_ALAN_5, are always in the template.
    for (int n = 1; n <= 5; ++n) {
        std::string k = std::to_string(n);
        s += "<div>%(KOD_ALAN_" + k + "_AD_BÜYÜK)s</div><div>: %(KOD_ALAN_" + k + "_DEĞER)s</div>\n";
    }
    s += std::string("<div>OPERATÖR</div><div>: %(") + (cikis ? "OPERATÖR_2" : "OPERATÖR_1") + ")s</div>\n";
    s += "</div>\n"
         "<div class=\"grid-container\" style=\"display: inline-grid; outline: solid; font-size: 1.2em\">\n";
    // Weights use a width of 10 in the placeholder and sit right-aligned in a bold cell.
    auto agirlik = [](const char* etiket, const char* ad) {
        return std::string("<div>") + etiket + "</div><div class=\"buyuk\" style=\"text-align: right\">: %(" + ad +
               ")10s</div>\n";
    };
    if (cikis) {
        s += agirlik("BRÜT", "BRÜT_AĞIRLIK");
        s += agirlik("DARA", "DARA_AĞIRLIK");
        s += "<div style=\"grid-column: 1 / span 2; height: 0.5mm; background: black\"></div>\n";
        s += agirlik("NET", "NET_AĞIRLIK");
    } else {
        s += agirlik("1. TARTIM", "AĞIRLIK_1");
    }
    s += "</div>\n"
         "<div class=\"altbilgi\">&mdash; Bu zozere fişi FEXA Zozere programı ile üretilmiştir "
         "<img src=\"" +
         dosyaAdresi(qr) +
         "\" style=\"width: 2cm; height: 2cm\" alt=\"FEXA\"></div>\n"
         "</section>\n";
    return s;
}

std::string htmlSablonu(bool cikis, bool a5)
{
    std::string s = sablonBasi(a5);
    // A5 holds two copies, set off by comments that say what to delete to print one; A4 puts two
    // copies one after the other, the first asking for no page break after it.
    if (a5) {
        s += bolum(cikis, "");
        s += "<!-- Tek kopya yazdırmak için bu yorumdan sonraki bölümü silin -->\n";
        s += bolum(cikis, "");
        s += "<!-- Tek kopya yazdırmak için bu yorumdan önceki bölümü silin -->\n";
    } else {
        s += bolum(cikis, " style=\"page-break-after: avoid\"");
        s += bolum(cikis, "");
    }
    s += "</body>\n</html>";
    return s;
}

}  // namespace

HTMLPrinter::HTMLPrinter(std::optional<std::string> kagitBoyu) : SistemESCPPrinter(std::move(kagitBoyu))
{
    // UTF-8 replaces the code page chosen by ESCPPrinter, so the page's letters are encoded as its
    // meta charset declares.
    encoding_ = "UTF-8";
}

std::string HTMLPrinter::DEFAULT_GIRIS_TARTI_FISI_FORMATI_A4() { return htmlSablonu(false, false); }
std::string HTMLPrinter::DEFAULT_GIRIS_TARTI_FISI_FORMATI_A5() { return htmlSablonu(false, true); }
std::string HTMLPrinter::DEFAULT_CIKIS_TARTI_FISI_FORMATI_A4() { return htmlSablonu(true, false); }
std::string HTMLPrinter::DEFAULT_CIKIS_TARTI_FISI_FORMATI_A5() { return htmlSablonu(true, true); }

std::string HTMLPrinter::getDefaultGirisTartiFisFormati(std::string_view tip) const
{
    return htmlSablonu(false, tip == "A5");
}

std::string HTMLPrinter::getDefaultCikisTartiFisFormati(std::string_view tip) const
{
    return htmlSablonu(true, tip == "A5");
}

std::vector<TextDegisken> HTMLPrinter::_ekstraDegiskenleriGetir() const
{
    // The ESC/P width variables, under both their English and their Turkish names, become heading
    // tags in the page.
    return {
        TextDegisken("WIDE_ON", "<h1>"),      TextDegisken("GENİŞ_AÇ", "<h1>"),
        TextDegisken("WIDE_OFF", "</h1>"),    TextDegisken("GENİŞ_KAPA", "</h1>"),
        TextDegisken("CONDENSED_ON", "<h3>"), TextDegisken("DAR_AÇ", "<h3>"),
        TextDegisken("CONDENSED_OFF", "</h3>"), TextDegisken("DAR_KAPA", "</h3>"),
    };
}

std::string HTMLPrinter::htmlKacis(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    // Works byte by byte: the five characters are ASCII, so the bytes of multi-byte UTF-8 letters
    // never match and pass through unchanged.
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string HTMLPrinter::raporParcasi(std::string parca, bool ilk, bool son) const
{
    std::string out;
    // The first chunk opens the page and a pre block, so the report's fixed-width lines and line
    // breaks keep their layout.
    if (ilk)
        out = "<!DOCTYPE html>\r\n<html lang=\"tr-TR\">\r\n<head>\r\n<meta charset=\"UTF-8\">\r\n"
              "<title>Zozere</title>\r\n<link rel=\"stylesheet\" href=\"" +
              dosyaAdresi(ZozereApp::DIR() / "css" / "paper.css") +
              "\">\r\n</head>\r\n<body class=\"A4\">\r\n<section class=\"sheet padding-15mm\">\r\n<pre>";
    // the report text is data: escaped, its percent signs kept
    for (char c : htmlKacis(parca)) {
        // Doubled so that kodla's "%%" pass gives back one percent sign.
        if (c == '%')
            out += "%%";
        else
            out.push_back(c);
    }
    // The last chunk closes the page; a single-chunk report, such as the summary, gets both ends.
    if (son)
        out += "</pre>\r\n</section>\r\n</body>\r\n</html>\r\n";
    return out;
}

std::pair<std::string, std::vector<std::string>> HTMLPrinter::pdfKomutu(const std::string& html,
                                                                        const std::string& pdf)
{
    fs::path bin = ZozereApp::DIR() / "bin";
#ifdef _WIN32
    // On Windows, the PowerShell script runs with its execution policy bypassed, and SystemRoot
    // falls back to C:\Windows when it is unset; elsewhere, bin/pdf_yazdir gets the two paths as
    // its arguments.
    const char* root = std::getenv("SystemRoot");
    std::string ps = std::string(root ? root : "C:\\Windows") + "\\System32\\WindowsPowerShell\\v1.0\\powershell.exe";
    return {ps, {"-ExecutionPolicy", "Bypass", "-File", (bin / "pdf_yazdir.ps1").string(), html, pdf}};
#else
    return {fs::absolute(bin / "pdf_yazdir").string(), {html, pdf}};
#endif
}

namespace {

fs::path geciciKlasor()
{
    std::error_code ec;
    fs::path dir = fs::temp_directory_path(ec);
    // Falls back to /tmp when the system gives no temporary folder.
    return ec ? fs::path("/tmp") : dir;
}

// A page being printed and its PDF: "zozere-" + six characters + ".html" and
// the same + ".pdf", made here with mode 0600. Each is locked (flock) by its
// descriptor, which the script inherits, so a file still locked belongs to a
// print that runs; once the script ends, an unlocked one is a leftover.
struct BaskiDosyalari {
    std::string html, pdf;
    int htmlFd = -1, pdfFd = -1;
    // Closing these when _bitir returns does not unlock the files while the script holds its
    // inherited descriptors, because a flock lock belongs to the open file, not to one descriptor.
    ~BaskiDosyalari()
    {
        if (htmlFd >= 0)
            ::close(htmlFd);
        if (pdfFd >= 0)
            ::close(pdfFd);
    }
};

constexpr std::string_view BASKI_ONEKI = "zozere-";
constexpr std::string_view BASKI_UZANTISI = ".html";

bool kilitliSilinmemis(int fd)
{
    struct stat st {};
    // Waits for the exclusive lock, then checks that the file still has a name: a sweep may unlink
    // it between its creation and its locking, and sweeps find files only by name.
    return ::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

void baskiDosyalariYap(BaskiDosyalari& d)
{
    for (int deneme = 0;; ++deneme) {
        // Up to 100 names are tried; a failing mkstemps throws at once.
        if (deneme >= 100)
            throw std::runtime_error("geçici dosya yaratılamadı");
        // The name looks like <tmp>/zozere-XXXXXX.html; mkstemps fills the six X's and keeps the
        // 5-byte suffix, and the PDF takes the same name plus .pdf, as in zozere-ab12cd.html.pdf.
        std::string tmpl = (geciciKlasor() / (std::string(BASKI_ONEKI) + "XXXXXX")).string();
        tmpl += BASKI_UZANTISI;
        int fd = ::mkstemps(tmpl.data(), static_cast<int>(BASKI_UZANTISI.size()));
        if (fd < 0)
            throw std::runtime_error(std::string("mkstemps: ") + std::strerror(errno));
        // Removed by another program's sweep before it was locked: take another name.
        if (!kilitliSilinmemis(fd)) {
            ::close(fd);
            continue;
        }
        std::string pdf = tmpl + ".pdf";
        // O_EXCL and O_NOFOLLOW make the open fail on any file or link already under that name,
        // instead of writing through it.
        int pfd = ::open(pdf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (pfd < 0 || !kilitliSilinmemis(pfd)) {
            // someone else's file (or link) under the PDF's name: leave it, take another name
            if (pfd >= 0)
                ::close(pfd);
            ::unlink(tmpl.c_str());
            ::close(fd);
            continue;
        }
        // Both descriptors stay open and locked in d; the PDF stays empty for the script to fill.
        d.html = std::move(tmpl);
        d.pdf = std::move(pdf);
        d.htmlFd = fd;
        d.pdfFd = pfd;
        return;
    }
}

void hepsiniYaz(int fd, const std::string& veri, const std::string& yol)
{
    // Loops over partial writes and retries after a signal; a write of zero bytes or a failed
    // write throws with the file's path.
    std::size_t yazilan = 0;
    while (yazilan < veri.size()) {
        ssize_t n = ::write(fd, veri.data() + yazilan, veri.size() - yazilan);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw std::runtime_error("yazılamadı: " + yol);
        yazilan += static_cast<std::size_t>(n);
    }
}

}  // namespace

void HTMLPrinter::_bitir()
{
    try {
        BaskiDosyalari d;
        baskiDosyalariYap(d);
        // The buffer already holds the page as _yaz encoded it.
        hepsiniYaz(d.htmlFd, buffer, d.html);
        auto [program, args] = pdfKomutu(d.html, d.pdf);
        logDebug("PDF betiği başlatılıyor: " + program + " " + d.html);
        try {
            // If the script cannot start, nothing else will remove the files, so both are unlinked
            // here before the error goes on.
            platform::startDetached(program, args);
        } catch (...) {
            ::unlink(d.html.c_str());
            ::unlink(d.pdf.c_str());
            throw;
        }
    } catch (const std::exception& e) {
        // Every failure, file creation included, is logged and raised as the printer exception the
        // user sees.
        util::logException(e, "HTML yazdırma hatası");
        throw PrinterException();
    }
}

void HTMLPrinter::artiklariSil()
{
    std::error_code ec;
    // A directory error stops the sweep without a message.
    for (fs::directory_iterator it(geciciKlasor(), ec), son; !ec && it != son; it.increment(ec)) {
        const std::string ad = it->path().filename().string();
        std::string_view kok = ad;
        // A PDF name is checked through the page name it extends: zozere-ab12cd.html.pdf and
        // zozere-ab12cd.html both give an 18-character root, 7 + 6 + 5.
        if (kok.size() > 4 && kok.substr(kok.size() - 4) == ".pdf")
            kok.remove_suffix(4);
        if (kok.size() != BASKI_ONEKI.size() + 6 + BASKI_UZANTISI.size() || kok.substr(0, BASKI_ONEKI.size()) != BASKI_ONEKI ||
            kok.substr(kok.size() - BASKI_UZANTISI.size()) != BASKI_UZANTISI)
            continue;
        const std::string yol = it->path().string();
        // O_NOFOLLOW skips links and O_NONBLOCK keeps the open from waiting on a special file; a
        // file that fails to open is skipped.
        int fd = ::open(yol.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // Only our own files, and none that a print still running holds.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(yol.c_str()) == 0)
            logDebug("Önceki baskıdan kalan dosya silindi: " + yol);
        ::close(fd);
    }
}

}  // namespace zozere
