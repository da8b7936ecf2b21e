/*
 * Collects and decodes Leon frames. Toplayici keeps only the last eight characters before each CR
 * and counts every character to spot a stream without CRs. coz turns the status byte, the polarity
 * and the weight field into a reading.
 */
#include "indikator_leon_codec.h"

#include "util.h"
#include "zozereexception.h"

namespace zozere::codec::leon {

Adim Toplayici::ekle(char c)
{
    if (c == '\r') {
        std::size_t n = sayi_;
        sayi_ = 0;
        // A short line, such as one begun mid-frame, is dropped once. A second short line in the
        // same collector is a broken stream.
        if (n < UZUNLUK) {
            son_.clear();
            if (atildi_)
                return Adim::Hata;
            atildi_ = true;
            return Adim::Devam;
        }
        cerceve_ = son_;
        son_.clear();
        return Adim::Cerceve;
    }
    // More than SINIR characters (36) since the last CR counts as a broken stream.
    if (++sayi_ > SINIR)
        return Adim::Hata;
    son_.push_back(c);
    if (son_.size() > UZUNLUK)
        son_.erase(0, son_.size() - UZUNLUK);
    return Adim::Devam;
}

Cozum coz(std::string_view f)
{
    if (f.size() != UZUNLUK)
        return Cozum::fail("uzunluk hatalı");
    auto s = static_cast<unsigned char>(f[0]);
    char polarity = f[1];
    IndikatorOkuma o;
    o.net = s & 2;
    o.zero = s & 4;
    o.stability = s & 16;
    // Bit 0 is checked before bit 3, and the weight field is read only when neither bit is set.
    if (s & 1) {
        o.tartiYapilabilir = false;
    } else if (s & 8) {
        o.yukariAsim = polarity == '+';
        o.asagiAsim = polarity == '-';
        o.tartiYapilabilir = false;
    } else {
        std::string w = util::trim(f.substr(2, 6));
        if (!w.empty()) {
            auto point = w.find('.');
            int decimals = 0;
            if (point != std::string::npos) {
                // The decimals are the digits after the point. For example, "12.50" gives 2
                // decimals and the count 1250.
                decimals = static_cast<int>(w.size() - point - 1);
                w.erase(point, 1);
            }
            auto v = tamSayi(w);
            // The sign comes only from the polarity, so a minus sign inside the field fails.
            if (!v || *v < 0)
                return Cozum::fail("ağırlık hatalı");
            try {
                o.agirlik = Agirlik(polarity == '-' ? -*v : *v, std::nullopt, decimals);
            } catch (const ZozereException&) {
                return Cozum::fail("ağırlık hatalı");
            }
        }
        // Below the minimum range the weight is kept, but the reading is marked as not weighable.
        if (s & 32)
            o.tartiYapilabilir = false;
    }
    return Cozum{o, std::nullopt, {}};
}

}  // namespace zozere::codec::leon
