// Frames of the maker's indicators, both sent unasked and repeatedly.
//
// R310: 16 characters, CR, LF.
//   0 "N" net or blank; 1 "S" stable or blank; 2 "Z" at zero or blank;
//   3 "P" may be stored, "T" test mode, or blank; 4 blank;
//   5-12 weight field: "HHHHHHHH" over range, "LLLLLLLL" under range, else a
//        sign ("-" or anything) and the number; without a decimal point the
//        field's second character is dropped first; 13 separator (unchecked);
//   14-15 unit, blanks trimmed.
//   A read that starts inside a frame drops the partial frame once.
//
// Q5: 7 characters and CR: a status letter (A stable, B stable net, C moving,
//   D moving net, E out of range) and a whole number of 6 characters. The frame
//   does not tell under from over range: the sign of the last in-range reading does.
//   The number is a count in the installation division's last decimal: it takes
//   the division's unit and decimals ("A001000" under 0.1 kg is 100.0 kg).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "indikator_codec.h"

namespace zozere::codec {

// Collects one frame up to its terminator. A terminator after fewer than
// `uzunluk` bytes drops them, once; `enFazla` bytes without one end the frame
// as it stands.
// The bytes are held in the collector itself: a frame costs no allocation.
class SatirToplayici {
public:
    static constexpr std::size_t KAPASITE = 32;  // the largest `enFazla`

    // std::invalid_argument when `enFazla` is 0 or above KAPASITE.
    SatirToplayici(char son, std::size_t uzunluk, std::size_t enFazla);
    Adim ekle(char c);
    // The frame after Cerceve: the last `uzunluk` bytes before the terminator,
    // or the `enFazla` bytes collected.
    std::string_view cerceve() const { return {cerceve_.data(), cerceveBoyu_}; }

private:
    char son_;
    std::size_t uzunluk_, enFazla_;
    std::array<char, KAPASITE> buf_{};
    std::size_t boy_ = 0;
    std::array<char, KAPASITE> cerceve_{};
    std::size_t cerceveBoyu_ = 0;
    bool atildi_ = false;
};

namespace r310 {
inline constexpr std::size_t UZUNLUK = 17;  // 16 characters and CR
SatirToplayici toplayici();
// `frame`: at least 16 characters. The division is one unit in the last decimal.
Cozum coz(std::string_view frame);
}  // namespace r310

namespace q5 {
inline constexpr std::size_t UZUNLUK = 7;
SatirToplayici toplayici();
// `oncekiOkuma`: a reading came before; `enSonEksi` is updated by in-range readings.
Cozum coz(std::string_view frame, bool oncekiOkuma, bool& enSonEksi);
}  // namespace q5

}  // namespace zozere::codec
