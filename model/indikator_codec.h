// What the indicator frame codecs share: the reading a frame gives and the
// answer of a frame collector to each byte. Codecs do no I/O and no logging.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "agirlik.h"

namespace zozere {

// A reading as a frame gives it, before the weighable rule.
struct IndikatorOkuma {
    bool net = false;
    bool stability = false;
    bool zero = false;
    bool yukariAsim = false;
    bool asagiAsim = false;
    std::optional<Agirlik> agirlik;
    std::optional<bool> tartiYapilabilir;
    bool testModu = false;
};

// A decoded frame, or why it is not one.
struct Cozum {
    std::optional<IndikatorOkuma> okuma;
    std::optional<Agirlik> taksimat;  // division the frame reports, if any
    std::string hata;                 // reason when there is no reading

    static Cozum fail(std::string why)
    {
        Cozum c;
        c.hata = std::move(why);
        return c;
    }
    explicit operator bool() const noexcept { return okuma.has_value(); }
};

// Answer of a collector to one byte.
enum class Adim {
    Devam,    // need more bytes
    Cerceve,  // a frame is ready
    Hata,     // the stream cannot give a frame
};

// "02 41 0d" for the debug log.
std::string hexDump(std::string_view bytes);

// A whole number of digits after an optional minus sign.
std::optional<long long> tamSayi(std::string_view s);

}  // namespace zozere
