// Installations for the report program's tests: a database with the plates,
// codes, operators and weighings a test names, the options file and fis.dat.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/cifttarti.h"
#include "model/datetime.h"

namespace zozere::test::quenbar {

struct TekTartiVerisi {
    TekTartiVerisi() = default;
    TekTartiVerisi(long long k, std::string t, std::string o = "ALI", std::optional<std::int64_t> no = std::nullopt,
                   int f = TekTarti::FLAG_NORMAL)
        : kg(k), tarih(std::move(t)), kim(std::move(o)), kayitNo(no), flag(f)
    {
    }
    long long kg = 0;
    std::string tarih;  // "YYYY-MM-DD HH:MM:SS"; empty: none
    std::string kim = "ALI";
    std::optional<std::int64_t> kayitNo;
    int flag = TekTarti::FLAG_NORMAL;
};

struct TartiVerisi {
    std::string plaka;
    // (field name, value); fields left out carry no code.
    std::vector<std::pair<std::string, std::string>> kodlar;
    TekTartiVerisi birinci;
    std::optional<TekTartiVerisi> ikinci;  // none: the weighing waits
    int flag = CiftTarti::FLAG_NORMAL;
    int fisNo = 0;  // 0: numbered in order
};

struct KurulumVerisi {
    std::vector<std::string> kodAlanlar{"Firma", "Yer"};
    // (field name, value), stored whether or not a weighing uses them.
    std::vector<std::pair<std::string, std::string>> kodlar;
    std::vector<std::string> operatorler{"ALI"};
    std::vector<std::string> plakalar;
    std::vector<TartiVerisi> tartilar;
    std::string dil = "en";
    // Serial port of the direct-port printer (both roles); empty: LPT1.
    std::string yaziciPortu;
    std::string taksimat = "1 kg";
};

// Writes the installation into `root` (ZOZERE_DIR points there afterwards) and
// forgets the process-wide database, options and ticket format.
void kurulumYap(const std::filesystem::path& root, const KurulumVerisi& veri);

// Forgets every singleton an installation fills (database, options, ticket
// format, device options, header, division).
void singletonlariSifirla();

// The three data files' bytes, to show that nothing was written.
struct DosyaIcerikleri {
    std::string veritabani, secenekler, fis;
    friend bool operator==(const DosyaIcerikleri&, const DosyaIcerikleri&) = default;
};
DosyaIcerikleri dosyalariOku(const std::filesystem::path& root);

}  // namespace zozere::test::quenbar
