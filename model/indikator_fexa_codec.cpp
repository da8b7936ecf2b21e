/*
 * Holds the frame collector and the two decoders. SatirToplayici gathers bytes up to a terminator
 * into a fixed buffer, and each model's coz turns the finished frame into a reading. The R310
 * collector ends at LF and keeps the 17 bytes before it: 16 characters and CR. The Q5 collector
 * ends at CR and keeps 7.
 */
#include "indikator_fexa_codec.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "zozereexception.h"

namespace zozere::codec {

SatirToplayici::SatirToplayici(char son, std::size_t uzunluk, std::size_t enFazla)
    : son_(son), uzunluk_(uzunluk), enFazla_(enFazla)
{
    // Both buffers hold KAPASITE bytes. Because enFazla is at most KAPASITE, buf_[boy_++] can
    // never write past the end.
    if (enFazla == 0 || enFazla > KAPASITE)
        throw std::invalid_argument("çerçeve toplayıcı sınırı geçersiz");
}

Adim SatirToplayici::ekle(char c)
{
    if (c == son_) {
        // Only the first short line is dropped, as when reading starts mid-frame. atildi_ is never
        // reset, so a second short line is Hata.
        if (boy_ < uzunluk_) {
            if (atildi_)
                return Adim::Hata;
            atildi_ = true;
            boy_ = 0;
            return Adim::Devam;
        }
        // The frame takes the last uzunluk bytes. For R310, an LF with boy_ 17 copies from offset
        // 0: the 16 characters and the CR.
        std::copy_n(buf_.data() + (boy_ - uzunluk_), uzunluk_, cerceve_.data());
        cerceveBoyu_ = uzunluk_;
        boy_ = 0;
        return Adim::Cerceve;
    }
    buf_[boy_++] = c;
    // Reaching enFazla bytes, for example 18 for R310, without a terminator ends the frame with
    // all the bytes gathered.
    if (boy_ >= enFazla_) {
        std::copy_n(buf_.data(), boy_, cerceve_.data());
        cerceveBoyu_ = boy_;
        boy_ = 0;
        return Adim::Cerceve;
    }
    return Adim::Devam;
}

namespace {

// The blanks util::trim drops, without making a string.
std::string_view kirp(std::string_view s)
{
    constexpr std::string_view BOS = " \t\r\n\f\v";
    auto b = s.find_first_not_of(BOS);
    if (b == std::string_view::npos)
        return {};
    return s.substr(b, s.find_last_not_of(BOS) - b + 1);
}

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
    // Each flag position takes its letter or a blank, and position 4 must be blank.
    if (!in(f[0], "N ") || !in(f[1], "S ") || !in(f[2], "Z ") || !in(f[3], "PT ") || f[4] != ' ')
        return Cozum::fail("bayrak hatalı");

    IndikatorOkuma o;
    o.net = f[0] == 'N';
    o.stability = f[1] == 'S';
    o.zero = f[2] == 'Z';
    o.tartiYapilabilir = f[3] == 'P';
    o.testModu = f[3] == 'T';

    Cozum c;
    std::string_view field = f.substr(5, 8);
    if (field == "HHHHHHHH") {
        o.yukariAsim = true;
    } else if (field == "LLLLLLLL") {
        o.asagiAsim = true;
    } else {
        // without a decimal point the field's second character goes
        std::string_view rest = field.substr(field.find('.') == std::string_view::npos ? 2 : 1);
        std::string_view digits = kirp(rest);
        if (!sayiMi(digits))
            return Cozum::fail("ağırlık hatalı");
        std::string_view unit = kirp(f.substr(14, 2));
        // sign, digits, a blank and the unit: at most 1 + 7 + 1 + 2 characters
        std::array<char, 16> buf;
        std::size_t n = 0;
        // Only a '-' in the first field character makes the weight negative. Any other character
        // there is read as plus.
        if (field[0] == '-')
            buf[n++] = '-';
        n += digits.copy(buf.data() + n, digits.size());
        buf[n++] = ' ';
        n += unit.copy(buf.data() + n, unit.size());
        std::string_view text(buf.data(), n);
        try {
            Agirlik w = Agirlik::fromString(text);
            // The division is one unit in the weight's last decimal, in its unit. For example,
            // "012.345 kg" gives 0.001 kg.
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

// The Q5 frame is 7 characters followed by CR. An 8th character without a CR ends the frame as it
// stands.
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
        // An out-of-range frame means under range only when an earlier reading was negative. It
        // means over range when there was no earlier reading. It carries no weight and leaves
        // enSonEksi alone.
        if (oncekiOkuma && enSonEksi)
            o.asagiAsim = true;
        else
            o.yukariAsim = true;
        return Cozum{o, std::nullopt, {}};
    default: return Cozum::fail("Durum hatalı - s=" + std::string(f));
    }
    // This parses the six characters after the status letter with blanks trimmed. For example,
    // "A001000" gives 1000.
    auto v = tamSayi(kirp(f.substr(1)));
    if (!v)
        return Cozum::fail("ağırlık hatalı");
    try {
        // No decimal point in the frame: a count of the installation's last
        // decimal, in its unit and with its decimals.
        o.agirlik = Agirlik(*v);
    } catch (const ZozereException&) {
        return Cozum::fail("ağırlık hatalı");
    }
    // Only a frame that decodes updates the sign that a later E frame relies on.
    enSonEksi = *v < 0;
    return Cozum{o, std::nullopt, {}};
}

}  // namespace q5

}  // namespace zozere::codec
