// The report grid's logic without the toolkit: cell styles by column group,
// the row and column changes announced to the grid, and the CSV text.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zozere::quenbar {

enum class HucreStili { AcikGri, Beyaz, YesilKalin, Turuncu, TuruncuKalin, Mavi, MaviKalin };

// Style of a cell of the detail grid; n is the number of code columns.
HucreStili hucreStili(int satir, int kolon, int n, bool bekleyen);

// What ResetView tells the grid: rows or columns deleted from `konum`, or appended.
struct TabloBildirimi {
    enum Tur { SatirSilindi, SatirEklendi, KolonSilindi, KolonEklendi } tur;
    int konum;
    int sayi;
    friend bool operator==(const TabloBildirimi&, const TabloBildirimi&) = default;
};
std::vector<TabloBildirimi> tabloBildirimleri(int eskiSatir, int yeniSatir, int eskiKolon, int yeniKolon);

// One field: quoted, inner quotes doubled.
std::string csvAlan(const std::string& s);

// The cell's text, or nothing when it could not be read.
using HucreFunc = std::function<std::optional<std::string>(int satir, int kolon)>;

// CSV text kept in parts of about a megabyte, so that it grows without copying
// what it already holds.
class CsvMetni {
public:
    static constexpr std::size_t PARCA = 1 << 20;

    void ekle(std::string_view s);
    // One field: quoted, inner quotes doubled.
    void alan(std::string_view s);
    std::size_t size() const noexcept { return boy_; }
    const std::vector<std::string>& parcalar() const noexcept { return parcalar_; }
    // The whole text in one string.
    std::string str() const;

private:
    std::vector<std::string> parcalar_;
    std::size_t boy_ = 0;
};

// The label line, then CR LF and each row; nothing after the last row. A cell
// that could not be read is copied as empty text.
void csvBasliklar(CsvMetni& out, const std::vector<std::string>& basliklar);
std::string csvYap(const std::vector<std::string>& basliklar, int satirSayisi, const HucreFunc& hucre);

}  // namespace zozere::quenbar
