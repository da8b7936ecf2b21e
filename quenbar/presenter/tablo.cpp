/*
 * Holds the detail grid's rules without the toolkit: the style of each cell by column group, the
 * row and column changes to report when the grid's size changes, and CSV text. CsvMetni collects
 * text in parts of about PARCA bytes and joins them once in str. alan quotes each field,
 * csvBasliklar writes the label line, and csvYap adds each row from a cell callback.
 */
#include "quenbar/presenter/tablo.h"

#include <algorithm>

namespace zozere::quenbar {

HucreStili hucreStili(int satir, int kolon, int n, bool bekleyen)
{
    // The first n + 3 columns alternate by row: even rows light grey, odd rows white.
    if (kolon <= n + 2)
        return satir % 2 == 0 ? HucreStili::AcikGri : HucreStili::Beyaz;
    // A waiting report has only the orange group; with n = 2, columns 5 to 7 are orange and column
    // 8 onward bold orange.
    if (bekleyen)
        return kolon <= n + 5 ? HucreStili::Turuncu : HucreStili::TuruncuKalin;
    // With n = 2 in a finished report: column 5 bold green, 6 to 8 orange, 9 bold orange, 10 to 12
    // blue, and 13 onward bold blue.
    if (kolon == n + 3)
        return HucreStili::YesilKalin;
    if (kolon <= n + 6)
        return HucreStili::Turuncu;
    if (kolon == n + 7)
        return HucreStili::TuruncuKalin;
    if (kolon <= n + 10)
        return HucreStili::Mavi;
    return HucreStili::MaviKalin;
}

std::vector<TabloBildirimi> tabloBildirimleri(int eskiSatir, int yeniSatir, int eskiKolon, int yeniKolon)
{
    std::vector<TabloBildirimi> out;
    // Deletions start at the new count and additions at the old one, so the change is always at
    // the end; e.g. 10 rows down to 7 deletes 3 from row 7. Rows and columns are handled apart,
    // and an unchanged count adds no entry.
    if (yeniSatir < eskiSatir)
        out.push_back({TabloBildirimi::SatirSilindi, yeniSatir, eskiSatir - yeniSatir});
    else if (yeniSatir > eskiSatir)
        out.push_back({TabloBildirimi::SatirEklendi, eskiSatir, yeniSatir - eskiSatir});
    if (yeniKolon < eskiKolon)
        out.push_back({TabloBildirimi::KolonSilindi, yeniKolon, eskiKolon - yeniKolon});
    else if (yeniKolon > eskiKolon)
        out.push_back({TabloBildirimi::KolonEklendi, eskiKolon, yeniKolon - eskiKolon});
    return out;
}

std::string csvAlan(const std::string& s)
{
    std::string out;
    out.reserve(s.size() + 2);
    out += '"';
    for (char c : s) {
        // A quote is written twice, so a"b becomes "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

void CsvMetni::ekle(std::string_view s)
{
    while (!s.empty()) {
        // A new part is started when there is none or the last one has reached PARCA, and it
        // reserves PARCA + PARCA/8 bytes up front.
        if (parcalar_.empty() || parcalar_.back().size() >= PARCA) {
            parcalar_.emplace_back();
            parcalar_.back().reserve(PARCA + PARCA / 8);
        }
        std::string& son = parcalar_.back();
        // A part may run over by one write, never by a reallocation's worth.
        const std::size_t n = std::min(s.size(), std::max(PARCA + PARCA / 8 - son.size(), std::size_t{1}));
        son.append(s.substr(0, n));
        boy_ += n;
        s.remove_prefix(n);
    }
}

void CsvMetni::alan(std::string_view s)
{
    ekle("\"");
    // Each pass copies up to and including the next quote, then adds a second one; ab"c becomes
    // "ab""c".
    for (std::size_t q; (q = s.find('"')) != std::string_view::npos; s.remove_prefix(q + 1)) {
        ekle(s.substr(0, q + 1));
        ekle("\"");
    }
    ekle(s);
    ekle("\"");
}

std::string CsvMetni::str() const
{
    std::string out;
    // boy_ counts every byte added, so the joined text needs only one allocation.
    out.reserve(boy_);
    for (const std::string& p : parcalar_)
        out += p;
    return out;
}

void csvBasliklar(CsvMetni& out, const std::vector<std::string>& basliklar)
{
    for (std::size_t j = 0; j < basliklar.size(); ++j) {
        if (j)
            out.ekle(",");
        out.alan(basliklar[j]);
    }
}

std::string csvYap(const std::vector<std::string>& basliklar, int satirSayisi, const HucreFunc& hucre)
{
    CsvMetni out;
    csvBasliklar(out, basliklar);
    const int kolonSayisi = static_cast<int>(basliklar.size());
    for (int i = 0; i < satirSayisi; ++i) {
        out.ekle("\r\n");
        for (int j = 0; j < kolonSayisi; ++j) {
            if (j)
                out.ekle(",");
            // With no callback, or a cell that could not be read, the field is written as "".
            std::optional<std::string> s = hucre ? hucre(i, j) : std::nullopt;
            out.alan(s ? *s : std::string());
        }
    }
    return out.str();
}

}  // namespace zozere::quenbar
