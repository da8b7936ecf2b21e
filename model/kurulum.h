// The installation check at program start and the checks that tie an
// indicator and its weighings to the installation's division.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "tartikacirma.h"

namespace zozere {

class Database;
class Indikator;
class IndikatorSecenekleri;
class SabitDara;
class YaziciSecenekleri;
class ZozereConfig;
struct IndikatorKayit;

namespace util {

using CihazSecenekleri =
    std::pair<std::shared_ptr<IndikatorSecenekleri>, std::shared_ptr<YaziciSecenekleri>>;

// The device options read from `cfg`, or none when the file is not valid
// (failures are logged). With `setInstance` both are installed.
std::optional<CihazSecenekleri> cfgKontrol(const ZozereConfig& cfg, bool setInstance = false);

// True when the database, the options file and the ticket-format file exist,
// can be read and are not older than the program. Leaves the ticket format
// installed, with `setInstance` the device options too. Never throws.
bool mevcutKurulumKontrol(bool setInstance = false);

enum class KurulumDurumu {
    Gecerli,   // complete and current
    Gecersiz,  // a file missing, unreadable or older than the program
    Mesgul,    // the database held by another program past the busy wait
};
// The same check, telling a busy database from a missing or invalid installation.
KurulumDurumu kurulumDurumu(bool setInstance = false);

// Whether a file of the installation can be read; replaceable for tests
// (a test run as root reads every file). An empty function restores the default.
using ErisimSinamasi = std::function<bool(const std::filesystem::path& dosya)>;
ErisimSinamasi setErisimSinamasi(ErisimSinamasi sinama);

// ZozereException "Indicator is not compatible with your database." when the
// indicator reports a division of another unit or number of decimals than the
// installation's. An indicator without a division of its own passes.
void indikatorKayitKontrol(const Indikator& ind);
// The same for the weight of a weighing the indicator stored.
void tartiKayitKontrol(const IndikatorKayit& kayit);

// Inside the caller's transaction, before constant tares are replaced or
// deleted: the first missed-weighing record in state 2 for each plate goes to
// state 3. Returns the records changed, as stored.
std::vector<TartiKacirma> tartiKacirmaSabitDaraSil(Database& db, const std::vector<SabitDara>& sabitDaralar);

}  // namespace util

}  // namespace zozere
