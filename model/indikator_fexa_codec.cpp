#include "indikator_fexa_codec.h"

#include "util.h"
#include "zozereexception.h"

namespace zozere::codec {

Adim SatirToplayici::ekle(char c)
{
    if (c == son_) {
        if (buf_.size() < uzunluk_) {
            if (atildi_)
                return Adim::Hata;
            atildi_ = true;
            buf_.clear();
            return Adim::Devam;
        }
        cerceve_ = buf_.substr(buf_.size() - uzunluk_);
        buf_.clear();
        return Adim::Cerceve;
    }
    buf_.push_back(c);
    if (buf_.size() >= enFazla_) {
        cerceve_ = buf_;
        buf_.clear();
        return Adim::Cerceve;
    }
    return Adim::Devam;
}

namespace {

bool sayiMi(std::string_view s)
{
    int points = 0;
    for (char c : s) {
        if (c == '.')
            ++points;
        else if (c < '0' || c > '9')
            return false;
    }
    return !s.empty() && points <= 1;
}

}  // namespace

namespace r310 {

SatirToplayici toplayici() { return SatirToplayici('\n', UZUNLUK, UZUNLUK + 1); }

Cozum coz(std::string_view f)
{
    if (f.size() < 16)
        return Cozum::fail("kısa çerçeve");
    auto in = [](char c, std::string_view allowed) { return allowed.find(c) != std::string_view::npos; };
    if (!in(f[0], "N ") || !in(f[1], "S ") || !in(f[2], "Z ") || !in(f[3], "PT ") || f[4] != ' ')
        return Cozum::fail("bayrak hatalı");

    IndikatorOkuma o;
    o.net = f[0] == 'N';
    o.stability = f[1] == 'S';
    o.zero = f[2] == 'Z';
    o.tartiYapilabilir = f[3] == 'P';
    o.testModu = f[3] == 'T';

    Cozum c;
    std::string field(f.substr(5, 8));
    if (field == "HHHHHHHH") {
        o.yukariAsim = true;
    } else if (field == "LLLLLLLL") {
        o.asagiAsim = true;
    } else {
        if (field.find('.') == std::string::npos)
            field.erase(1, 1);
        std::string digits = util::trim(std::string_view(field).substr(1));
        if (!sayiMi(digits))
            return Cozum::fail("ağırlık hatalı");
        std::string text = (field[0] == '-' ? "-" : "") + digits + " " + util::trim(f.substr(14, 2));
        try {
            Agirlik w = Agirlik::fromString(text);
            c.taksimat = Agirlik::withoutDivision(1, w.birim(), w.noktaninYeri());
            o.agirlik = std::move(w);
        } catch (const ZozereException&) {
            return Cozum::fail("ağırlık hatalı");
        }
    }
    c.okuma = std::move(o);
    return c;
}

}  // namespace r310

namespace q5 {

SatirToplayici toplayici() { return SatirToplayici('\r', UZUNLUK, UZUNLUK + 1); }

Cozum coz(std::string_view f, bool oncekiOkuma, bool& enSonEksi)
{
    if (f.size() < UZUNLUK)
        return Cozum::fail("kısa çerçeve");
    IndikatorOkuma o;
    switch (f[0]) {
    case 'A': o.stability = true; break;
    case 'B': o.stability = true; o.net = true; break;
    case 'C': break;
    case 'D': o.net = true; break;
    case 'E':
        if (oncekiOkuma && enSonEksi)
            o.asagiAsim = true;
        else
            o.yukariAsim = true;
        return Cozum{o, std::nullopt, {}};
    default: return Cozum::fail("Durum hatalı - s=" + std::string(f));
    }
    auto v = tamSayi(util::trim(f.substr(1)));
    if (!v)
        return Cozum::fail("ağırlık hatalı");
    try {
        // No decimal point in the frame: whole units, in the installation's unit.
        o.agirlik = Agirlik(*v, std::nullopt, 0);
    } catch (const ZozereException&) {
        return Cozum::fail("ağırlık hatalı");
    }
    enSonEksi = *v < 0;
    return Cozum{o, std::nullopt, {}};
}

}  // namespace q5

}  // namespace zozere::codec
