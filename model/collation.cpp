/*
 * Wraps an ICU collator for ordering UTF-8 texts, and provides Unicode white-space stripping and
 * collapsing. A Collation owns its collator behind a mutex; when ICU cannot open one, compare()
 * falls back to byte order. get() hands out one shared instance, made lazily for the user's locale
 * unless install() has pinned another.
 */
#include "collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <mutex>

#include "log.h"
#include "translation.h"

namespace zozere {

struct Collation::Impl {
    std::unique_ptr<icu::Collator> collator;
    mutable std::mutex mutex;
};

Collation::Collation(const std::string& localeName) : localeName_(localeName), impl_(std::make_unique<Impl>())
{
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale locale = localeName.empty() ? icu::Locale::getRoot() : icu::Locale(localeName.c_str());
    impl_->collator.reset(icu::Collator::createInstance(locale, status));
    // A failed locale falls back to the root order; if even that fails, the collator stays null
    // and compare() uses byte order.
    if (U_FAILURE(status) || !impl_->collator) {
        logWarning("Sıralama için ICU collator açılamadı: " + localeName + ", kök sıralama kullanılıyor");
        status = U_ZERO_ERROR;
        impl_->collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            impl_->collator.reset();
    }
}

Collation::~Collation() = default;

int Collation::compare(std::string_view a, std::string_view b) const
{
    if (!impl_->collator)
        return a < b ? -1 : (b < a ? 1 : 0);
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult r;
    {
        // Serializes calls on the one collator that every thread using this Collation shares.
        std::lock_guard lock(impl_->mutex);
        r = impl_->collator->compareUTF8(
            icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
            icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
    }
    // An ICU error falls back to byte order instead of being reported.
    if (U_FAILURE(status))
        return a < b ? -1 : (b < a ? 1 : 0);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

namespace {
std::mutex installedMutex;
std::shared_ptr<const Collation> installed;
}  // namespace

std::shared_ptr<const Collation> Collation::get()
{
    std::lock_guard lock(installedMutex);
    // Made under the lock, so concurrent first calls share one instance; after install(nullptr)
    // the next call builds a fresh one.
    if (!installed)
        installed = std::make_shared<const Collation>(Translation::userLocaleName());
    return installed;
}

void Collation::install(std::shared_ptr<const Collation> c)
{
    std::lock_guard lock(installedMutex);
    installed = std::move(c);
}

namespace text {

bool isWhiteSpace(char32_t c)
{
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

namespace {

// Byte length of the white-space character at s[i], or 0.
std::size_t whiteAt(std::string_view s, std::size_t i)
{
    int32_t off = static_cast<int32_t>(i);
    UChar32 c;
    U8_NEXT(s.data(), off, static_cast<int32_t>(s.size()), c);
    // U8_NEXT gives a negative c for an ill-formed sequence, which counts as not white. A no-break
    // space, two bytes long, returns 2.
    if (c < 0 || !isWhiteSpace(static_cast<char32_t>(c)))
        return 0;
    return static_cast<std::size_t>(off) - i;
}

}  // namespace

std::string collapse(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    bool pendingBlank = false;
    std::size_t i = 0;
    while (i < s.size()) {
        if (std::size_t n = whiteAt(s, i)) {
            // Leading white space sets no pending blank, and trailing white space is never
            // emitted: "  a \t b  " becomes "a b".
            pendingBlank = !out.empty();
            i += n;
            continue;
        }
        if (pendingBlank)
            out += ' ';
        pendingBlank = false;
        // Copies one byte. A continuation byte is never taken as white space, so multi-byte
        // characters pass through whole.
        out += s[i++];
    }
    return out;
}

std::string strip(std::string_view s)
{
    std::size_t begin = 0, end = 0, i = 0;
    bool seen = false;
    while (i < s.size()) {
        if (std::size_t n = whiteAt(s, i)) {
            i += n;
            continue;
        }
        if (!seen)
            begin = i;
        seen = true;
        // Advance over one whole character so `end` lands on a boundary.
        int32_t off = static_cast<int32_t>(i);
        UChar32 c;
        U8_NEXT(s.data(), off, static_cast<int32_t>(s.size()), c);
        (void)c;
        i = static_cast<std::size_t>(off);
        // end marks the byte after the last non-white character: "  ab  " gives begin 2 and end 4,
        // hence "ab".
        end = i;
    }
    return seen ? std::string(s.substr(begin, end - begin)) : std::string();
}

}  // namespace text

}  // namespace zozere
