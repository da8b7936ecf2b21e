// End-to-end harness: runs a real program under Xvfb, follows its UI trace,
// types at it with xdotool and plays a printer on a pseudo-terminal.
//
// Link `e2e_harness` (tests/cmake/e2e.cmake) and run the test under `xvfb-run -a`
// (no window manager: the programs take the keyboard focus themselves).
//
//   #include "e2e/harness.h"
//   using namespace zozere::e2e;
//
//   TEST(Login, WrongPasswordShowsAnError)
//   {
//       zozere::test::TempDir root;                 // an installation made by the test
//       ... write root/data/veritabani.dat, secenekler.ini, fis.dat ...
//       PtyPrinter printer;                         // ticket printer on a pty
//       Session s(programPath("Vintesa"), {
//           .root = root.path(),
//           .args = {"-l", "en"},
//           .ports = {{"/dev/ttyS0", printer.path()}},  // ZOZERE_PORT_MAP; other ports go nowhere
//       });
//       s.trace().waitFor({{"ev", "window"}, {"title", "Login"}, {"shown", "true"}});
//       s.waitForFocus("Login");                    // the dialog has the keyboard
//       keys::type("AHMET");
//       keys::send({"Tab", "x", "Return"});
//       Event e = s.trace().waitFor({{"ev", "dialog"}, {"kind", "error"}});
//       EXPECT_EQ(e.str("text"), "Wrong password.");
//       keys::send({"Return"});
//       s.trace().waitFor({{"ev", "answer"}, {"value", "ok"}});
//       EXPECT_EQ(s.program().wait(), 0);           // exit status (128+N for signal N)
//   }                                             // a program still running is killed
//
// In-process tests of views and presenters read the trace with TraceCapture:
//
//   e2e::TraceCapture capture;                      // ZOZERE_UI_TRACE on a temp file
//   ... show something ...
//   EXPECT_EQ(capture.events({{"ev", "print"}}).size(), 2u);
//
// The shared layer writes `window` (every top-level window), `dialog`/`answer`
// (message and waiting dialogs) and `print`; a program writes `ready`, `exit`
// and its own events. The test program `e2e_dialogs` (tests/e2e/dialogs_main.cpp)
// shows one shared dialog, for tests of the harness itself.
//
// Trace::waitFor looks at the events after the last one a wait returned, so a
// sequence of waits checks the order of events; it throws WaitTimeout (with the
// events seen and the program's output) when nothing matches in time. The
// effect of an action is awaited from a mark taken before the action, and
// events that come in no fixed order (an indicator connecting while the main
// window appears) are awaited together:
//
//   const Mark before = s.trace().mark();
//   keys::send({"F1"});
//   s.trace().waitFor({{"ev", "panel"}, {"open", "true"}}, before);
//   s.trace().waitForAll({{{"ev", "ready"}}, {{"ev", "indicator"}, {"mode", "calisiyor"}}});
// Values are
// compared as text: strings by their content, booleans as "true"/"false",
// numbers numerically ("3" matches 3.0). Timeouts scale with E2E_TIME_SCALE,
// by default 3 in the sanitizer builds and 1 elsewhere.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace zozere::e2e {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// `t` scaled by E2E_TIME_SCALE.
Millis scaled(Millis t);

// --- The trace: one flat JSON object per line ---------------------------------

struct Json {
    enum class Type { Null, Bool, Number, String, Other };
    Type type = Type::Null;
    // A string's content (unescaped); otherwise the value as written.
    std::string text;
};

class Event {
public:
    // Nothing when the line is not one JSON object.
    static std::optional<Event> parse(std::string_view line);

    bool has(const std::string& key) const { return fields_.count(key) != 0; }
    const Json* get(const std::string& key) const;
    // The value's text; "" when absent.
    std::string str(const std::string& key) const;
    // Throws std::runtime_error when absent or not of that type.
    double num(const std::string& key) const;
    bool flag(const std::string& key) const;

    std::string ev() const { return str("ev"); }
    std::string prog() const { return str("prog"); }
    double t() const { return num("t"); }
    const std::string& line() const { return line_; }
    const std::map<std::string, Json>& fields() const { return fields_; }

private:
    std::map<std::string, Json> fields_;
    std::string line_;
};

// Fields an event must have, each compared as described at the top.
using Match = std::vector<std::pair<std::string, std::string>>;
bool matches(const Event& e, const Match& m);
std::string describe(const Match& m);

class WaitTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A position in the trace: the events read when it was taken come before it.
struct Mark {
    std::size_t index = 0;
};

class Trace {
public:
    explicit Trace(std::filesystem::path file);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    const std::filesystem::path& path() const { return path_; }

    // Reads what was appended since the last call; returns every event so far.
    const std::vector<Event>& events();
    // The next event after the cursor that matches; moves the cursor past it.
    // Throws WaitTimeout.
    Event waitFor(const Match& m, Millis timeout = 15s);
    Event waitFor(const std::function<bool(const Event&)>& pred, const std::string& what, Millis timeout = 15s);
    // The position after every event written so far.
    Mark mark();
    // The first match at or after `from`, whatever earlier waits returned; the
    // cursor moves past it unless it is already further on.
    Event waitFor(const Match& m, Mark from, Millis timeout = 15s);
    Event waitFor(const std::function<bool(const Event&)>& pred, const std::string& what, Mark from,
                  Millis timeout = 15s);
    // One event for each match, all different, in any order, after the cursor
    // (or at or after `from`); returned in the order of `ms`. The cursor moves
    // past the last of them.
    std::vector<Event> waitForAll(const std::vector<Match>& ms, Millis timeout = 15s);
    std::vector<Event> waitForAll(const std::vector<Match>& ms, Mark from, Millis timeout = 15s);
    // Like waitFor, but nothing (and the cursor stays) on timeout.
    std::optional<Event> poll(const Match& m, Millis timeout);
    // Every event so far that matches, from the start, cursor untouched.
    std::vector<Event> all(const Match& m);
    // The next wait searches from the first event again, or from `m`.
    void rewind() { cursor_ = 0; }
    void rewind(Mark m) { cursor_ = m.index; }
    // Titles of the top-level windows shown and not hidden again, oldest first.
    std::vector<std::string> shownWindows();
    // Every line read so far, for failure messages.
    std::string dump();
    // Called with the text of a timeout, to add (for example) the program's output.
    void onTimeout(std::function<std::string()> extra) { extra_ = std::move(extra); }
    // Blocks until the trace file may have grown or `end` has passed; false
    // once `end` has passed.
    bool awaitGrowth(std::chrono::steady_clock::time_point end);

private:
    Event waitFrom(const std::function<bool(const Event&)>& pred, const std::string& what, std::size_t from,
                   Millis timeout);
    std::vector<Event> waitAllFrom(const std::vector<Match>& ms, std::size_t from, Millis timeout);
    [[noreturn]] void timedOut(const std::string& what, std::size_t from);

    std::filesystem::path path_;
    std::size_t offset_ = 0;
    std::string partial_;
    std::vector<Event> events_;
    std::size_t cursor_ = 0;
    std::function<std::string()> extra_;
    int notify_ = -1;  // inotify on the trace's folder, made on the first wait
};

// In this process: ZOZERE_UI_TRACE on a fresh file and the trace started for
// the life of the object, for tests of views and presenters that write it.
class TraceCapture {
public:
    explicit TraceCapture(std::string_view program = "Test");
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    Trace& trace() { return trace_; }
    // Every event so far that matches (all of them for an empty match).
    std::vector<Event> events(const Match& m = {}) { return trace_.all(m); }
    // The events' names in order, "window" events as "window:TITLE:shown";
    // `focus` events, which follow the toolkit's own timing, are left out.
    std::vector<std::string> sequence();

private:
    std::filesystem::path dir_;
    Trace trace_;
};

// --- A program under test ----------------------------------------------------

struct Launch {
    std::filesystem::path binary{};
    std::vector<std::string> args{};
    // Set in the child on top of this process's environment (DISPLAY comes from
    // xvfb-run); an empty value unsets the variable.
    std::map<std::string, std::string> env{};
    // The working folder; none keeps this process's.
    std::filesystem::path cwd{};
};

class Program {
public:
    // Starts the program; its standard output and error go to a file.
    explicit Program(Launch launch);
    // Kills a program that is still running.
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit status (128+N when killed by signal N); throws WaitTimeout.
    int wait(Millis timeout = 15s);
    std::optional<int> exitStatus();
    // SIGTERM, then SIGKILL when it has not ended after `grace`.
    void kill(Millis grace = 2s);
    // What it wrote to standard output and error so far.
    std::string output() const;

private:
    void reap(bool block);
    // Blocks until the child has ended or `timeout` has passed.
    void awaitExit(std::chrono::steady_clock::duration timeout);
    pid_t pid_ = -1;
    int pidfd_ = -1;
    std::optional<int> status_;
    std::filesystem::path outFile_;
};

// The built program `name` ("Vintesa", "Dalmora", "Quenbar", or a test
// program) in the build's bin folder or beside the test binary.
std::filesystem::path programPath(const std::string& name);

// --- Keys: xdotool over XTEST, so they reach the window that has the focus -----

namespace keys {
// Key names as xdotool takes them: "Return", "Escape", "Tab", "shift+Tab",
// "alt+n", "F1", "ctrl+s", "a".
void send(const std::vector<std::string>& keys);
// Holds `key` ("space", "Return", "ctrl+l") down for as long as the display's
// auto-repeat (set here to a desktop's 660 ms delay, then 25 a second) takes
// to send `repeats` repeats: presses with no release between. Then releases it.
constexpr int REPEAT_DELAY_MS = 660;
constexpr int REPEAT_INTERVAL_MS = 40;
void hold(const std::string& key, int repeats);
// Types text character by character (any Unicode).
void type(std::string_view text);
// The title of the window with the keyboard focus; "" when none of a program.
std::string focusedTitle();
// Gives the keyboard focus to the visible window with exactly this title (for
// tests that are not about focus), of program `pid` when given (two of one
// program show the same titles); false when there is none.
bool focus(const std::string& title, std::optional<pid_t> pid = std::nullopt);
}  // namespace keys

// Asks the visible window with exactly this title to close, as its title
// bar's close button or a window manager's Alt+F4 does (WM_DELETE_WINDOW);
// false when there is none.
bool requestClose(const std::string& title);

// Runs a command and returns its exit status; its output goes to `out`.
int run(const std::vector<std::string>& argv, std::string* out = nullptr);

// --- A pseudo-terminal that plays a printer ---------------------------------

class PtyPrinter {
public:
    // Everything the program writes is kept, and appended to `capture` if given.
    explicit PtyPrinter(std::filesystem::path capture = {});
    ~PtyPrinter();
    PtyPrinter(const PtyPrinter&) = delete;
    PtyPrinter& operator=(const PtyPrinter&) = delete;

    // The device to map a port name to.
    const std::string& path() const { return path_; }
    std::string bytes() const;
    void clear();
    // Waits until the bytes received satisfy `pred` (or hold `n` bytes).
    bool waitFor(const std::function<bool(const std::string&)>& pred, Millis timeout = 15s) const;
    bool waitForSize(std::size_t n, Millis timeout = 15s) const;
    // Bytes the printer sends back.
    void reply(const std::string& bytes);
    // The speed the program set on the line.
    int baud() const;

private:
    void readLoop();
    int master_ = -1;
    int slave_ = -1;  // held open so the line never hangs up between jobs
    std::string path_;
    std::filesystem::path capture_;
    mutable std::mutex m_;
    mutable std::condition_variable grown_;
    std::string bytes_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// ZOZERE_PORT_MAP for `ports` (port name to device), with every other known
// serial port name mapped to a path that does not exist.
std::string portMap(const std::map<std::string, std::string>& ports);

// --- A program with its trace -------------------------------------------------

struct SessionOptions {
    std::filesystem::path root{};                // ZOZERE_DIR; none keeps this process's
    std::vector<std::string> args{};
    std::map<std::string, std::string> ports{};  // ZOZERE_PORT_MAP
    std::map<std::string, std::string> env{};    // anything else
};

class Session {
public:
    // Starts `binary` with ZOZERE_UI_TRACE on a fresh trace file.
    Session(std::filesystem::path binary, SessionOptions options = {});
    ~Session();

    Trace& trace() { return trace_; }
    Program& program() { return *program_; }
    const std::filesystem::path& traceFile() const { return traceFile_; }
    // Waits until the window with this title has the keyboard focus; throws
    // WaitTimeout with the title that has it.
    void waitForFocus(const std::string& title, Millis timeout = 10s);
    // Waits for the `exit` event and the process's end; returns the exit status.
    int waitExit(Millis timeout = 15s);

private:
    std::filesystem::path dir_;
    std::filesystem::path traceFile_;
    Trace trace_;
    std::unique_ptr<Program> program_;
};

}  // namespace zozere::e2e
