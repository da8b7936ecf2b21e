// Version texts: three dot-separated numbers, optionally a blank and more text.
#pragma once

#include <string>

namespace zozere {

class Version {
public:
    explicit Version(std::string text = {}) : string_(std::move(text)) {}

    const std::string& string() const noexcept { return string_; }
    // Throw std::invalid_argument when the part is missing or not an integer in 0..999.
    int major() const;
    int minor() const;
    int revision() const;
    // Throws exactly when one of the three numbers cannot be read.
    void kontrolEt() const;
    bool valid() const noexcept;

    friend bool operator==(const Version& a, const Version& b) { return a.string_ == b.string_; }
    // Ordering by the three numbers; throws std::invalid_argument for an unreadable version.
    friend bool operator<(const Version& a, const Version& b) { return a.key() < b.key(); }
    friend bool operator>(const Version& a, const Version& b) { return b < a; }
    friend bool operator<=(const Version& a, const Version& b) { return !(b < a); }
    friend bool operator>=(const Version& a, const Version& b) { return !(a < b); }

    // "001000011" for 1.0.11.
    std::string key() const;

private:
    std::string string_;
};

}  // namespace zozere
