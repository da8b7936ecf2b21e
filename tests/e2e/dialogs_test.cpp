// The shared dialogs in a real program under Xvfb with no window manager: each
// takes the keyboard focus itself, answers Return, Escape and its mnemonics, and
// reports itself in the UI trace.
#include <gtest/gtest.h>

#include "e2e/harness.h"

namespace zozere::e2e {
namespace {

// E2E_SHOW is always set; E2E_TEXT only when the caller gave none, since emplace keeps an existing
// value; the default text's '&' checks that the text is reported unchanged.
Session start(const std::string& what, std::map<std::string, std::string> env = {})
{
    env["E2E_SHOW"] = what;
    env.emplace("E2E_TEXT", "Paper & ink: 12 kg");
    return Session(programPath("e2e_dialogs"), {.args = {"-l", "en"}, .env = env});
}

// name becomes the test's suffix, keys are sent in order, answer is the traced value and status
// the exit code.
struct MessageCase {
    const char* name;
    const char* show;
    const char* title;
    std::vector<std::string> keys;
    const char* answer;
    int status;
};

class MessageDialogs : public testing::TestWithParam<MessageCase> {};

// Events are awaited in the order they occur: window shown, dialog traced, focus taken, keys sent,
// window hidden, answer, exit event, process exit.
TEST_P(MessageDialogs, TakeTheFocusAndAnswerKeys)
{
    const MessageCase& c = GetParam();
    Session s = start(c.show);
    s.trace().waitFor({{"ev", "window"}, {"title", c.title}, {"shown", "true"}});
    const Event shown = s.trace().waitFor({{"ev", "dialog"}});
    EXPECT_EQ(shown.str("kind"), c.show);
    EXPECT_EQ(shown.str("text"), "Paper & ink: 12 kg");
    EXPECT_EQ(shown.prog(), "Dialogs");
    s.waitForFocus(c.title);
    keys::send(c.keys);
    s.trace().waitFor({{"ev", "window"}, {"title", c.title}, {"shown", "false"}});
    EXPECT_EQ(s.trace().waitFor({{"ev", "answer"}}).str("value"), c.answer);
    EXPECT_EQ(s.trace().waitFor({{"ev", "exit"}}).num("status"), c.status);
    EXPECT_EQ(s.program().wait(), c.status);
}

// Tab moves the focus from Yes to No, so Return then answers no; for ok/cancel the exit status is
// 1 on ok and 0 on cancel.
INSTANTIATE_TEST_SUITE_P(
    Keys, MessageDialogs,
    testing::Values(MessageCase{"error_return", "error", "Error", {"Return"}, "ok", 0},
                    MessageCase{"error_escape", "error", "Error", {"Escape"}, "ok", 0},
                    MessageCase{"info_mnemonic", "info", "Info", {"alt+o"}, "ok", 0},
                    MessageCase{"yesno_return_is_yes", "yesno", "?", {"Return"}, "yes", 1},
                    MessageCase{"yesno_mnemonic_no", "yesno", "?", {"alt+n"}, "no", 0},
                    MessageCase{"yesno_escape_is_no", "yesno", "?", {"Escape"}, "no", 0},
                    MessageCase{"yesno_tab_then_return", "yesno", "?", {"Tab", "Return"}, "no", 0},
                    MessageCase{"yesnocancel_mnemonic_no", "yesnocancel", "?", {"alt+n"}, "no", 0},
                    MessageCase{"yesnocancel_escape", "yesnocancel", "?", {"Escape"}, "cancel", 2},
                    MessageCase{"okcancel_return", "okcancel", "Warning", {"Return"}, "ok", 1},
                    MessageCase{"okcancel_mnemonic_cancel", "okcancel", "Warning", {"alt+c"}, "cancel", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Each key gets a fresh program; the title is expected as shown even though the program runs with
// "-l en".
TEST(SharedDialogs, AboutClosesWithEscapeReturnAndItsMnemonic)
{
    const std::string title = "FEXA Zozere Programı Hakkında";
    for (const std::string key : {"Escape", "Return", "alt+c"}) {
        Session s = start("about");
        s.trace().waitFor({{"ev", "window"}, {"title", title}, {"shown", "true"}});
        s.waitForFocus(title);
        keys::send({key});
        s.trace().waitFor({{"ev", "window"}, {"title", title}, {"shown", "false"}});
        EXPECT_EQ(s.waitExit(), 0) << key;
    }
}

// Escape runs the cancel callback, which closes the view, so the program ends with 0.
TEST(SharedDialogs, WaitingDialogEscapeCallsItsCancel)
{
    Session s = start("waiting", {{"E2E_TEXT", "Searching..."}});
    s.trace().waitFor({{"ev", "window"}, {"title", "Please wait..."}, {"shown", "true"}});
    s.trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Searching..."}});
    s.waitForFocus("Please wait...");
    keys::send({"Escape"});
    s.trace().waitFor({{"ev", "window"}, {"title", "Please wait..."}, {"shown", "false"}});
    EXPECT_EQ(s.waitExit(), 0);
}

// env sets the job's step count and failing step; keys, if any, are sent while it runs; state is
// the print event's last state.
struct PrintCase {
    const char* name;
    std::map<std::string, std::string> env;
    std::vector<std::string> keys;
    const char* state;
    int status;
};

class PrintProgress : public testing::TestWithParam<PrintCase> {};

TEST_P(PrintProgress, ReportsHowTheJobEnded)
{
    const PrintCase& c = GetParam();
    Session s = start("print", c.env);
    // The job runs on its own thread: its events and the dialog's come in no fixed order.
    s.trace().waitForAll({{{"ev", "print"}, {"kind", "summary"}, {"state", "started"}},
                          {{"ev", "dialog"}, {"kind", "waiting"}, {"text", "Paper & ink: 12 kg"}}});
    // With no keys the job simply runs out; the 1000-step cases last about 100 seconds, so the key
    // comes well before the end.
    if (!c.keys.empty()) {
        s.waitForFocus("Please wait...");
        keys::send(c.keys);
    }
    s.trace().waitForAll({{{"ev", "window"}, {"title", "Please wait..."}, {"shown", "false"}},
                          {{"ev", "print"}, {"kind", "summary"}, {"state", c.state}}},
                         Mark{0});
    EXPECT_EQ(s.waitExit(), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, PrintProgress,
    testing::Values(PrintCase{"done", {{"E2E_STEPS", "3"}}, {}, "done", 0},
                    PrintCase{"failed", {{"E2E_STEPS", "3"}, {"E2E_FAIL", "2"}}, {}, "failed", 1},
                    PrintCase{"cancelled_by_escape", {{"E2E_STEPS", "1000"}}, {"Escape"}, "cancelled", 2},
                    PrintCase{"cancelled_by_mnemonic", {{"E2E_STEPS", "1000"}}, {"alt+c"}, "cancelled", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Two rounds check that the focus returns to Main after each Info dialog, and that only Main is
// shown at the end.
TEST(SharedDialogs, FocusComesBackToTheMainWindowAfterADialog)
{
    Session s = start("frame", {{"E2E_TEXT", "Hello"}});
    s.trace().waitFor({{"ev", "window"}, {"title", "Main"}, {"shown", "true"}});
    s.trace().waitFor({{"ev", "ready"}});
    s.waitForFocus("Main");
    for (int round = 0; round < 2; ++round) {
        keys::send({"alt+i"});
        s.trace().waitFor({{"ev", "dialog"}, {"kind", "info"}, {"text", "Hello"}});
        s.waitForFocus("Info");
        keys::send({"Return"});
        s.trace().waitFor({{"ev", "answer"}, {"kind", "info"}, {"value", "ok"}});
        s.waitForFocus("Main");
    }
    EXPECT_EQ(s.trace().shownWindows(), std::vector<std::string>{"Main"});
    keys::send({"alt+q"});
    s.trace().waitFor({{"ev", "window"}, {"title", "Main"}, {"shown", "false"}});
    EXPECT_EQ(s.waitExit(), 0);
}

}  // namespace
}  // namespace zozere::e2e
