// Constant tare: the stored tare weighing of one plate.
#pragma once

#include <optional>

#include "plaka.h"
#include "tektarti.h"

namespace zozere {

class SabitDara {
public:
    explicit SabitDara(std::optional<Plaka> plaka = std::nullopt,
                       std::optional<TekTarti> tekTarti = std::nullopt);

    const std::optional<Plaka>& plaka() const noexcept { return plaka_; }
    void setPlaka(std::optional<Plaka> p) { plaka_ = std::move(p); }
    const std::optional<TekTarti>& tekTarti() const noexcept { return tekTarti_; }
    void setTekTarti(std::optional<TekTarti> t) { tekTarti_ = std::move(t); }

    // NotValidSabitDaraException, then the plate's and the weighing's own.
    void validate() const;

    friend bool operator==(const SabitDara&, const SabitDara&) = default;
    // By plate (locale collation).
    friend bool operator<(const SabitDara& a, const SabitDara& b);

private:
    std::optional<Plaka> plaka_;
    std::optional<TekTarti> tekTarti_;
};

}  // namespace zozere
