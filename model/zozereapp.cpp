/*
 * Brings the program up and down and holds its INI options file. initialize parses the command
 * line and ends the process on help or on an error. It opens the log only in debug mode, picks the
 * language from the command line or else from the options file, and raises the system timer
 * resolution, which finalize undoes after closing the log. ZozereConfig reads the whole file once
 * in its constructor into ordered sections with lower-cased keys and answers lookups with
 * %-interpolation. kaydet writes the file back stamped with the application version, which lets
 * eski recognise a file written by an older version.
 */
#include "zozereapp.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "log.h"
#include "timerresolution.h"
#include "translation.h"
#include "util.h"
#include "zozereexception.h"

namespace fs = std::filesystem;

namespace zozere {

const Version ZozereApp::VERSION{"1.0.11"};

ZozereApp& ZozereApp::getInstance()
{
    static ZozereApp instance;
    return instance;
}

// A non-empty ZOZERE_DIR wins; an empty one counts as unset and the platform default is used. The
// options file path is built from this root.
fs::path ZozereApp::DIR()
{
    if (const char* d = std::getenv("ZOZERE_DIR"); d && *d)
        return fs::path(d);
#ifdef _WIN32
    return fs::path("C:\\FEXA\\zozere");
#else
    return fs::path("/opt/FEXA/zozere");
#endif
}

namespace {

const char* USAGE = "usage: %s [-h] [-d] [-s] [-l LANG]\n";

// The buffer is fixed at 512 bytes, so snprintf cuts a very long program name short rather than
// overflowing.
std::string usageFor(const char* prog)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, USAGE, prog);
    return buf;
}

}  // namespace

// Returns nothing when the program should go on, 0 after help (message meant for stdout) and 2 on
// a bad option (message meant for stderr). Words not starting with '-', and a lone '-', are
// skipped; '--' stops the scan. Example: 'zozere -ds -l tr' sets debug, setup and lang 'tr'.
std::optional<int> ZozereApp::parseCommandLine(int argc, const char* const* argv, Options& out,
                                               std::string& message)
{
    std::string prog = argc > 0 && argv[0] ? fs::path(argv[0]).filename().string() : "zozere";
    auto fail = [&](const std::string& why) {
        message = usageFor(prog.c_str()) + prog + ": error: " + why + "\n";
        return std::optional<int>(2);
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i] ? argv[i] : "";
        if (a == "--") break;
        if (a == "-h" || a == "--help") {
            message = usageFor(prog.c_str()) +
                      "\noptions:\n  -h, --help\n  -d, --debug\n  -s, --setup\n  -l LANG, --lang LANG\n";
            return 0;
        }
        if (a == "--debug") { out.debug = true; continue; }
        if (a == "--setup") { out.setup = true; continue; }
        // Both '--lang tr' and '--lang=tr' are taken; '--lang=' gives an empty language rather
        // than an error, since only a size over six is checked.
        if (a == "--lang" || a.rfind("--lang=", 0) == 0) {
            if (a.size() > 6) {
                out.lang = a.substr(7);
            } else if (i + 1 < argc && argv[i + 1] && argv[i + 1][0] != '-') {
                out.lang = argv[++i];
            } else {
                return fail("argument -l/--lang: expected one argument");
            }
            continue;
        }
        if (a.size() > 1 && a[0] == '-' && a[1] == '-')
            return fail("unrecognized arguments: " + a);
        // Letters are read left to right, and 'l' ends the cluster, taking the rest as its value:
        // '-dltr' sets debug and lang 'tr', and '-l=tr' also gives 'tr'. An 'h' here prints only
        // the usage line, without the option list.
        if (a.size() > 1 && a[0] == '-') {
            // clustered short options: -ds, -ltr, -d -l tr
            for (std::size_t k = 1; k < a.size(); ++k) {
                char c = a[k];
                if (c == 'd') out.debug = true;
                else if (c == 's') out.setup = true;
                else if (c == 'h') {
                    message = usageFor(prog.c_str());
                    return 0;
                } else if (c == 'l') {
                    if (k + 1 < a.size()) {
                        std::string v = a.substr(k + 1);
                        out.lang = v[0] == '=' ? v.substr(1) : v;
                    } else if (i + 1 < argc && argv[i + 1] && argv[i + 1][0] != '-') {
                        out.lang = argv[++i];
                    } else {
                        return fail("argument -l/--lang: expected one argument");
                    }
                    break;
                } else {
                    return fail("unrecognized arguments: " + a);
                }
            }
            continue;
        }
        // other arguments are ignored
    }
    return std::nullopt;
}

void ZozereApp::initialize(int argc, const char* const* argv)
{
    Options o;
    std::string message;
    // Help and errors end the process right here, before logging or translation are set up.
    if (auto status = parseCommandLine(argc, argv, o, message)) {
        (*status == 0 ? std::cout : std::cerr) << message;
        std::exit(*status);
    }
    setup_ = o.setup;
    debugging_ = o.debug;
    programPath_ = argc > 0 && argv[0] ? argv[0] : "zozere";
    // The log opens only with -d and always at DEBUG level, in the file that logPathFor derives
    // from argv[0].
    initLogging(o.debug, "DEBUG", programPath_);
    // Language comes after logging so that its choice is logged; when no usable code was given,
    // this is where the options singleton is first read.
    initTranslation(o.lang);
    initWindowsSleep();
    logInfo("ZozereApp.initialize OK");
}

// Strips a trailing '.exe' in any letter case and appends '.log': 'C:\zozere\zozere.EXE' gives
// 'C:\zozere\zozere.log', and '/opt/x/zozere' gives '/opt/x/zozere.log'. A name shorter than four
// characters is kept whole.
std::string ZozereApp::logPathFor(const std::string& programPath)
{
    std::string p = programPath;
    if (p.size() >= 4) {
        std::string tail = p.substr(p.size() - 4);
        for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (tail == ".exe")
            p.resize(p.size() - 4);
    }
    return p + ".log";
}

void ZozereApp::initLogging(bool enable, const std::string& level, const std::string& programPath)
{
    // Disabled logging still closes any log already open, so calling this again with false turns
    // logging off.
    if (!enable) {
        logClose();
        return;
    }
    logOpen(logPathFor(programPath), parseLogLevel(level));
}

void ZozereApp::initTranslation(const std::optional<std::string>& language)
{
    std::shared_ptr<const Language> lang;
    bool requested = false;
    // Order of choice is a code from the command line if Language::fromCode knows it, otherwise
    // the options file. If reading the file throws, lang stays empty and setLanguage receives a
    // null pointer.
    if (language) {
        logInfo("Talep edilen dil: " + *language);
        lang = Language::fromCode(*language);
        if (lang)
            requested = true;
        else
            logInfo("Talep edilen dil bulunamadı");
    }
    if (!requested) {
        try {
            lang = Language::cfgDenGetir(ZozereConfig::getInstance());
        } catch (const std::exception&) {
            lang.reset();
        }
    }
    try {
        Translation::getInstance().setLanguage(lang);
    } catch (const std::exception& e) {
        // The last resort, Turkish, has no catalogue: nothing to show the program in.
        logError(std::string("Dil yüklenemedi: ") + e.what());
        const fs::path katalog =
            Translation::DIR() / "tr" / "LC_MESSAGES" / (std::string(Translation::DOMAIN) + ".mo");
        throw ZozereException(format(_("The message catalogue %s cannot be read. The program cannot start."),
                                     katalog.string()));
    }
}

void ZozereApp::initWindowsSleep()
{
    // Remembers whether the one-millisecond period was granted, so finalize ends it only when it
    // was begun.
    timeBeginPeriod_ = platform::beginTimerPeriod(1);
}

void ZozereApp::finalize()
{
    logClose();
    // Clearing the flag makes a second finalize leave the timer alone.
    if (timeBeginPeriod_) {
        platform::endTimerPeriod(1);
        timeBeginPeriod_ = false;
    }
}

// Goes through translation on each call, so it follows the language set by initTranslation.
std::string ZozereApp::programIsmi() const { return _("FEXA Truck Scale"); }
std::string ZozereApp::firmaIsmi() const { return "FEXA Tartı Sistemleri"; }
std::string ZozereApp::adres() const { return "Organize Sanayi Bölgesi 12. Cadde No: 7, Konya"; }
std::string ZozereApp::tel() const { return "+90 332 555 01 10"; }
std::string ZozereApp::faks() const { return "+90 332 555 01 11"; }
std::string ZozereApp::email() const { return "destek@fexa.com.tr"; }
std::string ZozereApp::webSitesi() const { return "http://www.fexa.com.tr"; }

// ---- options file ----

fs::path ZozereConfig::DIR() { return ZozereApp::DIR() / "data"; }
fs::path ZozereConfig::PATH() { return DIR() / (std::string(FILE_BASE) + FILE_EXT); }

namespace {

// Holds the lazily built options object; a unique_ptr rather than a function-local object, so
// resetInstance can drop it and the next getInstance rereads the file.
std::unique_ptr<ZozereConfig>& configSlot()
{
    static std::unique_ptr<ZozereConfig> instance;
    return instance;
}

// Returns an empty string for all-blank input; otherwise both ends lose spaces, tabs and line-end
// characters.
std::string stripBlanks(std::string_view s)
{
    auto b = s.find_first_not_of(" \t\r\n\f\v");
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n\f\v");
    return std::string(s.substr(b, e - b + 1));
}

// Lowers ASCII only: letters outside A-Z keep their case.
std::string lower(std::string s)
{
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Rejects what the reader would not give back: '%' outside %% and %(name)s.
void checkSettable(const std::string& val)
{
    // Mirrors interpolate's syntax rules so get can parse what is stored: '50%%' and '%(base)s/x'
    // pass, while '50%' and '%(base' throw. A line break is refused because serialize would turn
    // it into a continuation line.
    if (val.find_first_of("\r\n") != std::string::npos)
        throw IniError("value holds a line break");
    for (std::size_t i = 0; i < val.size(); ++i) {
        if (val[i] != '%') continue;
        if (i + 1 < val.size() && val[i + 1] == '%') { ++i; continue; }
        if (i + 1 < val.size() && val[i + 1] == '(') {
            auto close = val.find(")s", i + 2);
            if (close != std::string::npos) { i = close + 1; continue; }
        }
        throw IniError("invalid interpolation syntax in '" + val + "' at position " + std::to_string(i));
    }
}

}  // namespace

// Any read failure (missing file, open or read error, bad syntax) leaves ok_ false without telling
// the caller. A file that parses but lacks or garbles genel/surum is still ok, with no version,
// and eski treats it as old.
ZozereConfig::ZozereConfig(fs::path path) : path_(std::move(path))
{
    std::error_code ec;
    if (!fs::is_regular_file(path_, ec))
        return;
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (!in.good() && !in.eof())
        return;
    if (!parse(buf.str()))
        return;
    try {
        Version v(get("genel", "surum"));
        v.kontrolEt();
        version_ = v;
        logDebug("Seçenekler dosyasının sürümü " + v.string() + ".");
    } catch (const std::exception&) {
        logDebug("Seçenekler dosyasının sürümü anlaşılamadı.");
    }
    ok_ = true;
}

ZozereConfig& ZozereConfig::getInstance()
{
    auto& slot = configSlot();
    if (!slot)
        slot = std::make_unique<ZozereConfig>(PATH());
    return *slot;
}

void ZozereConfig::resetInstance() { configSlot().reset(); }

// Reads line by line. A UTF-8 byte-order mark on the first line and a trailing CR are dropped, '#'
// and ';' lines are skipped, and indented lines extend the previous value with '\n'. Text before
// any header, an unclosed '[', a duplicate section or key, or a line without '=' or ':' makes it
// return false.
bool ZozereConfig::parse(const std::string& text)
{
    sections_.clear();
    Section* cur = nullptr;
    std::string* lastValue = nullptr;
    std::istringstream in(text);
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first) {
            first = false;
            if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string s = stripBlanks(line);
        if (s.empty()) {
            // A blank line ends a value, so an indented line after it is parsed as a new key
            // instead of a continuation.
            lastValue = nullptr;
            continue;
        }
        if (s[0] == '#' || s[0] == ';')
            continue;
        // Tested on the raw line, since stripping has removed the indentation from s. Comment
        // lines do not end a value, so a continuation can resume after one.
        bool indented = line[0] == ' ' || line[0] == '\t';
        if (indented && lastValue) {  // continuation of the previous value
            *lastValue += "\n" + s;
            continue;
        }
        if (s.front() == '[') {
            auto close = s.find(']');
            if (close == std::string::npos) return false;
            // The name is whatever lies between '[' and the first ']', unstripped; text after ']'
            // is ignored, and names compare case-sensitively.
            std::string name = s.substr(1, close - 1);
            if (find(name)) return false;  // duplicate section
            sections_.push_back({name, {}});
            cur = &sections_.back();
            lastValue = nullptr;
            continue;
        }
        if (!cur) return false;  // no section header
        // The first '=' or ':' splits the line, so 'a = b:c' gives key 'a' and value 'b:c'.
        auto d = s.find_first_of("=:");
        if (d == std::string::npos || d == 0) return false;
        std::string key = lower(stripBlanks(std::string_view(s).substr(0, d)));
        if (key.empty()) return false;
        std::string val = stripBlanks(std::string_view(s).substr(d + 1));
        for (auto& [k, v] : cur->items)
            if (k == key) return false;  // duplicate key
        cur->items.emplace_back(key, val);
        // Taken right after emplace_back and cleared when a new section starts, before this vector
        // can grow again.
        lastValue = &cur->items.back().second;
    }
    return true;
}

ZozereConfig::Section* ZozereConfig::find(const std::string& sec)
{
    for (auto& s : sections_)
        if (s.name == sec) return &s;
    return nullptr;
}

const ZozereConfig::Section* ZozereConfig::find(const std::string& sec) const
{
    for (auto& s : sections_)
        if (s.name == sec) return &s;
    return nullptr;
}

// Section names must match exactly; option names are lowered first, so 'Surum' finds 'surum'. A
// missing section and a missing option raise different IniError messages.
std::string ZozereConfig::getRaw(const std::string& sec, const std::string& opt) const
{
    const Section* s = find(sec);
    if (!s) throw IniError("No section: '" + sec + "'");
    std::string key = lower(opt);
    for (auto& [k, v] : s->items)
        if (k == key) return v;
    throw IniError("No option '" + key + "' in section: '" + sec + "'");
}

// Expands '%%' to '%' and '%(name)s' to the interpolated raw value of name in the same section.
// Example: base='/opt' and yol='%(base)s/data' give '/opt/data'. The depth cap of ten stops a
// value that refers to itself, directly or in a loop, from recursing without end.
std::string ZozereConfig::interpolate(const std::string& sec, const std::string& value, int depth) const
{
    if (depth > 10)
        throw IniError("interpolation too deep in section '" + sec + "'");
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') { out.push_back(value[i]); continue; }
        if (i + 1 < value.size() && value[i + 1] == '%') { out.push_back('%'); ++i; continue; }
        if (i + 1 < value.size() && value[i + 1] == '(') {
            auto close = value.find(")s", i + 2);
            if (close == std::string::npos)
                throw IniError("bad interpolation variable reference '" + value + "'");
            out += interpolate(sec, getRaw(sec, value.substr(i + 2, close - i - 2)), depth + 1);
            i = close + 1;
            continue;
        }
        throw IniError("'%' must be followed by '%' or '(', found: '" + value.substr(i) + "'");
    }
    return out;
}

std::string ZozereConfig::get(const std::string& sec, const std::string& opt) const
{
    return interpolate(sec, getRaw(sec, opt), 0);
}

bool ZozereConfig::has(const std::string& sec, const std::string& opt) const
{
    const Section* s = find(sec);
    if (!s) return false;
    std::string key = lower(opt);
    for (auto& [k, v] : s->items)
        if (k == key) return true;
    return false;
}

bool ZozereConfig::hasSection(const std::string& sec) const { return find(sec) != nullptr; }

std::vector<std::string> ZozereConfig::sections() const
{
    std::vector<std::string> r;
    for (auto& s : sections_) r.push_back(s.name);
    return r;
}

std::vector<std::string> ZozereConfig::options(const std::string& sec) const
{
    std::vector<std::string> r;
    if (const Section* s = find(sec))
        for (auto& [k, v] : s->items) r.push_back(k);
    return r;
}

// Validates before changing anything, so a rejected value leaves the data unchanged. A missing
// section is appended; an existing key keeps its place and only its value changes.
void ZozereConfig::set(const std::string& sec, const std::string& opt, const std::string& val)
{
    checkSettable(val);
    Section* s = find(sec);
    if (!s) {
        sections_.push_back({sec, {}});
        s = &sections_.back();
    }
    std::string key = lower(opt);
    for (auto& [k, v] : s->items)
        if (k == key) {
            v = val;
            return;
        }
    s->items.emplace_back(key, val);
}

void ZozereConfig::removeSection(const std::string& sec)
{
    // Removing a section that is not there does nothing.
    std::erase_if(sections_, [&](const Section& s) { return s.name == sec; });
}

// Sections and keys come out in stored order, with CRLF line ends and a blank line after each
// section. A '\n' inside a value becomes CRLF plus a tab, so parse reads it back as a
// continuation: 'a\nb' is written as 'a\r\n\tb'. Stepping p by two skips past the inserted
// newline.
std::string ZozereConfig::serialize() const
{
    std::string out;
    for (auto& s : sections_) {
        out += "[" + s.name + "]\r\n";
        for (auto& [k, v] : s.items) {
            std::string val = v;
            for (std::size_t p = 0; (p = val.find('\n', p)) != std::string::npos; p += 2)
                val.replace(p, 1, "\r\n\t");
            out += k + " = " + val + "\r\n";
        }
        out += "\r\n";
    }
    return out;
}

bool ZozereConfig::eski() const
{
    // A file with no readable version counts as old, and so does one whose comparison throws.
    if (!version_) return true;
    try {
        return *version_ < ZozereApp::VERSION;
    } catch (const std::exception&) {
        return true;
    }
}

// The version is stamped into the data first so the written file carries it, but version_ is
// updated only after the write succeeds. On failure the stamp stays in memory and a
// ZozereException is thrown.
void ZozereConfig::kaydet(const std::optional<fs::path>& izinKaynagi)
{
    auto fail = [](const std::string& cause) {
        throw ZozereException(format(_("Could not save program options.\nError: %r."), cause));
    };
    set("genel", "surum", ZozereApp::VERSION.string());
    // A bare file name is saved in the current directory; a missing folder is created together
    // with its parents.
    fs::path folder = path_.has_parent_path() ? path_.parent_path() : fs::path(".");
    std::error_code ec;
    if (!fs::exists(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) fail(ec.message() + ": " + folder.string());
    }
    try {
        util::dosyaYaz(path_, serialize(), izinKaynagi);
    } catch (const std::system_error& e) {
        fail(e.code().message() + ": " + path_.string());
    }
    version_ = ZozereApp::VERSION;
}

}  // namespace zozere
