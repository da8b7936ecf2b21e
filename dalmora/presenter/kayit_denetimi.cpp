/*
 * Checks for records taken from another database, each throwing a ZozereException whose text says
 * what is wrong. Plates, operators, codes and fixed tares defer to the record's own validate().
 * The rest check ranges, digest shape, line count and UTF-8 text. reddi builds the refusal text
 * that names the file.
 */
#include "dalmora/presenter/kayit_denetimi.h"

#include "model/translation.h"
#include "model/util.h"
#include "model/zozereexception.h"

namespace zozere::denetim {

namespace {

// Accepts only lowercase hexadecimal digits; an empty string passes, so the caller checks the
// length first.
bool hexMi(const std::string& s)
{
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

}  // namespace

void plaka(const Plaka& p) { p.validate(); }

void kOperator(const KOperator& o) { o.validate(); }

void kod(const Kod& k) { k.validate(); }

void yoneticiSifresi(const std::optional<std::string>& ozet)
{
    // Every digest has the length of the digest of the empty password.
    static const std::size_t UZUNLUK = util::u_checksum("").size();
    // A missing value, a length other than a digest's, or any character outside 0-9 and a-f is
    // refused, so an upper-case digest fails too.
    if (!ozet || ozet->size() != UZUNLUK || !hexMi(*ozet))
        throw ZozereException(_("The administrator password is missing or damaged."));
}

void siradakiFisNo(const std::optional<std::int64_t>& no)
{
    // The bounds are inclusive: 1 and 99999 pass, 0 and 100000 fail.
    if (!no || *no < MIN_FIS_NO || *no > MAX_FIS_NO)
        throw ZozereException(format(_("Next ticket number must be between %d and %d."), MIN_FIS_NO, MAX_FIS_NO));
}

void fisBaslik(const FisBaslik& b)
{
    if (b.satirlar().size() > static_cast<std::size_t>(FisBaslik::MAX_SATIR))
        throw ZozereException(format(_("The ticket header can have at most %d lines."), FisBaslik::MAX_SATIR));
    for (const Satir& s : b.satirlar())
        if (!util::isValidUtf8(s.text()))
            throw ZozereException(_("The ticket header is not valid."));
}

void sabitDara(const SabitDara& s) { s.validate(); }

void tartiKacirmaKontrol(const TartiKacirmaKontrol& k)
{
    const long long d = k.belirleyiciAgirlik().deger();
    // Inclusive bounds: 1 and 999999 pass, 0 fails.
    if (d < MIN_BELIRLEYICI || d > MAX_BELIRLEYICI)
        throw ZozereException(format(_("Determinative weight must be between %d and %d."),
                                     static_cast<int>(MIN_BELIRLEYICI), static_cast<int>(MAX_BELIRLEYICI)));
}

void tartiKacirma(const TartiKacirma& t)
{
    // An operator and a date are required; a plate is optional but validated when present.
    if (!t.kOperator() || !t.tarih())
        throw ZozereException(_("An unsaved weighing record is not valid."));
    t.kOperator()->validate();
    if (t.plaka())
        t.plaka()->validate();
}

std::string reddi(const std::string& yol, const std::string& neden)
{
    return format(_("%s cannot be imported: %s"), yol, neden);
}

}  // namespace zozere::denetim
