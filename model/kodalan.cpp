/*
 * Implements KodAlan. Default names are translated on request, and the name is stripped on set
 * without a change of case. validate checks for no text, then an empty name, then a name that is
 * too long.
 */
#include "kodalan.h"

#include "collation.h"
#include "translation.h"
#include "util.h"
#include "zozereexception.h"

namespace zozere {

using util::raise;

const std::array<const char*, 5> KodAlan::DEFAULT_LIST{
    N_("Firm"), N_("Property Type"), N_("Arrival Place"), N_("Departure Place"), N_("Comment")};

std::vector<std::string> KodAlan::defaultList()
{
    std::vector<std::string> out;
    // Names are translated when this is called, so the list follows the language in force at that
    // moment.
    for (const char* id : DEFAULT_LIST)
        out.push_back(_(id));
    return out;
}

KodAlan::KodAlan(std::optional<int> no, std::optional<std::string> ad) : no_(no)
{
    setAd(std::move(ad));
}

void KodAlan::setAd(std::optional<std::string> ad)
{
    if (ad && util::isValidUtf8(*ad))
        ad_ = text::strip(*ad);
    else
        ad_.reset();
}

void KodAlan::validate() const
{
    if (!ad_)
        raise(NotValidKodAlanException());
    if (ad_->empty())
        raise(NameEmptyKodAlanException());
    // The limit is MAX (15) UTF-8 characters, not bytes.
    if (util::utf8Length(*ad_) > static_cast<std::size_t>(MAX))
        raise(NameTooLongKodAlanException());
}

}  // namespace zozere
