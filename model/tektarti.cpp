/*
 * Checks that a single weighing is complete and logs each failure before throwing it.
 */
#include "tektarti.h"

#include "util.h"
#include "zozereexception.h"

namespace zozere {

TekTarti::TekTarti(std::optional<Agirlik> agirlik, std::optional<DateTime> tarihSaat,
                   std::optional<std::int64_t> kayitNo, std::optional<KOperator> kOperator, int flag)
    : agirlik_(std::move(agirlik)), tarihSaat_(tarihSaat), kayitNo_(kayitNo),
      kOperator_(std::move(kOperator)), flag_(flag)
{
}

void TekTarti::validate() const
{
    // Logs the reason and throws, so no later check runs after the first failure.
    auto fail = [](const char* neden) {
        NotValidTekTartiException e;
        util::logException(e, std::string("Hata (") + neden + ")");
        throw e;
    };
    if (!agirlik_)
        fail("ağırlık yok");
    if (!kOperator_)
        fail("operatör yok");
    if (flag_ != FLAG_SILINMIS && flag_ != FLAG_NORMAL && flag_ != FLAG_MANUEL)
        fail("geçersiz bayrak");
    // Both optionals are known to hold values here, because the checks above throw when either is
    // empty.
    kOperator_->validate();
    agirlik_->validate();
}

}  // namespace zozere
