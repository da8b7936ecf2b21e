// What an import from another database adds to the plates and codes that wait
// for the save: each one that does not wait yet, once, in the source's order.
#pragma once

#include <optional>
#include <stop_token>
#include <vector>

#include "model/kod.h"
#include "model/plaka.h"

namespace zozere::aktarma {

struct Eklenecekler {
    // No value when the source gave no plates (or no codes).
    std::optional<std::vector<Plaka>> plakalar;
    // One list per code field of this installation.
    std::optional<std::vector<std::vector<Kod>>> kodlar;
};

// Takes from `gelenPlakalar` and `gelenKodlar` what `bekleyen...` lack. Looks
// up by name (codes by name within their field position) in hash sets, so the
// cost grows with the number of rows, not with its square. Raises Durduruldu
// when `st` asks to stop; the pending lists are only read.
Eklenecekler eklenecekler(const std::optional<std::vector<Plaka>>& bekleyenPlakalar,
                          const std::optional<std::vector<std::vector<Kod>>>& bekleyenKodlar,
                          std::optional<std::vector<Plaka>> gelenPlakalar,
                          std::optional<std::vector<std::vector<Kod>>> gelenKodlar, const std::stop_token& st = {});

}  // namespace zozere::aktarma
