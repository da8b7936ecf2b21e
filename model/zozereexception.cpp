/*
 * Builds the default messages of the exception family. Translated messages are looked up once, in
 * the constructor, so what() returns text in the language current when the exception was created.
 * The length limits come from Plaka, Kod and KOperator and are filled into the format strings.
 */
#include "zozereexception.h"

#include <cstdio>

#include "kod.h"
#include "koperator.h"
#include "plaka.h"

namespace zozere {
namespace {
constexpr int PLAKA_LIMIT = Plaka::MAX;
constexpr int KOD_LIMIT = Kod::MAX;
constexpr int KOPERATOR_LIMIT = KOperator::MAX;
}  // namespace

ZozereException::ZozereException() : message_(_("Error")) {}

ZozereException::ZozereException(std::string message) : message_(std::move(message)) {}

ZozereException::ZozereException(Translated, const char* msgid) : message_(tr(msgid)) {}

// The identity is the object's address as printed by %p, which tells apart two exceptions that
// carry the same message in the log.
std::string ZozereException::debugForm() const
{
    char id[32];
    std::snprintf(id, sizeof id, "%p", static_cast<const void*>(this));
    return std::string(className()) + "('" + message_ + "') at " + id;
}

NameTooLongPlakaException::NameTooLongPlakaException()
    : NotValidPlakaException(format(_("License plate can be at most %d characters."), PLAKA_LIMIT))
{
}

NameTooLongKodException::NameTooLongKodException(const std::string& kodAlanAd)
    : NotValidKodException(format(_("%s value can be at most %d characters."), kodAlanAd, KOD_LIMIT))
{
}

NameTooLongKOperatorException::NameTooLongKOperatorException()
    : NotValidKOperatorException(format(_("Operator name can be at most %d characters."), KOPERATOR_LIMIT))
{
}

ConnectException::ConnectException() : DatabaseException(_("Could not connect to database.")) {}

}  // namespace zozere
