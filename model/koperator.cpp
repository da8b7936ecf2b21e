/*
 * Implements KOperator and the logged-in operator for the whole process. The operator is held as
 * an optional under a mutex that both getInstance and setInstance take.
 */
#include "koperator.h"

#include <mutex>

#include "collation.h"
#include "translation.h"
#include "util.h"
#include "zozereexception.h"

namespace zozere {

namespace {

std::mutex instanceMutex;
std::optional<KOperator> instanceValue;

using util::raise;

}  // namespace

KOperator::KOperator(std::optional<std::string> ad, std::optional<std::string> sifre,
                     std::optional<bool> silindi, std::optional<bool> birinciTartiSilebilir)
    : sifre_(std::move(sifre)), silindi_(silindi), birinciTartiSilebilir_(birinciTartiSilebilir)
{
    // Only the name is normalized; the password and the flags are stored as given.
    setAd(std::move(ad));
}

std::optional<KOperator> KOperator::getInstance()
{
    std::lock_guard lock(instanceMutex);
    // Returns a copy of the stored operator. Changes to the result do not affect it; only
    // setInstance replaces it.
    return instanceValue;
}

void KOperator::setInstance(std::optional<KOperator> op)
{
    std::lock_guard lock(instanceMutex);
    instanceValue = std::move(op);
}

void KOperator::setAd(std::optional<std::string> ad)
{
    // The name is upper-cased before it is stripped. Invalid UTF-8 leaves no name, which validate
    // rejects.
    if (ad && util::isValidUtf8(*ad))
        ad_ = text::strip(Translation::getInstance().upper(*ad));
    else
        ad_.reset();
}

void KOperator::validate() const
{
    if (!ad_)
        raise(NotValidKOperatorException());
    // An empty name passes. Only no name, or one over 24 UTF-8 characters, fails.
    if (util::utf8Length(*ad_) > static_cast<std::size_t>(MAX))
        raise(NameTooLongKOperatorException());
}

bool operator<(const KOperator& a, const KOperator& b)
{
    return collateLess(a.str(), b.str());
}

}  // namespace zozere
