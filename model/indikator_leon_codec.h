// Leon LD5218 frame, sent unasked at 2400 baud: 8 characters and CR.
//   0 status byte: bit 0 no weight shown, 1 net, 2 at zero, 3 out of range,
//     4 stable, 5 below the minimum weighing range;
//   1 polarity "+" or "-" (anything else is neither);
//   2-7 weight: digits, at most one decimal point, blanks.
// A read may meet one undecodable frame before a good one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "indikator_codec.h"

namespace zozere::codec::leon {

inline constexpr std::size_t UZUNLUK = 8;

// Collects characters up to each CR; a CR after fewer than 8 drops them once.
class Toplayici {
public:
    // Characters without a CR before the stream counts as broken.
    static constexpr std::size_t SINIR = 4 * (UZUNLUK + 1);
    Adim ekle(char c);
    // After Cerceve: the last 8 characters before the CR.
    std::string_view cerceve() const { return cerceve_; }

private:
    std::string son_;  // at most the last 8 characters
    std::size_t sayi_ = 0;
    bool atildi_ = false;
    std::string cerceve_;
};

// Weights take the installation's unit and the frame's decimals (0 without a point).
Cozum coz(std::string_view frame);

}  // namespace zozere::codec::leon
