// Ticket formats: the entry and exit templates, user variables, rendering of a
// ticket text and the file fis.dat (object stream, older text form read only).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "version.h"

namespace zozere {

class CiftTarti;

// A named ticket variable; two variables are equal when their names are.
class Degisken {
public:
    explicit Degisken(std::string ad = {}) : ad(std::move(ad)) {}
    virtual ~Degisken() = default;
    Degisken(const Degisken&) = default;
    Degisken& operator=(const Degisken&) = default;

    friend bool operator==(const Degisken& a, const Degisken& b) { return a.ad == b.ad; }

    std::string ad;
};

class TextDegisken : public Degisken {
public:
    explicit TextDegisken(std::string ad = {}, std::string deger = {})
        : Degisken(std::move(ad)), deger(std::move(deger))
    {
    }
    TextDegisken kopyala() const { return TextDegisken(ad, deger); }

    std::string deger;
};

// Applied to every value taken from a weighing, an operator, a code or the
// header before it goes into a ticket (the HTML printer escapes markup).
using DegerKacis = std::function<std::string(std::string_view)>;

class FisFormat {
public:
    static constexpr const char* FILE_BASE = "fis";
    static constexpr const char* FILE_EXT = ".dat";
    static std::filesystem::path PATH();

    // The two fixed digit strings around the checksummed text; every stored
    // fis.dat verifies only with these.
    static constexpr std::string_view CHECKSUM_ON_EK = "73915";
    static constexpr std::string_view CHECKSUM_SON_EK = "284";

    // "%(START)s" followed by the template translated in the current language.
    static std::string DEFAULT_GIRIS_TARTI_FISI_FORMATI();
    static std::string DEFAULT_CIKIS_TARTI_FISI_FORMATI();
    // The 357 reserved variables with their default values.
    static const std::vector<TextDegisken>& OZEL_DEGISKENLER();
    static bool ozelDegiskenMi(std::string_view ad);

    FisFormat();
    FisFormat(std::string girisTartiFisiFormati, std::string cikisTartiFisiFormati,
              std::vector<TextDegisken> degiskenler = {}, std::optional<Version> version = {},
              std::optional<std::string> checksum = {});

    // The format in force: read from PATH on first use. FisFormatException when
    // the file is not valid (nothing is kept; the next call reads again).
    static std::shared_ptr<FisFormat> getInstance();
    // Installs a format (or none).
    static void setInstance(std::shared_ptr<FisFormat> f);

    // Ticket texts; FisFormatException "Ticket format is not valid." on any failure.
    std::string girisTartiFisiGetir(const CiftTarti& ciftTarti, bool tekrar = false,
                                    const std::vector<TextDegisken>& ekstraDegiskenler = {},
                                    const DegerKacis& kacis = {}) const;
    std::string cikisTartiFisiGetir(const CiftTarti& ciftTarti, bool tekrar = false,
                                    const std::vector<TextDegisken>& ekstraDegiskenler = {},
                                    const DegerKacis& kacis = {}) const;

    // Stamps version and checksum, then replaces the file atomically; a copy of
    // another file names it in `izinKaynagi` and takes its mode.
    // FisFormatException "Could not save ticket format.\nError: %r." on failure.
    void dosyayaKaydet(const std::filesystem::path& path = PATH(),
                       const std::optional<std::filesystem::path>& izinKaynagi = std::nullopt);
    // Either file form; FisFormatException "Ticket format file is not valid.".
    static FisFormat dosyadanGetir(const std::filesystem::path& path = PATH());
    static FisFormat dosyadanGetirEski(const std::filesystem::path& path = PATH());
    static std::string dosyaChecksumGetir(const FisFormat& fisFormat);

    // The object-stream bytes and their reader (no checksum test in the reader).
    std::string nesneAkisi() const;
    // Nothing when the bytes are not a well-formed stream of a ticket format.
    static std::optional<FisFormat> nesneAkisindanGetir(std::string_view bytes);
    // The older text form from its text; FisFormatException when not valid.
    static FisFormat eskiMetindenGetir(std::string_view text);

    FisFormat kopyala() const;
    bool eski() const;

    friend bool operator==(const FisFormat& a, const FisFormat& b);

    std::string girisTartiFisiFormati;
    std::string cikisTartiFisiFormati;
    std::vector<TextDegisken> degiskenler;
    std::optional<Version> version;
    std::optional<std::string> checksum;

private:
    std::string fisGetir(const std::string& sablon, const CiftTarti& ciftTarti, bool tekrar,
                         const std::vector<TextDegisken>& ekstra, const DegerKacis& kacis) const;

    static std::mutex instanceMutex_;
    static std::shared_ptr<FisFormat> instance_;
};

// The template language: "%(name)" [flags] [width] [.precision] "s", "%%".
namespace sablon {

struct Deger {
    std::string metin;
    // A data value: inserted so that a later pass leaves it as it is.
    bool veri = false;
};

class Sozluk {
public:
    void set(std::string ad, std::string metin, bool veri = false);
    const Deger* find(std::string_view ad) const;

private:
    std::vector<std::pair<std::string, Deger>> items_;  // sorted by name
};

// One substitution pass; throws std::runtime_error for an unknown name or a
// malformed conversion.
std::string yerlestir(std::string_view sablon, const Sozluk& sozluk);

// A text typed by the user (a header line) made safe for the passes: every
// percent sign that does not begin a well-formed conversion of a variable of
// `sozluk` becomes the escape of a percent sign, so it prints as typed.
std::string yaziKoru(std::string_view yazi, const Sozluk& sozluk);

}  // namespace sablon

}  // namespace zozere
