// Locale collation of user texts (code values, operator names, plates) and the
// white-space rules of the name records. ICU underneath.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace zozere {

class Collation {
public:
    // Collator of an ICU locale name such as "tr_TR" or "en_US"; the root order for "".
    explicit Collation(const std::string& localeName);
    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

    const std::string& localeName() const noexcept { return localeName_; }
    // Negative, zero or positive. Safe from any thread.
    int compare(std::string_view a, std::string_view b) const;
    bool less(std::string_view a, std::string_view b) const { return compare(a, b) < 0; }

    // The collation in force: the installed one, else one for the user's locale
    // (Translation::userLocaleName), made on first use.
    static std::shared_ptr<const Collation> get();
    // Pins a collation (tests, or a program that knows better); nullptr goes back
    // to the user's locale on the next get().
    static void install(std::shared_ptr<const Collation> c);

private:
    struct Impl;
    std::string localeName_;
    std::unique_ptr<Impl> impl_;
};

// Ordering of texts by the collation in force.
inline bool collateLess(std::string_view a, std::string_view b)
{
    return Collation::get()->less(a, b);
}

namespace text {

// Unicode white space (ICU White_Space).
bool isWhiteSpace(char32_t c);
// Leading and trailing white space removed.
std::string strip(std::string_view s);
// Stripped, and every inner run of white space made one blank.
std::string collapse(std::string_view s);

}  // namespace text

}  // namespace zozere
