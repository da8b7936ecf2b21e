/*
 * Parses, rescales and formats fixed-point weights, and holds the process-wide division. Text
 * passes through words() and parse() to become a value, a decimal count and a unit. make() then
 * fills in or checks the unit and decimals against the division from taksimatPtr() and hands the
 * result to the Raw constructor. That constructor checks the limits and renders the text once. The
 * public constructor and the arithmetic operators reuse make(), so they depend on whichever
 * division is installed at the time of the call.
 */
#include "agirlik.h"

#include <limits>
#include <mutex>
#include <stdexcept>

#include "log.h"
#include "util.h"
#include "zozereexception.h"

namespace zozere {

namespace {

// Guards taksimatValue. Readers copy the shared pointer under this lock, so a later setTaksimat()
// never changes a division a caller has already fetched.
std::mutex taksimatMutex;
std::shared_ptr<const Agirlik> taksimatValue;

[[noreturn]] void fail(const std::string& cause)
{
    // The cause is logged only at debug level; the thrown exception is built without it.
    if (logEnabled(LogLevel::Debug))
        util::logException(std::runtime_error("Geçersiz ağırlık: " + cause), "Hata");
    throw NotValidAgirlikException();
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The first two blank-separated words and how many there are (3 stands for more).
struct Words {
    std::string_view first, second;
    int count = 0;
};

// Scans at most three words. For "12.5 kg" first is "12.5", second is "kg" and count is 2.
Words words(std::string_view s)
{
    Words w;
    std::size_t i = 0;
    while (i < s.size() && w.count < 3) {
        while (i < s.size() && isBlank(s[i]))
            ++i;
        std::size_t start = i;
        while (i < s.size() && !isBlank(s[i]))
            ++i;
        if (i > start) {
            (w.count == 0 ? w.first : w.second) = s.substr(start, i - start);
            ++w.count;
        }
    }
    return w;
}

// Leaves v unchanged and returns false when the product would leave the int64 range.
bool mul10(std::int64_t& v)
{
    if (v > std::numeric_limits<std::int64_t>::max() / 10 ||
        v < std::numeric_limits<std::int64_t>::min() / 10)
        return false;
    v *= 10;
    return true;
}

// Drops the last digit, half up on the magnitude (so negatives stay at or below zero).
std::int64_t dropDigit(std::int64_t v)
{
    // Examples: 47 gives 5, 44 gives 4 and -15 gives -2.
    if (v >= 0)
        return v / 10 + (v % 10 >= 5 ? 1 : 0);
    return -(-(v / 10) + (-(v % 10) >= 5 ? 1 : 0));
}

struct Parsed {
    std::int64_t deger;
    int noktaninYeri;
    std::optional<std::string> birim;
};

// Examples: "12.34 kg" yields deger 1234, noktaninYeri 2 and birim "kg"; ".5" yields 5 with 1
// decimal; "5." and "1.2.3" fail.
Parsed parse(std::string_view text)
{
    if (!util::isValidUtf8(text))
        fail("metin UTF-8 değil");
    Words w = words(text);
    if (w.count == 0)
        fail("boş metin");
    std::string_view num = w.first;
    std::size_t i = 0;
    bool negative = false;
    if (i < num.size() && (num[i] == '+' || num[i] == '-')) {
        negative = num[i] == '-';
        ++i;
    }
    // Accumulate as a negative number so that the lowest int64 is reachable.
    std::int64_t acc = 0;
    int digitsBefore = 0, digitsAfter = 0;
    bool point = false;
    for (; i < num.size(); ++i) {
        char c = num[i];
        if (c == '.') {
            if (point)
                fail("birden çok nokta: " + std::string(num));
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            fail("sayı değil: " + std::string(num));
        int d = c - '0';
        // The check comes before the subtraction, so acc never passes the lowest int64.
        // "-9223372036854775808" parses; the same digits without a sign fail when negated below.
        if (!mul10(acc) || acc < std::numeric_limits<std::int64_t>::min() + d)
            fail("sayı çok büyük: " + std::string(num));
        acc -= d;
        (point ? digitsAfter : digitsBefore)++;
    }
    if (digitsBefore + digitsAfter == 0)
        fail("sayı yok: " + std::string(num));
    if (point && digitsAfter == 0)
        fail("noktadan sonra rakam yok: " + std::string(num));
    if (!negative) {
        if (acc == std::numeric_limits<std::int64_t>::min())
            fail("sayı çok büyük: " + std::string(num));
        acc = -acc;
    }
    Parsed p{acc, digitsAfter, std::nullopt};
    // The second word becomes the unit only when there are exactly two words.
    if (w.count == 2)
        p.birim = std::string(w.second);
    return p;
}

std::string formatNumber(std::int64_t deger, std::optional<int> noktaninYeri)
{
    if (!noktaninYeri || *noktaninYeri <= 0)
        return std::to_string(deger);
    // Magnitude as unsigned so the lowest int64 is safe.
    std::uint64_t mag = deger < 0 ? 0 - static_cast<std::uint64_t>(deger) : static_cast<std::uint64_t>(deger);
    std::string digits = std::to_string(mag);
    std::size_t n = static_cast<std::size_t>(*noktaninYeri);
    // Padding leaves at least one digit before the point: 5 with 2 decimals becomes "005", then
    // "0.05"; -2000 with 2 gives "-20.00".
    if (digits.size() < n + 1)
        digits.insert(0, n + 1 - digits.size(), '0');
    digits.insert(digits.size() - n, 1, '.');
    if (deger < 0)
        digits.insert(0, 1, '-');
    return digits;
}

}  // namespace

Agirlik::Agirlik(Raw, std::int64_t deger, std::optional<std::string> birim,
                 std::optional<int> noktaninYeri)
    : deger_(deger), birim_(std::move(birim)), noktaninYeri_(noktaninYeri)
{
    // Only the lower bound of the value is checked; the decimals may be absent but otherwise must
    // lie from 0 to MAX_NOKTANIN_YERI.
    if (deger_ < MIN_DEGER)
        fail("alt sınırın altında: " + std::to_string(deger_));
    if (noktaninYeri_ && (*noktaninYeri_ < 0 || *noktaninYeri_ > MAX_NOKTANIN_YERI))
        fail("ondalık sayısı geçersiz: " + std::to_string(*noktaninYeri_));
    text_ = stringDegerGetir();
    if (birim_ && !birim_->empty()) {
        text_ += ' ';
        text_ += *birim_;
    }
}

Agirlik Agirlik::make(std::optional<std::int64_t> deger, std::optional<std::string> birim,
                      std::optional<int> noktaninYeri, std::string_view string, bool kontrolEt)
{
    // a text without kontrolEt does not look at the division
    std::shared_ptr<const Agirlik> div;
    // With no division installed, div stays null, and neither filling nor rescaling happens.
    if (string.empty() || kontrolEt)
        div = util::taksimatPtr();
    if (!string.empty()) {
        Parsed p = parse(string);
        deger = p.deger;
        noktaninYeri = p.noktaninYeri;
        birim = std::move(p.birim);
    } else {
        if (!deger)
            fail("değer yok");
        if (div) {
            if (!birim)
                birim = div->birim();
            if (!noktaninYeri)
                noktaninYeri = div->noktaninYeri();
        }
    }
    std::int64_t v = *deger;
    if (kontrolEt && div) {
        // An absent unit adopts the division's. A different unit fails, and so does any unit when
        // the division has none.
        if (birim && birim != div->birim())
            fail("birim bölüntüden farklı: " + *birim);
        birim = div->birim();
        if (noktaninYeri) {
            // Example: 12345 with 3 decimals against a 2-decimal division becomes 1235, and 125
            // with 1 decimal becomes 1250. An absent noktaninYeri keeps the value as it is and
            // just takes the division's decimals.
            int hedef = div->noktaninYeri().value_or(0);
            for (int n = *noktaninYeri; n > hedef; --n)
                v = dropDigit(v);
            for (int n = *noktaninYeri; n < hedef; ++n)
                if (!mul10(v))
                    fail("sayı çok büyük");
        }
        noktaninYeri = div->noktaninYeri();
    }
    return Agirlik(Raw{}, v, std::move(birim), noktaninYeri);
}

// Delegates to make() with an empty text, so the value path applies.
Agirlik::Agirlik(std::int64_t deger, std::optional<std::string> birim,
                 std::optional<int> noktaninYeri, bool kontrolEt)
    : Agirlik(make(deger, std::move(birim), noktaninYeri, {}, kontrolEt))
{
}

Agirlik Agirlik::fromString(std::string_view text, bool kontrolEt)
{
    // Rejected here because an empty text would send make() down the value path with no deger.
    if (text.empty())
        fail("boş metin");
    return make(std::nullopt, std::nullopt, std::nullopt, text, kontrolEt);
}

Agirlik Agirlik::withoutDivision(std::int64_t deger, std::optional<std::string> birim,
                                 std::optional<int> noktaninYeri)
{
    return Agirlik(Raw{}, deger, std::move(birim), noktaninYeri);
}

std::string Agirlik::stringDegerGetir() const
{
    return formatNumber(deger_, noktaninYeri_);
}

void Agirlik::validate() const
{
    if (deger_ <= 0)
        fail("sıfırdan büyük değil: " + text_);
}

bool Agirlik::uyumlumu(const Agirlik& x) const noexcept
{
    // Absent decimals do not match 0 decimals.
    return birim_ == x.birim_ && noktaninYeri_ == x.noktaninYeri_;
}

Agirlik Agirlik::operator+(std::int64_t x) const
{
    std::int64_t r;
    // The builtin catches overflow. The sum then goes through value construction, so its unit and
    // decimals come from the installed division rather than from this weight, and a result below
    // MIN_DEGER fails.
    if (__builtin_add_overflow(deger_, x, &r))
        fail("toplama taştı");
    return Agirlik(r);
}

Agirlik Agirlik::operator-(std::int64_t x) const
{
    std::int64_t r;
    if (__builtin_sub_overflow(deger_, x, &r))
        fail("çıkarma taştı");
    return Agirlik(r);
}

// Only x's raw value is used; its unit and decimals are not compared.
Agirlik Agirlik::operator+(const Agirlik& x) const { return *this + x.deger_; }
Agirlik Agirlik::operator-(const Agirlik& x) const { return *this - x.deger_; }

namespace util {

std::shared_ptr<const Agirlik> taksimatPtr()
{
    // Copying the pointer under the lock lets a caller keep using the division after another
    // thread replaces it.
    std::lock_guard lock(taksimatMutex);
    return taksimatValue;
}

std::optional<Agirlik> TAKSIMAT()
{
    auto p = taksimatPtr();
    if (!p)
        return std::nullopt;
    return *p;
}

void setTaksimat(std::optional<Agirlik> taksimat)
{
    // The shared object is built before locking, so the lock covers only the swap; nullopt clears
    // the division.
    auto p = taksimat ? std::make_shared<const Agirlik>(std::move(*taksimat)) : nullptr;
    std::lock_guard lock(taksimatMutex);
    taksimatValue = std::move(p);
}

}  // namespace util

}  // namespace zozere
