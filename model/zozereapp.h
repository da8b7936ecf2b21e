// The application object (command line, log, language, timer resolution) and
// the INI options file.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "version.h"

namespace zozere {

class ZozereApp {
public:
    static ZozereApp& getInstance();
    static const Version VERSION;  // "1.0.11"
    // Installation root: $ZOZERE_DIR, else /opt/FEXA/zozere (C:\FEXA\zozere on Windows).
    static std::filesystem::path DIR();

    // Parses the command line, starts the log, chooses the language, sets the
    // timer resolution. Ends the process on a command-line error (status 2);
    // throws ZozereException when the program cannot start (no catalogue for
    // the last-resort language).
    void initialize(int argc, const char* const* argv);
    void finalize();

    // Command line only; returns the exit status to end with, or nothing to go on.
    struct Options {
        bool debug = false;
        bool setup = false;
        std::optional<std::string> lang;
    };
    static std::optional<int> parseCommandLine(int argc, const char* const* argv, Options& out,
                                               std::string& usageOrError);

    void initLogging(bool enable, const std::string& level, const std::string& programPath);
    // Throws ZozereException when not even the Turkish catalogue can be loaded.
    void initTranslation(const std::optional<std::string>& language);
    void initWindowsSleep();

    bool setup() const noexcept { return setup_; }
    bool debugging() const noexcept { return debugging_; }
    bool timeBeginPeriod() const noexcept { return timeBeginPeriod_; }
    const std::string& programPath() const noexcept { return programPath_; }

    std::string programIsmi() const;  // "FEXA Truck Scale", translated
    std::string firmaIsmi() const;
    std::string adres() const;
    std::string tel() const;
    std::string faks() const;
    std::string email() const;
    std::string webSitesi() const;

    // Log file for a program started as `programPath` (".exe" stripped, ".log" added).
    static std::string logPathFor(const std::string& programPath);

private:
    ZozereApp() = default;
    bool setup_ = false;
    bool debugging_ = false;
    bool timeBeginPeriod_ = false;
    std::string programPath_;
};

// Error of the INI reader (missing section or key, bad interpolation, lone '%').
class IniError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ZozereConfig {
public:
    static std::filesystem::path DIR();   // DIR of ZozereApp + "data"
    static constexpr const char* FILE_BASE = "secenekler";
    static constexpr const char* FILE_EXT = ".ini";
    static std::filesystem::path PATH();  // DIR/secenekler.ini

    explicit ZozereConfig(std::filesystem::path path = PATH());
    // The installation's options file, read on the first call.
    static ZozereConfig& getInstance();
    // For tests: forget the singleton so the next getInstance reads the file again.
    static void resetInstance();

    // Interpolated value (%% and %(key)s); throws IniError when missing.
    std::string get(const std::string& sec, const std::string& opt) const;
    // The value as stored, without interpolation; throws IniError when missing.
    std::string getRaw(const std::string& sec, const std::string& opt) const;
    bool has(const std::string& sec, const std::string& opt) const;
    bool hasSection(const std::string& sec) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> options(const std::string& sec) const;
    // Throws IniError for a lone '%' or a line break in the value.
    void set(const std::string& sec, const std::string& opt, const std::string& val);
    void removeSection(const std::string& sec);
    // Writes the whole file atomically; ZozereException on failure. A copy of
    // another options file names it, so the file takes that one's mode.
    void kaydet(const std::optional<std::filesystem::path>& izinKaynagi = std::nullopt);
    // The file text as kaydet writes it.
    std::string serialize() const;

    const std::filesystem::path& path() const noexcept { return path_; }
    bool ok() const noexcept { return ok_; }
    const std::optional<Version>& version() const noexcept { return version_; }
    bool eski() const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> items;  // lower-case key, raw value
    };
    bool parse(const std::string& text);
    std::string interpolate(const std::string& sec, const std::string& value, int depth) const;
    Section* find(const std::string& sec);
    const Section* find(const std::string& sec) const;

    std::filesystem::path path_;
    bool ok_ = false;
    std::optional<Version> version_;
    std::vector<Section> sections_;
};

}  // namespace zozere
