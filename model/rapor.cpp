/*
 * Report totals are computed lazily. net() and say() take the report's mutex and call toplamlar(),
 * which fills net_ and say_ on the first call and marks them done, so later reads return the held
 * values.
 */
#include "rapor.h"

namespace zozere {

Rapor::Rapor(std::string ad, std::optional<DateTime> tarihSaat, std::vector<RaporSonuc> raporSonuclari,
             std::optional<RaporSonuc> raporSonuc, RaporParametreleri parametreler, bool coklu,
             bool bekleyen)
    : ad_(std::move(ad)), tarihSaat_(tarihSaat), raporSonuclari_(std::move(raporSonuclari)),
      raporSonuc_(std::move(raporSonuc)), parametreler_(std::move(parametreler)), coklu_(coklu),
      bekleyen_(bekleyen)
{
}

// The mutex is never copied, so each report gets its own. Only the cached totals are read under
// the source's lock, because those are what toplamlar() writes.
Rapor::Rapor(const Rapor& o)
    : ad_(o.ad_), tarihSaat_(o.tarihSaat_), raporSonuclari_(o.raporSonuclari_),
      raporSonuc_(o.raporSonuc_), parametreler_(o.parametreler_), coklu_(o.coklu_),
      bekleyen_(o.bekleyen_)
{
    std::lock_guard lock(o.mutex_);
    hesaplandi_ = o.hesaplandi_;
    net_ = o.net_;
    say_ = o.say_;
}

Rapor& Rapor::operator=(const Rapor& o)
{
    if (this == &o)
        return *this;
    // Building the copy takes and releases the source's lock before this report's lock is taken.
    // The two mutexes are never held together, so two reports assigned to each other from two
    // threads cannot deadlock.
    Rapor copy(o);
    std::scoped_lock lock(mutex_);
    ad_ = std::move(copy.ad_);
    tarihSaat_ = copy.tarihSaat_;
    raporSonuclari_ = std::move(copy.raporSonuclari_);
    raporSonuc_ = std::move(copy.raporSonuc_);
    parametreler_ = std::move(copy.parametreler_);
    coklu_ = copy.coklu_;
    bekleyen_ = copy.bekleyen_;
    hesaplandi_ = copy.hesaplandi_;
    net_ = std::move(copy.net_);
    say_ = copy.say_;
    return *this;
}

// Runs only with mutex_ held. Example of a multi-result report: results with net 100 and 3
// weighings, and no net and 2 weighings, give net 100 and say 5. A multi-result report always gets
// a net, which is 0 when it has no results; a single-result report with no result keeps no net and
// say 0.
void Rapor::toplamlar() const
{
    if (hesaplandi_)
        return;
    if (coklu_) {
        // Raw values added from zero, so the total carries the division.
        Agirlik toplam(0);
        long long say = 0;
        for (const RaporSonuc& r : raporSonuclari_) {
            if (r.net())
                toplam = toplam + *r.net();
            say += r.say();
        }
        net_ = std::move(toplam);
        say_ = say;
    } else if (raporSonuc_) {
        net_ = raporSonuc_->net();
        say_ = raporSonuc_->say();
    }
    hesaplandi_ = true;
}

std::optional<Agirlik> Rapor::net() const
{
    std::lock_guard lock(mutex_);
    toplamlar();
    return net_;
}

long long Rapor::say() const
{
    std::lock_guard lock(mutex_);
    toplamlar();
    return say_;
}

}  // namespace zozere
