/*
 * Implements Kod. The value is normalized on every set, validate checks it in a fixed order, and
 * ordering uses locale collation of the text.
 */
#include "kod.h"

#include "collation.h"
#include "translation.h"
#include "util.h"
#include "zozereexception.h"

namespace zozere {

using util::raise;

Kod::Kod(std::optional<KodAlan> kodAlan, std::optional<std::string> ad, bool gorunur)
    : kodAlan_(std::move(kodAlan)), gorunur_(gorunur)
{
    setAd(std::move(ad));
}

void Kod::setAd(std::optional<std::string> ad)
{
    // The text is upper-cased before it is stripped. Invalid UTF-8 leaves no text at all, which
    // validate rejects.
    if (ad && util::isValidUtf8(*ad))
        ad_ = text::strip(Translation::getInstance().upper(*ad));
    else
        ad_.reset();
}

void Kod::validate() const
{
    if (!ad_)
        raise(NotValidKodException());
    // Length is counted in UTF-8 characters. A value that is too long but has no field gives the
    // general exception, because the specific one needs the field's name.
    if (util::utf8Length(*ad_) > static_cast<std::size_t>(MAX)) {
        if (!kodAlan_)
            raise(NotValidKodException());
        raise(NameTooLongKodException(kodAlan_->str()));
    }
    if (!kodAlan_)
        raise(NotValidKodException());
    kodAlan_->validate();
}

bool operator<(const Kod& a, const Kod& b)
{
    return collateLess(a.str(), b.str());
}

}  // namespace zozere
