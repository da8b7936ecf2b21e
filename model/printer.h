// Printers: every ticket and report is a print job made by a printer object.
//   Printer
//   └ ESCPPrinter              ESC/P command set, code page, byte escapes
//     └ EpsonBasePrinter       paper length, ticket and report jobs, output hooks
//       ├ EpsonUyumluPrinter   direct serial or parallel port, one byte per step
//       └ SistemESCPPrinter    one raw document to the default printer
//         └ HTMLPrinter        HTML page handed to the PDF script
// A printer must outlive the jobs it made; it runs one job at a time.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fisformat.h"
#include "kodalan.h"
#include "printjob.h"
#include "rapor.h"

namespace zozere {

class CiftTarti;
class Comm;

class Printer {
public:
    Printer() = default;
    virtual ~Printer() = default;
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Throws a ZozereException with the user's text when the printer cannot print.
    virtual void isReady();
    // The exit ticket for a finished weighing, else the entry ticket.
    std::unique_ptr<PrintJob> fis(const CiftTarti& ciftTarti, bool tekrar = false);
    // The base makes no jobs (nullptr).
    virtual std::unique_ptr<PrintJob> girisTartiFisi(const CiftTarti& ciftTarti, bool tekrar = false);
    virtual std::unique_ptr<PrintJob> cikisTartiFisi(const CiftTarti& ciftTarti, bool tekrar = false);
    virtual std::unique_ptr<PrintJob> ozetRapor(const Rapor& r);
    // `raporSonuc` defaults to the report's own result.
    virtual std::unique_ptr<PrintJob> detayliRapor(const Rapor& r, const std::vector<KodAlan>& kodAlanlar,
                                                   const std::optional<RaporSonuc>& raporSonuc = std::nullopt);
    virtual void close() {}
    virtual std::string getDefaultGirisTartiFisFormati(std::string_view tip = {}) const;
    virtual std::string getDefaultCikisTartiFisFormati(std::string_view tip = {}) const;
    virtual std::string str() const { return "Printer"; }
};

// A resumable piece of output: runs to its next pause.
class Yazim {
public:
    virtual ~Yazim() = default;
    // True when it paused with more to do, false when it has finished.
    virtual bool devam() = 0;
};

class ESCPPrinter : public Printer {
public:
    static const std::string DRAFT;
    static const std::string NLQ;
    static const std::string CPI10;
    static const std::string CPI12;
    static const std::string DOUBLE_ON;
    static const std::string DOUBLE_OFF;
    static const std::string CONDENSED_ON;
    static const std::string CONDENSED_OFF;
    static const std::string FF;
    static const std::string CR;
    static const std::string LF;
    static const std::string CRLF;

    ESCPPrinter();

    // "CP857" or "CP819" from the language in force when the printer was made.
    const std::string& encoding() const noexcept { return encoding_; }

    static std::string _nl(std::string_view data = {}) { return std::string(data) + CRLF; }
    static std::string _ff() { return FF; }
    static std::string _wide(std::string_view data) { return DOUBLE_ON + std::string(data) + DOUBLE_OFF; }
    virtual std::vector<TextDegisken> _ekstraDegiskenleriGetir() const;

    // Text to device bytes: encoded in `encoding` ("?" for a missing character),
    // then every "%(0xHH)s" becomes byte HH and "%%" one percent sign.
    std::string kodla(std::string_view text) const;
    static std::string kodla(std::string_view text, const std::string& encoding);
    static std::string kacislariCoz(std::string_view bytes);

protected:
    std::string encoding_;
};

class EpsonBasePrinter : public ESCPPrinter {
public:
    static const std::map<std::string, int>& KAGIT_BOYLARI_DICT();
    static const std::vector<std::string>& KAGIT_BOYLARI();
    static constexpr const char* KAGIT_BOYU_DEFAULT = "4";

    explicit EpsonBasePrinter(std::optional<std::string> kagitBoyu = std::nullopt)
        : kagitBoyu(std::move(kagitBoyu))
    {
    }

    // ESC "2", ESC "C" and the page length in lines of kagitBoyu.
    std::string kagitBoyuAyarlamaString() const;

    std::string getDefaultGirisTartiFisFormati(std::string_view tip = {}) const override;
    std::string getDefaultCikisTartiFisFormati(std::string_view tip = {}) const override;

    std::unique_ptr<PrintJob> girisTartiFisi(const CiftTarti& ciftTarti, bool tekrar = false) override;
    std::unique_ptr<PrintJob> cikisTartiFisi(const CiftTarti& ciftTarti, bool tekrar = false) override;
    std::unique_ptr<PrintJob> ozetRapor(const Rapor& r) override;
    std::unique_ptr<PrintJob> detayliRapor(const Rapor& r, const std::vector<KodAlan>& kodAlanlar,
                                           const std::optional<RaporSonuc>& raporSonuc = std::nullopt) override;

    // Report pieces (the text is the same on every ESC/P printer).
    std::string _baslikGetir() const;
    std::string _parametrelerGetir(std::string_view indent, const Rapor& r,
                                   const RaporSonuc* raporSonuc = nullptr) const;
    static std::vector<std::string> _kolonGetir(const std::string& kolonBaslik,
                                                const std::vector<std::string>& degerler, bool saga = true);

    // Output hooks of a job: start, one text in steps, finish, end (always last).
    virtual void _basla() {}
    virtual std::unique_ptr<Yazim> _yaz(std::string text);
    virtual void _bitir() {}
    virtual void _sonlandir() noexcept {}

    std::optional<std::string> kagitBoyu;

protected:
    // A ticket job: the value escaper the rendering uses (the HTML printer's).
    virtual DegerKacis degerKacis() const { return {}; }
    // A report chunk as this printer writes it (first and last are flagged).
    virtual std::string raporParcasi(std::string parca, bool ilk, bool son) const;
    // An ESC/P command inside a report.
    virtual std::string raporKodu(const std::string& kod) const { return kod; }

private:
    std::unique_ptr<PrintJob> fisIsi(const CiftTarti& ciftTarti, bool tekrar, bool cikis);
};

class EpsonUyumluPrinter : public EpsonBasePrinter {
public:
    explicit EpsonUyumluPrinter(Comm* comm = nullptr, std::optional<std::string> kagitBoyu = std::nullopt);
    EpsonUyumluPrinter(std::unique_ptr<Comm> comm, std::optional<std::string> kagitBoyu = std::nullopt);
    ~EpsonUyumluPrinter() override;

    // A serial port from the port table (not owned) or an owned port object.
    void setComm(Comm* comm);
    void setComm(std::unique_ptr<Comm> comm);
    Comm* comm() const noexcept { return comm_; }

    void close() override;
    std::string str() const override;
    // Any two direct-port printers are equal.
    friend bool operator==(const EpsonUyumluPrinter&, const EpsonUyumluPrinter&) { return true; }

    void isReady() override;
    void _basla() override;
    std::unique_ptr<Yazim> _yaz(std::string text) override;
    void _sonlandir() noexcept override;

private:
    void portuBirak() noexcept;

    Comm* comm_ = nullptr;
    std::unique_ptr<Comm> ownedComm_;
    bool portBende_ = false;  // the serial port was taken by _basla
};

class SistemESCPPrinter : public EpsonBasePrinter {
public:
    explicit SistemESCPPrinter(std::optional<std::string> kagitBoyu = std::nullopt)
        : EpsonBasePrinter(std::move(kagitBoyu))
    {
    }

    std::string str() const override { return "SistemESCPPrinter"; }
    void isReady() override {}
    void _basla() override { buffer.clear(); }
    std::unique_ptr<Yazim> _yaz(std::string text) override;
    // Sends buffer as one raw document to the default printer.
    void _bitir() override;

    std::string buffer;
};

class HTMLPrinter : public SistemESCPPrinter {
public:
    // Built for the installation folder in force (absolute file addresses).
    static std::string DEFAULT_GIRIS_TARTI_FISI_FORMATI_A4();
    static std::string DEFAULT_GIRIS_TARTI_FISI_FORMATI_A5();
    static std::string DEFAULT_CIKIS_TARTI_FISI_FORMATI_A4();
    static std::string DEFAULT_CIKIS_TARTI_FISI_FORMATI_A5();

    explicit HTMLPrinter(std::optional<std::string> kagitBoyu = std::nullopt);

    std::string str() const override { return "HTMLPrinter"; }
    // "A5" gives the A5 template, anything else the A4 one.
    std::string getDefaultGirisTartiFisFormati(std::string_view tip = {}) const override;
    std::string getDefaultCikisTartiFisFormati(std::string_view tip = {}) const override;
    // Writes the page to a new private temporary .html file, makes its private
    // PDF file beside it and starts the PDF script, which removes both.
    void _bitir() override;
    // Removes the files that earlier prints left in the temporary folder (the
    // script was killed or never started); a running print's files stay.
    static void artiklariSil();
    std::vector<TextDegisken> _ekstraDegiskenleriGetir() const override;

    static std::string htmlKacis(std::string_view s);
    // The program and arguments that turn `html` into `pdf` and print it.
    static std::pair<std::string, std::vector<std::string>> pdfKomutu(const std::string& html,
                                                                      const std::string& pdf);

protected:
    DegerKacis degerKacis() const override { return htmlKacis; }
    std::string raporParcasi(std::string parca, bool ilk, bool son) const override;
    std::string raporKodu(const std::string&) const override { return {}; }
};

}  // namespace zozere
