/*
 * Runs the programs under test and watches what they do. A Session makes a temporary folder and
 * starts a Program in its own process group, with ZOZERE_UI_TRACE, ZOZERE_DIR and ZOZERE_PORT_MAP
 * set. Trace reads the JSON-lines file that the program writes, turns each complete line into an
 * Event, and waits for events with timeouts scaled by timeScale(). The waits share one cursor that
 * only moves forward, and a Mark lets a wait start at a chosen event. A timeout throws WaitTimeout
 * with the whole trace and the program's output. Keys and window focus go through xdotool, and
 * PtyPrinter puts a pseudo-terminal in place of a serial printer.
 */
#include "e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "model/comm.h"
#include "presenter/uitrace.h"

// Used twice: Program copies it into the launched program's environment, and run() passes it on
// unchanged.
extern char** environ;

namespace zozere::e2e {

namespace {

// E2E_TIME_SCALE, else the build's own (the sanitizer builds are slower).
double timeScale()
{
    // Computed once, on the first call. A value of zero or less, or one that atof cannot read
    // (atof gives 0), falls back to 1.0. For example, E2E_TIME_SCALE=2.5 turns a 100 ms timeout
    // into 250 ms.
    static const double scale = [] {
        const char* s = std::getenv("E2E_TIME_SCALE");
        const double v = s ? std::atof(s) : E2E_DEFAULT_TIME_SCALE;
        return v > 0 ? v : 1.0;
    }();
    return scale;
}

// --- JSON reading -------------------------------------------------------------

class Reader {
public:
    // Only a view is kept, so the text must outlive the Reader. Every method advances i_, and none
    // of them moves it back.
    explicit Reader(std::string_view s) : s_(s) {}

    // Skips only the four whitespace characters that JSON allows.
    void space()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n'))
            ++i_;
    }
    // Consumes `c` only when it is the next character after whitespace. Otherwise only the
    // whitespace is consumed.
    bool eat(char c)
    {
        space();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // True only when nothing but whitespace is left.
    bool atEnd()
    {
        space();
        return i_ == s_.size();
    }

    // Appends the unescaped text to `out` and never clears it first. On false, `out` and the
    // position are left part-way, and every caller then gives up on the line.
    bool string(std::string& out)
    {
        space();
        if (i_ >= s_.size() || s_[i_] != '"')
            return false;
        ++i_;
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"')
                return true;
            // A raw control character inside a string is not valid JSON, so the whole line is
            // refused.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size())
                return false;
            const char e = s_[i_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp;
                if (!hex4(cp))
                    return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned lo;
                    if (i_ + 1 < s_.size() && s_[i_] == '\\' && s_[i_ + 1] == 'u') {
                        i_ += 2;
                        if (!hex4(lo) || lo < 0xDC00 || lo > 0xDFFF)
                            return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                    } else {
                        return false;
                    }
                }
                utf8(out, cp);
                break;
            }
            // Any escape letter not listed above makes the string invalid.
            default: return false;
            }
        }
        // Reached when the text ends before the closing quote.
        return false;
    }

    // Any value; strings unescaped, the rest kept as written.
    bool value(Json& out)
    {
        space();
        if (i_ >= s_.size())
            return false;
        const char c = s_[i_];
        if (c == '"') {
            out.type = Json::Type::String;
            return string(out.text);
        }
        // Objects and arrays are not parsed. Their raw text, brackets included, is kept as an
        // Other value.
        if (c == '{' || c == '[') {
            const std::size_t start = i_;
            if (!skipNested())
                return false;
            out.type = Json::Type::Other;
            out.text = std::string(s_.substr(start, i_ - start));
            return true;
        }
        // A scalar runs up to the next comma, closing bracket or space. For example, "12.5"
        // becomes a Number, while "tru" fails the number check below.
        const std::size_t start = i_;
        while (i_ < s_.size() && s_[i_] != ',' && s_[i_] != '}' && s_[i_] != ']' && s_[i_] != ' ')
            ++i_;
        out.text = std::string(s_.substr(start, i_ - start));
        if (out.text == "true" || out.text == "false") {
            out.type = Json::Type::Bool;
            return true;
        }
        if (out.text == "null") {
            out.type = Json::Type::Null;
            return true;
        }
        char* end = nullptr;
        std::strtod(out.text.c_str(), &end);
        if (out.text.empty() || *end != '\0')
            return false;
        out.type = Json::Type::Number;
        return true;
    }

private:
    // Reads exactly four hex digits, most significant first, in either case. For example, "00e9"
    // gives 0xE9.
    bool hex4(unsigned& cp)
    {
        if (i_ + 4 > s_.size())
            return false;
        cp = 0;
        for (int k = 0; k < 4; ++k) {
            const char h = s_[i_++];
            cp <<= 4;
            if (h >= '0' && h <= '9')
                cp |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f')
                cp |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                cp |= static_cast<unsigned>(h - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    // Writes the code point as one to four UTF-8 bytes. For example, 0xE9 becomes 0xC0|0x03 = C3,
    // then 0x80|0x29 = A9.
    static void utf8(std::string& out, unsigned cp)
    {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Skips a nested object or array, strings included.
    bool skipNested()
    {
        // The depth counts open brackets. Strings are skipped through string(), so brackets inside
        // them are not counted. On success i_ is just past the outermost closing bracket.
        int depth = 0;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '"') {
                std::string ignored;
                if (!string(ignored))
                    return false;
                continue;
            }
            ++i_;
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return true;
        }
        return false;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

// The values in a Match are strings, so numbers are compared as numbers: "13" matches 13 and 13.0.
// An expected text that is not wholly a number never matches a Number. Every other type compares
// text, so a Bool matches "true" or "false", and a String matches its unescaped text.
bool sameValue(const Json& v, const std::string& expected)
{
    if (v.type == Json::Type::Number) {
        char* end = nullptr;
        const double want = std::strtod(expected.c_str(), &end);
        if (!expected.empty() && *end == '\0')
            return std::strtod(v.text.c_str(), nullptr) == want;
        return false;
    }
    return v.text == expected;
}

// Gives an empty string when the file cannot be read, for example before the program has created
// its trace. Trace::events relies on this.
std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// mkdtemp replaces the XXXXXX in the buffer itself and creates the folder. It throws when that
// fails.
std::filesystem::path makeTempDir(const std::string& prefix)
{
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp: " + std::string(std::strerror(errno)));
    return tmpl;
}

}  // namespace

// Rounds to the nearest millisecond. For example, 2 s at a scale of 1.5 gives 3000 ms.
Millis scaled(Millis t) { return Millis(static_cast<long long>(std::llround(t.count() * timeScale()))); }

// --- Event --------------------------------------------------------------------

std::optional<Event> Event::parse(std::string_view line)
{
    // The line must be exactly one object, with nothing after it. line_ keeps the original text
    // for error messages and dumps.
    Reader r(line);
    if (!r.eat('{'))
        return std::nullopt;
    Event e;
    e.line_ = std::string(line);
    // The empty object `{}`, which has no fields.
    if (r.eat('}'))
        return r.atEnd() ? std::optional<Event>(std::move(e)) : std::nullopt;
    do {
        std::string key;
        Json value;
        if (!r.string(key) || !r.eat(':') || !r.value(value))
            return std::nullopt;
        // When a key appears twice, the later value wins.
        e.fields_[key] = std::move(value);
    } while (r.eat(','));
    if (!r.eat('}') || !r.atEnd())
        return std::nullopt;
    return e;
}

// Gives nullptr when the key is absent. Otherwise the pointer points into fields_.
const Json* Event::get(const std::string& key) const
{
    auto it = fields_.find(key);
    return it == fields_.end() ? nullptr : &it->second;
}

// An absent key gives "". A value that is not a string gives its raw text, such as "13" or "true".
std::string Event::str(const std::string& key) const
{
    const Json* v = get(key);
    return v ? v->text : std::string();
}

// Throws when the key is absent or its value is not a Number, instead of returning a default.
double Event::num(const std::string& key) const
{
    const Json* v = get(key);
    if (!v || v->type != Json::Type::Number)
        throw std::runtime_error("no number \"" + key + "\" in " + line_);
    return std::strtod(v->text.c_str(), nullptr);
}

// Throws when the key is absent or its value is not a JSON boolean.
bool Event::flag(const std::string& key) const
{
    const Json* v = get(key);
    if (!v || v->type != Json::Type::Bool)
        throw std::runtime_error("no boolean \"" + key + "\" in " + line_);
    return v->text == "true";
}

// Every key in the Match must be present with the same value. An empty Match matches every event.
bool matches(const Event& e, const Match& m)
{
    for (const auto& [key, expected] : m) {
        const Json* v = e.get(key);
        if (!v || !sameValue(*v, expected))
            return false;
    }
    return true;
}

// Only used in timeout messages. For example, {{"ev","focus"},{"window","X"}} gives "{ev=focus,
// window=X}".
std::string describe(const Match& m)
{
    std::string out = "{";
    for (const auto& [key, value] : m) {
        if (out.size() > 1)
            out += ", ";
        out += key + "=" + value;
    }
    return out + "}";
}

// --- Trace --------------------------------------------------------------------

Trace::Trace(std::filesystem::path file) : path_(std::move(file)) {}

// notify_ is -1 when no watch has been tried and -2 when setting one up failed. Only a valid
// descriptor is closed.
Trace::~Trace()
{
    if (notify_ >= 0)
        ::close(notify_);
}

// Returns false only once `end` has passed. Otherwise it sleeps until the folder changes or one
// slice ends, then returns true, and the caller reads the file again. The watch is set up on the
// first call.
bool Trace::awaitGrowth(std::chrono::steady_clock::time_point end)
{
    // A missed notice (the file written before the watch was set) costs at most one slice.
    constexpr auto slice = 100ms;
    const auto now = std::chrono::steady_clock::now();
    if (now >= end)
        return false;
    if (notify_ == -1) {
        // The folder, not the file: the file may not be there yet.
        const std::filesystem::path dir = path_.has_parent_path() ? path_.parent_path() : ".";
        notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // On failure -2 is stored, so the watch is not tried again and waits fall back to 10 ms
        // sleeps.
        if (notify_ >= 0 && ::inotify_add_watch(notify_, dir.c_str(), IN_MODIFY | IN_CREATE | IN_MOVED_TO) < 0) {
            ::close(notify_);
            notify_ = -2;
        }
        if (notify_ < 0)
            notify_ = -2;
    }
    // Rounding up means a wait with 0.4 ms left sleeps 1 ms instead of 0 ms.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
    // With a watch, each wait lasts at most 100 ms. Without one, it lasts at most 10 ms.
    const int ms = static_cast<int>(std::min<std::chrono::milliseconds>(left, notify_ >= 0 ? slice : 10ms).count());
    if (notify_ < 0) {
        ::poll(nullptr, 0, ms);
        return true;
    }
    pollfd p{notify_, POLLIN, 0};
    // Drains every pending notice from the non-blocking descriptor, so the next poll waits only
    // for a fresh change.
    if (::poll(&p, 1, ms) > 0) {
        char buf[4096];
        while (::read(notify_, buf, sizeof buf) > 0) {
        }
    }
    return true;
}

// Reads the whole file on each call but keeps only the bytes past offset_. A trailing line without
// a newline waits in partial_ until its newline arrives, and a line that does not parse is
// dropped. For example, "A\nB" yields A now, and B once "\n" follows. References into the returned
// vector hold only until the next call, which may grow it.
const std::vector<Event>& Trace::events()
{
    const std::string all = readAll(path_);
    if (all.size() > offset_) {
        partial_ += all.substr(offset_);
        offset_ = all.size();
        std::size_t start = 0, nl;
        while ((nl = partial_.find('\n', start)) != std::string::npos) {
            if (auto e = Event::parse(std::string_view(partial_).substr(start, nl - start)))
                events_.push_back(std::move(*e));
            start = nl + 1;
        }
        partial_.erase(0, start);
    }
    return events_;
}

// Searches from the cursor. Unlike the waits, it sets the cursor just past the match and returns
// nullopt at the timeout instead of throwing.
std::optional<Event> Trace::poll(const Match& m, Millis timeout)
{
    const auto end = std::chrono::steady_clock::now() + scaled(timeout);
    for (;;) {
        const auto& ev = events();
        for (std::size_t i = cursor_; i < ev.size(); ++i) {
            if (matches(ev[i], m)) {
                cursor_ = i + 1;
                return ev[i];
            }
        }
        if (!awaitGrowth(end))
            return std::nullopt;
    }
}

// Starts at the shared cursor, so each event can satisfy only one wait made this way.
Event Trace::waitFor(const Match& m, Millis timeout)
{
    return waitFor([&m](const Event& e) { return matches(e, m); }, describe(m), timeout);
}

Event Trace::waitFor(const std::function<bool(const Event&)>& pred, const std::string& what, Millis timeout)
{
    return waitFrom(pred, what, cursor_, timeout);
}

// The index of the next event to arrive. A wait from a mark also sees events that an earlier wait
// has already consumed, as long as they came after the mark.
Mark Trace::mark()
{
    return Mark{events().size()};
}

Event Trace::waitFor(const Match& m, Mark from, Millis timeout)
{
    return waitFor([&m](const Event& e) { return matches(e, m); }, describe(m), from, timeout);
}

Event Trace::waitFor(const std::function<bool(const Event&)>& pred, const std::string& what, Mark from,
                     Millis timeout)
{
    return waitFrom(pred, what, from.index, timeout);
}

std::vector<Event> Trace::waitForAll(const std::vector<Match>& ms, Millis timeout)
{
    return waitAllFrom(ms, cursor_, timeout);
}

std::vector<Event> Trace::waitForAll(const std::vector<Match>& ms, Mark from, Millis timeout)
{
    return waitAllFrom(ms, from.index, timeout);
}

// The cursor only moves forward (std::max), so waiting from an older mark never rewinds later
// cursor waits. At the deadline timedOut() throws.
Event Trace::waitFrom(const std::function<bool(const Event&)>& pred, const std::string& what, std::size_t from,
                      Millis timeout)
{
    const auto end = std::chrono::steady_clock::now() + scaled(timeout);
    for (;;) {
        const auto& ev = events();
        for (std::size_t i = from; i < ev.size(); ++i) {
            if (pred(ev[i])) {
                cursor_ = std::max(cursor_, i + 1);
                return ev[i];
            }
        }
        if (!awaitGrowth(end))
            break;
    }
    timedOut(what, from);
}

// Each event is given to the first Match in list order that has none yet, so one event satisfies
// at most one Match. The result follows the order of `ms`, not time. `next` persists across
// rereads, so each event is examined once. For example, with ms {A,B} and events [b,a], found is
// {1,0} and the cursor moves to from+2.
std::vector<Event> Trace::waitAllFrom(const std::vector<Match>& ms, std::size_t from, Millis timeout)
{
    const auto end = std::chrono::steady_clock::now() + scaled(timeout);
    std::vector<std::size_t> found(ms.size(), SIZE_MAX);
    std::size_t next = from;  // events before it are already assigned or matched nothing
    for (;;) {
        const auto& ev = events();
        for (; next < ev.size(); ++next) {
            for (std::size_t k = 0; k < ms.size(); ++k) {
                if (found[k] == SIZE_MAX && matches(ev[next], ms[k])) {
                    found[k] = next;
                    break;
                }
            }
        }
        if (std::find(found.begin(), found.end(), SIZE_MAX) == found.end()) {
            std::vector<Event> out;
            std::size_t last = from;
            for (std::size_t i : found) {
                out.push_back(ev[i]);
                last = std::max(last, i + 1);
            }
            cursor_ = std::max(cursor_, last);
            return out;
        }
        if (!awaitGrowth(end))
            break;
    }
    std::string what;
    for (std::size_t k = 0; k < ms.size(); ++k)
        if (found[k] == SIZE_MAX)
            what += (what.empty() ? "" : " and ") + describe(ms[k]);
    timedOut(what, from);
}

// `from` in the message is the same index that dump() prints. extra_ adds the program's output for
// a Session.
void Trace::timedOut(const std::string& what, std::size_t from)
{
    std::string msg = "no trace event " + what + " after event " + std::to_string(from) + "; trace:\n" + dump();
    if (extra_)
        msg += extra_();
    throw WaitTimeout(msg);
}

// Looks at the whole trace, whatever the cursor, and leaves the cursor as it is. The tests count
// events with it.
std::vector<Event> Trace::all(const Match& m)
{
    std::vector<Event> out;
    for (const Event& e : events())
        if (matches(e, m))
            out.push_back(e);
    return out;
}

// Works like a stack. A hidden window removes the most recent entry with its title, and hiding a
// title that was never shown changes nothing. For example, show A, show B, show A, hide A leaves
// [A, B].
std::vector<std::string> Trace::shownWindows()
{
    std::vector<std::string> shown;
    for (const Event& e : events()) {
        if (e.ev() != "window")
            continue;
        const Json* s = e.get("shown");
        if (!s)
            continue;
        const std::string title = e.str("title");
        if (s->text == "true") {
            shown.push_back(title);
        } else {
            for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
                if (*it == title) {
                    // std::next(it).base() is the forward iterator to the same element `it` points
                    // to.
                    shown.erase(std::next(it).base());
                    break;
                }
            }
        }
    }
    return shown;
}

// Each line is numbered with its index, the same index a Mark holds.
std::string Trace::dump()
{
    std::string out;
    std::size_t i = 0;
    for (const Event& e : events())
        out += "  " + std::to_string(i++) + ": " + e.line() + "\n";
    return out;
}

// --- TraceCapture -------------------------------------------------------------

TraceCapture::TraceCapture(std::string_view program)
    : dir_(makeTempDir("e2e-capture-")), trace_(dir_ / "trace.jsonl")
{
    // Any trace already running is stopped before the variable is pointed at the capture file and
    // the trace is started again under `program`.
    uitrace::stop();
    ::setenv("ZOZERE_UI_TRACE", trace_.path().c_str(), 1);
    uitrace::start(program);
}

TraceCapture::~TraceCapture()
{
    // The trace is stopped before its folder is removed.
    uitrace::stop();
    ::unsetenv("ZOZERE_UI_TRACE");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// Focus events are left out. A window event becomes "window:title:shown", for example
// "window:Info:true", and any other event is written as its ev name.
std::vector<std::string> TraceCapture::sequence()
{
    std::vector<std::string> out;
    for (const Event& e : trace_.events()) {
        if (e.ev() == "focus")
            continue;
        if (e.ev() == "window")
            out.push_back("window:" + e.str("title") + ":" + e.str("shown"));
        else
            out.push_back(e.ev());
    }
    return out;
}

// --- Program ------------------------------------------------------------------

Program::Program(Launch launch)
{
    // The program's output lands in its own temporary folder, which the destructor removes.
    const std::filesystem::path dir = makeTempDir("e2e-out-");
    outFile_ = dir / "output.txt";

    // A map sorts the variables and merges duplicates. Entries without '=' are dropped.
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        const auto eq = kv.find('=');
        if (eq != std::string::npos)
            env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const auto& [k, v] : launch.env) {
        // An empty value removes the variable, so it cannot be set to an empty string.
        if (v.empty())
            env.erase(k);
        else
            env[k] = v;
    }
    std::vector<std::string> envStrings;
    for (const auto& [k, v] : env)
        envStrings.push_back(k + "=" + v);
    std::vector<char*> envp;
    // envp and argv point into these strings, which stay alive until posix_spawn has returned.
    for (auto& s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    std::vector<std::string> args{launch.binary.string()};
    args.insert(args.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard error goes to the same file as standard output, and standard input is /dev/null.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!launch.cwd.empty())
        posix_spawn_file_actions_addchdir_np(&actions, launch.cwd.c_str());
    // Its own process group, so a kill reaches anything it started.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes a new group whose id is the child's pid, so ::kill(-pid_) reaches every
    // process in it.
    posix_spawnattr_setpgroup(&attr, 0);
    // posix_spawn does no PATH search, so the binary must be given as a path. rc is the error
    // number itself, not errno.
    const int rc = posix_spawn(&pid_, argv[0], &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + launch.binary.string() + ": " + std::strerror(rc));
    }
    // Stays negative when pidfd_open is not available, and awaitExit() then sleeps in short steps.
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
}

// Kills a program that is still running, with a one-second grace. Removing the folder afterwards
// means output() has nothing left to read.
Program::~Program()
{
    if (pid_ > 0 && !status_)
        kill(1s);
    if (pidfd_ >= 0)
        ::close(pidfd_);
    std::error_code ec;
    std::filesystem::remove_all(outFile_.parent_path(), ec);
}

// status_ is set only once. A normal exit gives its code, and a signal gives 128 plus its number,
// so SIGKILL gives 137. Waiting is retried when interrupted.
void Program::reap(bool block)
{
    if (pid_ <= 0 || status_)
        return;
    int st = 0;
    pid_t r;
    do {
        r = ::waitpid(pid_, &st, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == pid_) {
        if (WIFEXITED(st))
            status_ = WEXITSTATUS(st);
        else if (WIFSIGNALED(st))
            status_ = 128 + WTERMSIG(st);
    }
}

// A non-blocking reap, so an exit is noticed without waiting for it.
bool Program::running()
{
    reap(false);
    return pid_ > 0 && !status_;
}

std::optional<int> Program::exitStatus()
{
    reap(false);
    return status_;
}

// Returns when the pidfd becomes readable (the process has ended) or after at most 60 s. It does
// not reap: callers check running() again.
void Program::awaitExit(std::chrono::steady_clock::duration timeout)
{
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(timeout);
    if (pidfd_ < 0) {
        // No pidfd (an old kernel): look again shortly.
        ::poll(nullptr, 0, static_cast<int>(std::min<std::chrono::milliseconds>(ms, 10ms).count()));
        return;
    }
    pollfd p{pidfd_, POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(std::min<std::chrono::milliseconds>(ms, 60s).count()));
}

// Throws with the program's output if it is still running at the scaled deadline.
int Program::wait(Millis timeout)
{
    const auto end = std::chrono::steady_clock::now() + scaled(timeout);
    while (running()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            throw WaitTimeout("program " + std::to_string(pid_) + " still running; output:\n" + output());
        awaitExit(end - now);
    }
    return *status_;
}

// Sends SIGTERM to the whole group, then waits for `grace`, which is not scaled. If the program is
// still running, it sends SIGKILL and waits for the reap.
void Program::kill(Millis grace)
{
    if (!running())
        return;
    ::kill(-pid_, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + grace;
    for (auto now = std::chrono::steady_clock::now(); running() && now < end; now = std::chrono::steady_clock::now())
        awaitExit(end - now);
    if (running()) {
        ::kill(-pid_, SIGKILL);
        reap(true);
    }
}

std::string Program::output() const { return readAll(outFile_); }

// The binary folder is searched before the test folder. The first existing file wins.
std::filesystem::path programPath(const std::string& name)
{
    const std::vector<std::filesystem::path> places = {
        std::filesystem::path(E2E_BIN_DIR) / name,
        std::filesystem::path(E2E_TEST_DIR) / name,
    };
    for (const auto& p : places)
        if (std::filesystem::exists(p))
            return p;
    throw std::runtime_error("program " + name + " is not built (looked in " + E2E_BIN_DIR + ")");
}

// --- Commands and keys ----------------------------------------------------------

int run(const std::vector<std::string>& command, std::string* out)
{
    // The child's dup2 copies on descriptors 1 and 2 lose O_CLOEXEC, so the child keeps only those
    // two ends of the pipe.
    int pipefd[2];
    if (::pipe2(pipefd, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    std::vector<std::string> args = command;
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 2);
    pid_t pid;
    // posix_spawnp searches PATH, which is how xdotool and xset are found.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipefd[1]);
    if (rc != 0) {
        ::close(pipefd[0]);
        throw std::runtime_error("cannot run " + command[0] + ": " + std::strerror(rc));
    }
    std::string text;
    char buf[4096];
    ssize_t n;
    // All output is read before waitpid, so a child that fills the pipe is never left blocked.
    // Interrupted reads are retried.
    while ((n = ::read(pipefd[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            text.append(buf, static_cast<std::size_t>(n));
    ::close(pipefd[0]);
    int st = 0;
    while (::waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    if (out)
        *out = text;
    // Uses the same 128-plus-signal convention as Program::reap.
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}

namespace keys {

void send(const std::vector<std::string>& keys)
{
    // Key names such as "shift+Tab" or "alt+a" go to xdotool unchanged. --clearmodifiers and a 30
    // ms delay apply between keys.
    std::vector<std::string> cmd{"xdotool", "key", "--clearmodifiers", "--delay", "30"};
    cmd.insert(cmd.end(), keys.begin(), keys.end());
    std::string out;
    if (run(cmd, &out) != 0)
        throw std::runtime_error("xdotool key failed: " + out);
}

void hold(const std::string& key, int repeats)
{
    // A key that is down cannot be pressed again from here: the display's own
    // auto-repeat sends the repeats while the key stays down. It is set to
    // what a desktop sets, so a hold gives the same repeats on any server.
    run({"xset", "r", "on"});
    // xset takes a delay in milliseconds and a rate per second. A 40 ms interval, for example,
    // becomes 25 per second. The results of both xset calls are not checked.
    run({"xset", "r", "rate", std::to_string(REPEAT_DELAY_MS), std::to_string(1000 / REPEAT_INTERVAL_MS)});
    // The extra half interval places the key-up between the last wanted repeat and the next one.
    // With a 500 ms delay and 40 ms interval, 3 repeats hold for 640 ms, written as "0.640".
    const int ms = REPEAT_DELAY_MS + repeats * REPEAT_INTERVAL_MS + REPEAT_INTERVAL_MS / 2;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", ms / 1000.0);
    std::string out;
    if (run({"xdotool", "keydown", key, "sleep", seconds, "keyup", key}, &out) != 0)
        throw std::runtime_error("xdotool keydown failed: " + out);
}

void type(std::string_view text)
{
    std::string out;
    // The "--" keeps a text that starts with '-' from being read as an option.
    if (run({"xdotool", "type", "--clearmodifiers", "--delay", "30", "--", std::string(text)}, &out) != 0)
        throw std::runtime_error("xdotool type failed: " + out);
}

// Gives "" when xdotool fails, and the title without its trailing newline otherwise.
std::string focusedTitle()
{
    std::string out;
    if (run({"xdotool", "getwindowfocus", "getwindowname"}, &out) != 0)
        return "";
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

}  // namespace keys

namespace {

// The X window id of the last visible window with exactly this title, of
// program `pid` when given; "" when none.
std::string windowId(const std::string& title, std::optional<pid_t> pid = std::nullopt)
{
    // The title is escaped and anchored, so only an exact match counts. For example, "Browse..."
    // becomes ^Browse\.\.\.$.
    std::string pattern = "^";
    for (char c : title) {
        if (std::strchr("\\^$.|?*+()[]{}", c))
            pattern += '\\';
        pattern += c;
    }
    pattern += "$";
    std::vector<std::string> search = {"xdotool", "search", "--onlyvisible"};
    // With --all, a window must match both the pid and the name.
    if (pid)
        search.insert(search.end(), {"--all", "--pid", std::to_string(*pid)});
    search.insert(search.end(), {"--name", pattern});
    std::string ids;
    if (run(search, &ids) != 0)
        return "";
    std::istringstream in(ids);
    std::string id, last;
    while (in >> id)
        last = id;
    return last;
}

}  // namespace

namespace keys {

// --sync makes xdotool wait until the focus has actually moved.
bool focus(const std::string& title, std::optional<pid_t> pid)
{
    const std::string id = windowId(title, pid);
    return !id.empty() && run({"xdotool", "windowfocus", "--sync", id}) == 0;
}

}  // namespace keys

// --- PtyPrinter -----------------------------------------------------------------

PtyPrinter::PtyPrinter(std::filesystem::path capture) : capture_(std::move(capture))
{
    // The master is non-blocking, so readLoop's read and reply's write never block.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("pty");
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0)
        throw std::runtime_error("ptsname");
    path_ = name;
    // The slave stays open here for the printer's whole life. baud() reads the line settings
    // through it.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        throw std::runtime_error("pty slave");
    // Raw mode passes bytes through unchanged, with no echo and no line processing.
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    // The reader thread starts only after both descriptors are ready.
    thread_ = std::thread([this] { readLoop(); });
}

// The flag is set and the thread joined before the descriptors close, because the loop polls
// master_. The thread wakes at least every 20 ms.
PtyPrinter::~PtyPrinter()
{
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    ::close(slave_);
    ::close(master_);
}

// Each chunk is appended to bytes_, and to the capture file when one is given, under the lock.
// Waiters are notified after the lock is released.
void PtyPrinter::readLoop()
{
    while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
            continue;
        char buf[4096];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0)
            continue;
        {
            std::lock_guard lock(m_);
            bytes_.append(buf, static_cast<std::size_t>(n));
            if (!capture_.empty()) {
                std::ofstream out(capture_, std::ios::binary | std::ios::app);
                out.write(buf, n);
            }
        }
        grown_.notify_all();
    }
}

std::string PtyPrinter::bytes() const
{
    std::lock_guard lock(m_);
    return bytes_;
}

void PtyPrinter::clear()
{
    std::lock_guard lock(m_);
    bytes_.clear();
}

// The predicate sees every byte received since the last clear(), under the lock. It is checked
// once before any waiting and again on each notify. It returns false at the deadline.
bool PtyPrinter::waitFor(const std::function<bool(const std::string&)>& pred, Millis timeout) const
{
    const auto end = std::chrono::steady_clock::now() + scaled(timeout);
    std::unique_lock lock(m_);
    return grown_.wait_until(lock, end, [&] { return pred(bytes_); });
}

bool PtyPrinter::waitForSize(std::size_t n, Millis timeout) const
{
    return waitFor([n](const std::string& b) { return b.size() >= n; }, timeout);
}

// Bytes written to the master are what the program reads from its port as the printer's answer.
// When the pty is full, it waits up to a second for room and tries again.
void PtyPrinter::reply(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{master_, POLLOUT, 0};
            ::poll(&p, 1, 1000);
            continue;
        }
        if (n <= 0)
            throw std::runtime_error("pty write");
        done += static_cast<std::size_t>(n);
    }
}

// The speed comes from the settings the program itself applied to the terminal. Any speed not
// listed gives 0.
int PtyPrinter::baud() const
{
    termios t{};
    ::tcgetattr(slave_, &t);
    switch (::cfgetospeed(&t)) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    default: return 0;
    }
}

// Produces "NAME=path" pairs joined by commas: the given ports first, in name order, then every
// other name in SerialComm::PORTS() mapped to a path that does not exist. For example,
// {A:/dev/pts/3} with names A and B gives "A=/dev/pts/3,B=/nonexistent/e2eB".
std::string portMap(const std::map<std::string, std::string>& ports)
{
    std::string map;
    auto add = [&map](const std::string& name, const std::string& path) {
        if (!map.empty())
            map += ',';
        map += name + "=" + path;
    };
    for (const auto& [name, path] : ports)
        add(name, path);
    for (const std::string& name : SerialComm::PORTS())
        if (!ports.count(name))
            add(name, "/nonexistent/e2e" + name);
    return map;
}

// --- Session --------------------------------------------------------------------

Session::Session(std::filesystem::path binary, SessionOptions options)
    : dir_(makeTempDir("e2e-trace-")), traceFile_(dir_ / "trace.jsonl"), trace_(traceFile_)
{
    // The working folder is left empty, so the program inherits the test's own. The three
    // variables set below replace any of the same name in options.env.
    Launch launch{std::move(binary), std::move(options.args), std::move(options.env), {}};
    launch.env["ZOZERE_UI_TRACE"] = traceFile_.string();
    if (!options.root.empty())
        launch.env["ZOZERE_DIR"] = options.root.string();
    launch.env["ZOZERE_PORT_MAP"] = portMap(options.ports);
    program_ = std::make_unique<Program>(std::move(launch));
    // Trace timeouts then append the program's output to their message.
    trace_.onTimeout([this] { return "\nprogram output:\n" + program_->output(); });
}

Session::~Session()
{
    // The program is stopped first, so nothing is still writing into the folder when it is
    // removed.
    program_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void Session::waitForFocus(const std::string& title, Millis timeout)
{
    // GTK hands a control the focus only once its window has the keyboard, so
    // the newest focus event names the window that has it. A window with no
    // control to focus writes none: for that one only, X is asked, and only
    // after a while, so that a focus event on its way is not overtaken.
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + scaled(timeout);
    const auto askX = start + scaled(2s);
    std::string now;
    for (;;) {
        const auto& ev = trace_.events();
        const Event* newest = nullptr;
        bool named = false;  // some focus event names the window
        // Walks from newest to oldest. `newest` is the latest focus event of any window, and the
        // walk stops at the first one naming `title`. For example, with focus(A) then focus(B) and
        // a wait for A, newest is B and named is true, so X is not asked and the wait goes on.
        for (auto it = ev.rbegin(); it != ev.rend() && !named; ++it) {
            if (it->str("ev") != "focus")
                continue;
            if (!newest)
                newest = &*it;
            named = it->str("window") == title;
        }
        now = newest ? newest->str("window") : std::string();
        if (newest && now == title)
            return;
        // X is asked only when no focus event has ever named the window and two scaled seconds
        // have passed.
        if (!named && std::chrono::steady_clock::now() >= askX) {
            now = keys::focusedTitle();
            if (now == title)
                return;
        }
        if (!trace_.awaitGrowth(end))
            break;
    }
    throw WaitTimeout("window \"" + title + "\" has no keyboard focus (\"" + now + "\" has it); trace:\n" +
                      trace_.dump() + "\nprogram output:\n" + program_->output());
}

// Waits first for the program's exit trace event, then for the process to end. Each wait gets the
// full timeout.
int Session::waitExit(Millis timeout)
{
    trace_.waitFor({{"ev", "exit"}}, timeout);
    return program_->wait(timeout);
}

}  // namespace zozere::e2e

// Last: the macros of Xlib (Bool, Status) would clash with the code above.
#include <X11/Xlib.h>

namespace zozere::e2e {

// Asks the window to close the way a window manager's close button does, with WM_DELETE_WINDOW.
// Returns false when no window has that title or the display cannot be opened.
bool requestClose(const std::string& title)
{
    const std::string id = windowId(title);
    if (id.empty())
        return false;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    // xdotool prints window ids in decimal, so stoul reads them directly.
    e.xclient.window = static_cast<Window>(std::stoul(id));
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(dpy, e.xclient.window, False, NoEventMask, &e);
    // XSync makes sure the message has gone out before the connection closes.
    XSync(dpy, False);
    XCloseDisplay(dpy);
    return sent != 0;
}

}  // namespace zozere::e2e
