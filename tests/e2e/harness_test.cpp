// The harness's own parts that need no display: the trace reader, the program
// runner and the pseudo-terminal printer.
#include "e2e/harness.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "support/testenv.h"

namespace zozere::e2e {
namespace {

// One line holds every JSON value kind the reader must handle: escaped text, both booleans, a
// negative number, null, and a nested object whose string contains a closing brace. The typed
// getters must throw std::runtime_error when the field holds another kind.
TEST(TraceEvent, ParsesTheFieldsOfOneLine)
{
    auto e = Event::parse(
        R"({"t":1.250,"prog":"Vintesa","ev":"display","value":"  12.5\u00e7","colour":"green","net":false,)"
        R"("stable":true,"index":-3,"q":"a\"b\\c\n","x":null,"nested":{"a":[1,"}"]}})");
    ASSERT_TRUE(e);
    EXPECT_DOUBLE_EQ(e->t(), 1.25);
    EXPECT_EQ(e->prog(), "Vintesa");
    EXPECT_EQ(e->ev(), "display");
    EXPECT_EQ(e->str("value"), "  12.5\xC3\xA7");
    EXPECT_FALSE(e->flag("net"));
    EXPECT_TRUE(e->flag("stable"));
    EXPECT_EQ(e->num("index"), -3);
    EXPECT_EQ(e->str("q"), "a\"b\\c\n");
    EXPECT_EQ(e->get("x")->type, Json::Type::Null);
    // A nested value comes back as its raw JSON text, and the "}" inside its string must not end
    // it early.
    EXPECT_EQ(e->str("nested"), R"({"a":[1,"}"]})");
    EXPECT_FALSE(e->has("missing"));
    EXPECT_THROW(e->num("value"), std::runtime_error);
    EXPECT_THROW(e->flag("index"), std::runtime_error);

    // A surrogate pair joins into one code point, so it becomes four UTF-8 bytes. A lone high
    // surrogate is refused in the next test.
    auto surrogate = Event::parse(R"({"s":"\ud83d\ude00"})");
    ASSERT_TRUE(surrogate);
    EXPECT_EQ(surrogate->str("s"), "\xF0\x9F\x98\x80");
}

TEST(TraceEvent, RefusesWhatIsNotOneObject)
{
    // Each text here is empty, not an object, cut short, followed by extra text, or has an
    // unquoted key, a misspelt literal, a lone surrogate or a raw control character inside a
    // string. Whitespace around an empty object is still accepted.
    for (const char* line : {"", "[]", "{", R"({"a":1)", R"({"a":1}x)", R"({"a":})", R"({a:1})",
                             R"({"a":"unterminated})", R"({"a":tru})", R"({"a":"\ud83d"})", "{\"a\":\"\x01\"}"})
        EXPECT_FALSE(Event::parse(line)) << line;
    EXPECT_TRUE(Event::parse(" { } "));
}

TEST(TraceEvent, MatchesByText)
{
    auto e = *Event::parse(R"({"ev":"print","kind":"ticket","n":3,"ok":true})");
    struct Case {
        Match m;
        bool expected;
    };
    // Values are compared as text. A number matches any text of the same value, so 3 and 3.0 both
    // match. A boolean matches true or false. A missing field matches nothing, even with an empty
    // expected value. An empty match accepts every event.
    for (const Case& c : {Case{{{"ev", "print"}, {"kind", "ticket"}}, true}, Case{{{"n", "3"}}, true},
                          Case{{{"n", "3.0"}}, true}, Case{{{"n", "4"}}, false}, Case{{{"n", "x"}}, false},
                          Case{{{"ok", "true"}}, true}, Case{{{"ok", "false"}}, false},
                          Case{{{"kind", "summary"}}, false}, Case{{{"absent", ""}}, false}, Case{{}, true}})
        EXPECT_EQ(matches(e, c.m), c.expected) << describe(c.m);
}

TEST(Trace, WaitsInOrderAndReadsLinesAsTheyComplete)
{
    test::TempDir dir;
    const auto file = dir / "trace.jsonl";
    std::ofstream out(file);
    // The file holds three complete events, one line that is not JSON and a last line without its
    // newline. That last line must be held back until it is finished.
    out << R"({"ev":"window","title":"A","shown":true})" "\n"
        << "not json\n"
        << R"({"ev":"window","title":"B","shown":true})" "\n"
        << R"({"ev":"window","title":"A","shown":false})" "\n"
        << R"({"ev":"dialog","kind":"err)";
    out.flush();
    Trace trace(file);
    EXPECT_EQ(trace.events().size(), 3u) << "the bad line is skipped, the partial one waits";
    EXPECT_EQ(trace.shownWindows(), std::vector<std::string>{"B"});
    // waitFor moves the cursor past the event it returns, which is why the poll after it misses
    // the earlier shown A.
    EXPECT_EQ(trace.waitFor({{"title", "B"}}).str("shown"), "true");
    // The cursor is past B now: the earlier A is not found again.
    EXPECT_FALSE(trace.poll({{"title", "A"}, {"shown", "true"}}, 50ms));
    EXPECT_EQ(trace.waitFor({{"title", "A"}}).str("shown"), "false");

    // The rest of the partial line arrives later, so the wait must keep reading and parse the two
    // halves as one event.
    std::thread writer([&] {
        std::this_thread::sleep_for(100ms);
        out << R"(or","text":"x"})" "\n";
        out.flush();
    });
    EXPECT_EQ(trace.waitFor({{"ev", "dialog"}}, 5s).str("kind"), "error");
    writer.join();
    EXPECT_THROW(trace.waitFor({{"ev", "exit"}}, 100ms), WaitTimeout);
    // rewind puts the cursor back at the first event. all() still counts all three window events
    // from the start, whatever the cursor.
    trace.rewind();
    EXPECT_EQ(trace.waitFor({{"ev", "window"}}).str("title"), "A");
    EXPECT_EQ(trace.all({{"ev", "window"}}).size(), 3u);
}

// The failure these guard against: the effect of an action came before an
// event an earlier wait returned, so a wait after the cursor never sees it.
TEST(Trace, MarksAndSetsFindEventsInEitherOrder)
{
    test::TempDir dir;
    const auto file = dir / "trace.jsonl";
    std::ofstream out(file);
    auto write = [&](const char* line) {
        out << line << "\n";
        out.flush();
    };
    write(R"({"ev":"window","title":"Login","shown":true})");
    Trace trace(file);
    // A mark records how many events have been read so far. Here that is one, the Login window, so
    // a wait from it starts at index 1.
    const Mark before = trace.mark();
    EXPECT_EQ(before.index, 1u);
    write(R"({"ev":"indicator","mode":"calisiyor"})");
    write(R"({"ev":"window","title":"Main","shown":true})");
    write(R"({"ev":"display","value":"0"})");

    EXPECT_EQ(trace.waitFor({{"ev", "display"}}).str("value"), "0");
    // The display wait moved the cursor past the indicator, so a plain poll misses it. A wait from
    // the mark looks back to index 1 and finds it. Login, at index 0, lies before the mark and
    // stays unseen.
    EXPECT_FALSE(trace.poll({{"ev", "indicator"}}, 50ms)) << "behind the cursor";
    EXPECT_EQ(trace.waitFor({{"ev", "indicator"}}, before).str("mode"), "calisiyor");
    EXPECT_THROW(trace.waitFor({{"title", "Login"}}, before, 50ms), WaitTimeout) << "before the mark";

    // A set, given in the other order than it came; each match takes its own event.
    trace.rewind();
    // The set lists Main first although the indicator came first. The results follow the order of
    // the matches, not the order of the file.
    const auto both = trace.waitForAll({{{"ev", "window"}, {"title", "Main"}}, {{"ev", "indicator"}}});
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].str("title"), "Main");
    EXPECT_EQ(both[1].ev(), "indicator");
    EXPECT_EQ(trace.waitFor({{"ev", "display"}}).str("value"), "0") << "the cursor is past the later one";

    // Two equal matches need two distinct events. From Mark{0} the two windows fill them in file
    // order, but the single display event cannot fill both, so that wait times out.
    const auto two = trace.waitForAll({{{"ev", "window"}}, {{"ev", "window"}}}, Mark{0});
    EXPECT_EQ(two[0].str("title"), "Login");
    EXPECT_EQ(two[1].str("title"), "Main");
    EXPECT_THROW(trace.waitForAll({{{"ev", "display"}}, {{"ev", "display"}}}, Mark{0}, 50ms), WaitTimeout)
        << "one event cannot stand for two";

    std::thread writer([&] {
        std::this_thread::sleep_for(100ms);
        write(R"({"ev":"exit","status":0})");
    });
    // The mark is taken before the writer thread appends the exit, so the set wait from it sees
    // that later event.
    const Mark end = trace.mark();
    EXPECT_EQ(trace.waitForAll({{{"ev", "exit"}}}, end, 5s).front().num("status"), 0);
    writer.join();
}

TEST(Program, EnvironmentArgumentsOutputAndStatus)
{
    // An empty variable prints as empty, and the argument after "sh" becomes $1, giving
    // "set--arg".
    Program p({"/bin/sh", {"-c", "echo \"$E2E_X-$E2E_GONE-$1\"; exit 7", "sh", "arg"},
               {{"E2E_X", "set"}, {"E2E_GONE", ""}}, {}});
    EXPECT_EQ(p.wait(), 7);
    EXPECT_EQ(p.output(), "set--arg\n");
    EXPECT_FALSE(p.running());
}

TEST(Program, KilledWhenItDoesNotEnd)
{
    std::optional<pid_t> pid;
    {
        Program p({"/bin/sh", {"-c", "sleep 30"}, {}, {}});
        pid = p.pid();
        // A timed-out wait leaves the program running. kill then ends it, and the status is
        // reported as 128 plus the signal number.
        EXPECT_THROW(p.wait(100ms), WaitTimeout);
        EXPECT_TRUE(p.running());
        p.kill();
        EXPECT_EQ(p.exitStatus(), 128 + SIGTERM);
    }
    // Killed once its trap is set, however long the shell takes to start.
    Program q({"/bin/sh", {"-c", "trap '' TERM; echo trapped; sleep 30"}, {}, {}});
    // Waiting for "trapped" makes sure SIGTERM is already ignored when kill runs. The test then
    // checks the escalation to SIGKILL, not a shell that died before its trap was set.
    const auto end = std::chrono::steady_clock::now() + scaled(10s);
    while (q.output().find("trapped") == std::string::npos && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    ASSERT_NE(q.output().find("trapped"), std::string::npos);
    q.kill(200ms);
    EXPECT_EQ(q.exitStatus(), 128 + SIGKILL) << "a program that ignores SIGTERM is killed";
    // A binary that cannot be started makes the constructor throw.
    EXPECT_THROW(Program({"/nonexistent/program", {}, {}, {}}), std::runtime_error);
}

// The newest focus event names the window with the keyboard, however long ago
// it was written; waiting on it leaves the cursor where it was.
TEST(Session, WaitsForTheNewestFocusEvent)
{
    const std::string first = R"({"ev":"focus","window":"A","control":"Name","kind":"text"})" "\n"
                              R"({"ev":"window","title":"B","shown":true})" "\n";
    const std::string later = R"({"ev":"focus","window":"B","control":"OK","kind":"button"})" "\n";
    // The shell appends the first two events to the file named by ZOZERE_UI_TRACE. After 0.2 s it
    // appends B's focus event, then keeps running so the session stays open.
    Session s("/bin/sh", {.args = {"-c", "printf '%s' \"$FIRST\" >>\"$ZOZERE_UI_TRACE\"; sleep 0.2; "
                                         "printf '%s' \"$LATER\" >>\"$ZOZERE_UI_TRACE\"; exec sleep 30"},
                          .env = {{"FIRST", first}, {"LATER", later}}});
    s.waitForFocus("A", 5s);
    s.waitForFocus("B", 5s);
    // Only the newest focus event counts, so once B's is written a wait for A times out, even
    // though an older A event is in the file.
    EXPECT_THROW(s.waitForFocus("A", 300ms), WaitTimeout) << "A had the focus once, B has it now";
    EXPECT_EQ(s.trace().waitFor({{"ev", "focus"}}).str("window"), "A") << "the cursor has not moved";
}

TEST(PtyPrinter, CapturesWhatIsWrittenToItsDevice)
{
    test::TempDir dir;
    PtyPrinter printer(dir / "capture.bin");
    // The length is given explicitly so the embedded NUL and the 0xff byte are kept. The capture
    // must be byte-exact: 11 bytes per job, 22 after two.
    const std::string bytes("\x1b@ticket\n\0\xff", 11);
    for (int job = 0; job < 2; ++job) {
        // Each job opens and closes the port, as the printers do.
        const int fd = ::open(printer.path().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(fd, 0);
        // The port is put in raw mode at 19200 baud before writing, and the printer must report
        // that speed at the end.
        termios t{};
        ::tcgetattr(fd, &t);
        ::cfmakeraw(&t);
        ::cfsetospeed(&t, B19200);
        ::cfsetispeed(&t, B19200);
        ::tcsetattr(fd, TCSANOW, &t);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        EXPECT_TRUE(printer.waitForSize((job + 1) * bytes.size(), 5s));
        if (job == 0) {
            // The reply goes back toward the device, so a read on the still-open descriptor
            // returns it.
            printer.reply("ok");
            char back[2];
            ASSERT_EQ(::read(fd, back, 2), 2);
            EXPECT_EQ(std::string(back, 2), "ok");
        }
        ::close(fd);
    }
    EXPECT_EQ(printer.baud(), 19200);
    EXPECT_EQ(printer.bytes(), bytes + bytes);
    EXPECT_EQ(test::readFile(dir / "capture.bin"), bytes + bytes);
    printer.clear();
    EXPECT_EQ(printer.bytes(), "");
}

TEST(PortMap, MapsTheGivenPortsAndSendsTheOthersNowhere)
{
    // The given port maps to its pty at the very start of the text, followed by a comma. Ports
    // that were not given, such as /dev/ttyS0, point under /nonexistent/, and the mapped port
    // never does.
    const std::string map = portMap({{"/dev/ttyUSB1", "/dev/pts/9"}});
    EXPECT_EQ(map.rfind("/dev/ttyUSB1=/dev/pts/9,", 0), 0u);
    EXPECT_NE(map.find("/dev/ttyS0=/nonexistent/"), std::string::npos);
    EXPECT_EQ(map.find("/dev/ttyUSB1=/nonexistent"), std::string::npos);
}

}  // namespace
}  // namespace zozere::e2e
