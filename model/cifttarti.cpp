/*
 * Holds one two-weighing ticket and derives its tare, gross and net from the two single weighings.
 * dara() and brut() pick the lighter and the heavier weight, comparing values alone. net() falls
 * back to brut minus dara when no net is stored. validate() checks the fields in a fixed order and
 * stops at the first failure.
 */
#include "cifttarti.h"

#include "util.h"
#include "zozereexception.h"

namespace zozere {

namespace {

[[noreturn]] void fail(const char* neden)
{
    // Each failure is logged with its reason; the exception that is then thrown is built without
    // that reason.
    CiftTartiException e;
    util::logException(e, std::string("Hata (") + neden + ")");
    throw e;
}

}  // namespace

CiftTarti::CiftTarti(std::optional<std::int64_t> id, std::optional<std::int64_t> fisNo,
                     std::optional<Plaka> plaka, std::optional<std::vector<Kod>> kodlar,
                     std::optional<TekTarti> tekTarti1, std::optional<TekTarti> tekTarti2,
                     std::optional<Agirlik> net, std::optional<int> flag)
    : id_(id), fisNo_(fisNo), plaka_(std::move(plaka)), kodlar_(std::move(kodlar)),
      tekTarti1_(std::move(tekTarti1)), tekTarti2_(std::move(tekTarti2)), net_(std::move(net)),
      flag_(flag)
{
}

std::optional<Agirlik> CiftTarti::net() const
{
    if (net_)
        return net_;
    if (tekTarti2_ && tekTarti2_->agirlik() && tekTarti1_ && tekTarti1_->agirlik())
        return Agirlik(brut().deger() - dara().deger());
    return std::nullopt;
}

const Agirlik& CiftTarti::dara() const
{
    if (!tekTarti1_ || !tekTarti1_->agirlik() || !tekTarti2_ || !tekTarti2_->agirlik())
        fail("dara için iki tartı gerekli");
    const Agirlik& a1 = *tekTarti1_->agirlik();
    const Agirlik& a2 = *tekTarti2_->agirlik();
    // The ordering compares values only, so when the two values are equal, both dara() and brut()
    // return the second weighing's weight.
    return a1 < a2 ? a1 : a2;
}

const Agirlik& CiftTarti::brut() const
{
    if (!tekTarti1_ || !tekTarti1_->agirlik() || !tekTarti2_ || !tekTarti2_->agirlik())
        fail("brüt için iki tartı gerekli");
    const Agirlik& a1 = *tekTarti1_->agirlik();
    const Agirlik& a2 = *tekTarti2_->agirlik();
    return a1 > a2 ? a1 : a2;
}

const TekTarti& CiftTarti::brutTekTarti() const
{
    // The choice uses full equality, which compares value, decimals and unit, against the first
    // weighing's weight.
    return brut() == *tekTarti1_->agirlik() ? *tekTarti1_ : *tekTarti2_;
}

const TekTarti& CiftTarti::daraTekTarti() const
{
    return dara() == *tekTarti1_->agirlik() ? *tekTarti1_ : *tekTarti2_;
}

bool CiftTarti::bitmis() const noexcept
{
    return flag_ == FLAG_NORMAL || flag_ == FLAG_MANUEL || flag_ == FLAG_SABIT_DARALI;
}

void CiftTarti::validate() const
{
    if (!fisNo_)
        fail("fiş numarası yok");
    if (!plaka_)
        fail("plaka yok");
    plaka_->validate();
    if (!kodlar_)
        fail("kod listesi yok");
    for (const Kod& k : *kodlar_)
        k.validate();
    // A missing flag, or one outside FLAG_SILINMIS to FLAG_SABIT_DARALI, fails.
    if (!flag_ || *flag_ < FLAG_SILINMIS || *flag_ > FLAG_SABIT_DARALI)
        fail("geçersiz bayrak");
    if (!tekTarti1_)
        fail("birinci tartı yok");
    tekTarti1_->validate();
    // Cancelled and waiting tickets need only the first weighing.
    if (*flag_ == FLAG_SILINMIS || *flag_ == FLAG_BEKLIYOR)
        return;
    if (!tekTarti2_)
        fail("ikinci tartı yok");
    tekTarti2_->validate();
}

}  // namespace zozere
