#include "quenbar/presenter/tablo.h"

namespace zozere::quenbar {

HucreStili hucreStili(int satir, int kolon, int n, bool bekleyen)
{
    if (kolon <= n + 2)
        return satir % 2 == 0 ? HucreStili::AcikGri : HucreStili::Beyaz;
    if (bekleyen)
        return kolon <= n + 5 ? HucreStili::Turuncu : HucreStili::TuruncuKalin;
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
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::optional<std::string> csvYap(const std::vector<std::string>& basliklar, int satirSayisi,
                                  const HucreFunc& hucre)
{
    std::string out;
    for (std::size_t j = 0; j < basliklar.size(); ++j) {
        if (j)
            out += ',';
        out += csvAlan(basliklar[j]);
    }
    const int kolonSayisi = static_cast<int>(basliklar.size());
    for (int i = 0; i < satirSayisi; ++i) {
        out += "\r\n";
        for (int j = 0; j < kolonSayisi; ++j) {
            if (j)
                out += ',';
            std::optional<std::string> s = hucre ? hucre(i, j) : std::optional<std::string>(std::string());
            if (!s)
                return std::nullopt;
            out += csvAlan(*s);
        }
    }
    return out;
}

}  // namespace zozere::quenbar
