/*
 * Checks that a constant tare record has both its plate and its weighing, and orders records by
 * plate name.
 */
#include "sabitdara.h"

#include "collation.h"
#include "util.h"
#include "zozereexception.h"

namespace zozere {

SabitDara::SabitDara(std::optional<Plaka> plaka, std::optional<TekTarti> tekTarti)
    : plaka_(std::move(plaka)), tekTarti_(std::move(tekTarti))
{
}

void SabitDara::validate() const
{
    // When both are missing, the logged message names the plate.
    if (!plaka_ || !tekTarti_) {
        NotValidSabitDaraException e;
        util::logException(e, plaka_ ? "Hata (dara tartısı yok)" : "Hata (plaka yok)");
        throw e;
    }
    plaka_->validate();
    tekTarti_->validate();
}

bool operator<(const SabitDara& a, const SabitDara& b)
{
    // A record without a plate compares as an empty name.
    return collateLess(a.plaka_ ? a.plaka_->ad() : std::string(),
                       b.plaka_ ? b.plaka_->ad() : std::string());
}

}  // namespace zozere
