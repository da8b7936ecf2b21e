// Languages, the message catalogue and text formatting.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace zozere {

class ZozereConfig;

class Language {
public:
    virtual ~Language() = default;
    virtual const std::string& kod() const = 0;       // "tr" or "en"
    virtual const std::string& encoding() const = 0;  // "CP857" or "CP819"
    virtual std::string upper(std::string_view s) const = 0;

    // Language named by `dil` of section `genel`; throws std::runtime_error otherwise.
    static std::shared_ptr<const Language> cfgDenGetir(const ZozereConfig& cfg);
    void cfgYeKaydet(ZozereConfig& cfg) const;
    // Look-up in the language table ("tr", "tr_TR", "en", "en_AU", ...); exact match.
    static std::shared_ptr<const Language> fromCode(std::string_view code);
};

class Turkish : public Language {
public:
    const std::string& kod() const override;
    const std::string& encoding() const override;
    std::string upper(std::string_view s) const override;
};

class English : public Language {
public:
    const std::string& kod() const override;
    const std::string& encoding() const override;
    std::string upper(std::string_view s) const override;
};

// A loaded GNU gettext catalogue (.mo).
class Catalogue {
public:
    // Throws std::runtime_error when the file cannot be read or is not a catalogue.
    static Catalogue load(const std::filesystem::path& file);
    const std::string* find(std::string_view msgid) const;
    std::size_t size() const { return entries_.size(); }

private:
    std::map<std::string, std::string, std::less<>> entries_;
};

class Translation {
public:
    static Translation& getInstance();
    static std::filesystem::path DIR();
    static constexpr const char* DOMAIN = "zozere";

    // Current language; English until a language is installed.
    std::shared_ptr<const Language> language() const;
    // Installs `l` (or none) by the fallback order: l, the user locale, Turkish.
    // Throws when the last-resort Turkish catalogue cannot be loaded.
    void setLanguage(std::shared_ptr<const Language> l);
    std::string upper(std::string_view s) const;
    std::string translate(const char* msgid) const;

    // User locale name as language_COUNTRY (from LC_ALL, LC_MESSAGES, LANG); empty if none.
    static std::string userLocaleName();

    // For tests: back to English without a catalogue.
    void reset();

private:
    Translation() = default;
    std::optional<Catalogue> loadFor(const Language& l) const;
    static std::shared_ptr<const Language> fromLocale(const std::string& name);

    mutable std::mutex mutex_;
    std::shared_ptr<const Language> language_;
    std::shared_ptr<const Catalogue> catalogue_;
};

// Translates a message id in the current language.
std::string tr(const char* msgid);

using FormatArg = std::variant<std::string, long long, unsigned long long, double>;

namespace detail {
inline FormatArg toFormatArg(const std::string& v) { return v; }
inline FormatArg toFormatArg(std::string_view v) { return std::string(v); }
inline FormatArg toFormatArg(const char* v) { return std::string(v ? v : ""); }
inline FormatArg toFormatArg(double v) { return v; }
template <typename T>
    requires std::is_integral_v<T>
FormatArg toFormatArg(T v)
{
    if constexpr (std::is_signed_v<T>)
        return static_cast<long long>(v);
    else
        return static_cast<unsigned long long>(v);
}
}  // namespace detail

// printf-like filling of translated texts: %s %r %d %i %f %x with flags, width and
// precision ("%02d", "%-10s", "%.2f"); %% is a percent sign. Arguments are used in
// order; a missing argument leaves its spec as it stands, surplus ones are ignored.
std::string formatv(std::string_view fmt, const std::vector<FormatArg>& args);

template <typename... Args>
std::string format(std::string_view fmt, const Args&... args)
{
    return formatv(fmt, std::vector<FormatArg>{detail::toFormatArg(args)...});
}

}  // namespace zozere

// Message ids: `_` translates now, `N_` only marks for the catalogue.
#define _(s) ::zozere::tr(s)
#define N_(s) s
