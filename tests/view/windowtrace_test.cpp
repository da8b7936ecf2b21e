// What the shared windows write to the UI trace, read back from the file.
#include "view/windowtrace.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/filedlg.h>
#include <wx/hyperlink.h>
#include <wx/generic/hyperlink.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>

#include "e2e/harness.h"
#include "view/dialogdriver.h"
#include "view/keypress.h"
#include "view/messageview.h"
#include "view/windowview.h"

namespace zozere {
namespace {

using e2e::TraceCapture;
using test::DialogDriver;
using Seq = std::vector<std::string>;

// How a test case answers its dialog: by clicking one of four buttons, by pressing Escape, or
// through the window's close box.
enum class Answer { Ok, Yes, No, Cancel, Escape, CloseBox };

// One parameter row. name becomes the test's name suffix, kind picks the view in show(), title is
// the window title expected in the trace, answer is how the dialog is closed, and value is the
// expected value of the answer event.
struct MessageCase {
    const char* name;
    const char* kind;
    const char* title;
    Answer answer;
    const char* value;
};

void show(const std::string& kind, const std::string& mesaj)
{
    // Each view is built only to show its dialog. Any kind not listed here, "okcancel" included,
    // gets OkCancelView.
    if (kind == "error")
        ErrorView(nullptr, mesaj);
    else if (kind == "info")
        InfoView(nullptr, mesaj);
    else if (kind == "yesno")
        YesNoView(nullptr, mesaj);
    else if (kind == "yesnocancel")
        YesNoCancelView(nullptr, mesaj);
    else
        OkCancelView(nullptr, mesaj);
}

class MessageTrace : public testing::TestWithParam<MessageCase> {};

TEST_P(MessageTrace, DialogThenAnswer)
{
    const MessageCase& c = GetParam();
    TraceCapture capture;
    DialogDriver driver;
    driver.then([&](wxDialog& d) {
        // Answered once the dialog is on screen, as a person would.
        view::windowtrace::whenOnScreen(&d, [&d, a = c.answer] {
            switch (a) {
            case Answer::Ok: DialogDriver::click(d, wxID_OK); break;
            case Answer::Yes: DialogDriver::click(d, wxID_YES); break;
            case Answer::No: DialogDriver::click(d, wxID_NO); break;
            case Answer::Cancel: DialogDriver::click(d, wxID_CANCEL); break;
            case Answer::Escape: DialogDriver::escape(d); break;
            case Answer::CloseBox: DialogDriver::closeBox(d); break;
            }
        });
    });
    // The text holds an ampersand, a line break and quotes, so the checks below show that the
    // trace keeps it exactly as given.
    show(c.kind, "Tare & gross:\n\"12\" kg");
    const std::string title = c.title;
    // Each dialog writes four events in this order: its window shown, the dialog with its kind and
    // text, its window hidden, and last the answer, written only after the window is gone.
    EXPECT_EQ(capture.sequence(), (Seq{"window:" + title + ":true", "dialog", "window:" + title + ":false", "answer"}));
    const auto dialog = capture.events({{"ev", "dialog"}});
    ASSERT_EQ(dialog.size(), 1u);
    EXPECT_EQ(dialog[0].str("kind"), c.kind);
    EXPECT_EQ(dialog[0].str("text"), "Tare & gross:\n\"12\" kg");
    EXPECT_EQ(dialog[0].prog(), "Test");
    const auto answer = capture.events({{"ev", "answer"}});
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].str("kind"), c.kind);
    EXPECT_EQ(answer[0].str("value"), c.value);
}

// Escape gives "ok" on an error, "no" on yes/no and "cancel" on ok/cancel, while the close box is
// reported as "closed".
INSTANTIATE_TEST_SUITE_P(
    Dialogs, MessageTrace,
    testing::Values(MessageCase{"error_ok", "error", "Error", Answer::Ok, "ok"},
                    MessageCase{"error_escape", "error", "Error", Answer::Escape, "ok"},
                    MessageCase{"error_close_box", "error", "Error", Answer::CloseBox, "closed"},
                    MessageCase{"info_ok", "info", "Info", Answer::Ok, "ok"},
                    MessageCase{"yesno_yes", "yesno", "?", Answer::Yes, "yes"},
                    MessageCase{"yesno_escape", "yesno", "?", Answer::Escape, "no"},
                    MessageCase{"yesno_close_box", "yesno", "?", Answer::CloseBox, "closed"},
                    MessageCase{"yesnocancel_no", "yesnocancel", "?", Answer::No, "no"},
                    MessageCase{"yesnocancel_cancel", "yesnocancel", "?", Answer::Cancel, "cancel"},
                    MessageCase{"okcancel_ok", "okcancel", "Warning", Answer::Ok, "ok"},
                    MessageCase{"okcancel_escape", "okcancel", "Warning", Answer::Escape, "cancel"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MessageTrace, CloseBoxKeepsTheResultOfEscape)
{
    DialogDriver driver;
    driver.then([](wxDialog& d) { DialogDriver::closeBox(d); });
    driver.then([](wxDialog& d) { DialogDriver::closeBox(d); });
    // The two close boxes answer these two dialogs in turn: the yes/no/cancel view ends with no
    // result and the ok/cancel view with false.
    EXPECT_FALSE(YesNoCancelView(nullptr, "x").result.has_value());
    EXPECT_FALSE(OkCancelView(nullptr, "x").result);
}

TEST(MessageTrace, AnsweredBeforeItWasOnScreenStillReportsTheDialog)
{
    TraceCapture capture;
    DialogDriver driver;
    // The click is sent without waiting for the dialog to be on screen, and the trace still holds
    // all four events in order.
    driver.then([](wxDialog& d) { DialogDriver::click(d, wxID_OK); });
    ErrorView(nullptr, "fast");
    EXPECT_EQ(capture.sequence(), (Seq{"window:Error:true", "dialog", "window:Error:false", "answer"}));
}

TEST(WindowTrace, AFileDialogIsReportedWithTheTitleItShows)
{
    // Runs once with an open dialog and once with a save dialog that asks before overwriting. Both
    // must show the given title in their window events.
    for (const long style : {long(wxFD_OPEN), long(wxFD_SAVE | wxFD_OVERWRITE_PROMPT)}) {
        TraceCapture capture;
        DialogDriver driver;
        driver.then([](wxDialog& d) { view::windowtrace::whenOnScreen(&d, [&d] { d.EndModal(wxID_CANCEL); }); });
        wxFileDialog dlg(nullptr, wxString::FromUTF8("Choose a database file"), wxEmptyString, wxEmptyString,
                         "*.dat", style);
        EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
        // A file dialog writes only its window shown and hidden, with no dialog or answer event.
        EXPECT_EQ(capture.sequence(),
                  (Seq{"window:Choose a database file:true", "window:Choose a database file:false"}));
    }
}

// Tab through GTK's own open-file dialog: its parts are named by what they
// show (the filter drop-down by the chosen filter) or by their kind, never by
// a class name of the toolkit.
TEST(FocusTrace, TheFileDialogsPartsAreNamedAsShown)
{
    TraceCapture capture;
    DialogDriver driver;
    driver.then([&](wxDialog& d) {
        view::windowtrace::whenOnScreen(&d, [&] {
            // Sixteen Tab presses, each waiting up to half a second for a new focus event. A press
            // that moves nothing only costs the wait, since the runUntil result is not checked.
            for (int i = 0; i < 16; ++i) {
                const std::size_t before = capture.events({{"ev", "focus"}}).size();
                test::pressKey(&d, GDK_KEY_Tab);
                test::runUntil([&] { return capture.events({{"ev", "focus"}}).size() > before; }, 500);
            }
            d.EndModal(wxID_CANCEL);
        });
    });
    wxFileDialog dlg(nullptr, "Choose a database file", wxEmptyString, wxEmptyString,
                     wxString::FromUTF8("Veritabanı dosyaları (*dat)|*dat|All files (*.*)|*.*"), wxFD_OPEN);
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    // Only focus events inside the file dialog's window are checked.
    const auto focus = capture.events({{"ev", "focus"}, {"window", "Choose a database file"}});
    ASSERT_FALSE(focus.empty());
    bool filter = false;
    for (const auto& e : focus) {
        // rfind with position 0 can only match at the start, so this fails for any control name
        // that begins with "Gtk".
        EXPECT_NE(e.str("control").rfind("Gtk", 0), 0u) << e.line();
        EXPECT_FALSE(e.str("control").empty()) << e.line();
        // The filter drop-down must be named by the label part of its first filter, which is the
        // text before the first "|".
        filter = filter || (e.str("kind") == "combo" && e.str("control") == "Veritabanı dosyaları (*dat)");
    }
    EXPECT_TRUE(filter) << capture.trace().dump();
}

TEST(WaitingTrace, ReportsTheWaitingDialog)
{
    TraceCapture capture;
    DialogDriver driver;
    WaitingView waiting(nullptr, "Searching...", view::printingFrames(), [] {});
    driver.then([&](wxDialog& d) { view::windowtrace::whenOnScreen(&d, [&] { waiting.close(); }); });
    waiting.start();
    // The message passed in is the dialog's text, while the window title written to the trace is
    // "Please wait...".
    EXPECT_EQ(capture.sequence(), (Seq{"window:Please wait...:true", "dialog", "window:Please wait...:false"}));
    const auto dialog = capture.events({{"ev", "dialog"}});
    ASSERT_EQ(dialog.size(), 1u);
    EXPECT_EQ(dialog[0].str("kind"), "waiting");
    EXPECT_EQ(dialog[0].str("text"), "Searching...");
}

class TitledDialog : public view::DialogView<IView> {
public:
    explicit TitledDialog(const std::string& title) : DialogView(nullptr, title) {}
};

class TitledFrame : public view::FrameView<IView> {
public:
    explicit TitledFrame(const std::string& title) : FrameView(nullptr, title) {}
};

TEST(WindowTrace, DialogsAndFramesAppearAndGo)
{
    TraceCapture capture;
    auto* dialog = new TitledDialog("Operatör Girişi");
    // The dialog is stopped as soon as it is on screen, so start() returns after one shown and one
    // hidden event for it.
    view::windowtrace::whenOnScreen(dialog, [dialog] { dialog->stop(); });
    dialog->start();

    // A frame destroyed while on screen is reported gone.
    auto* frame = new TitledFrame("Main & more");
    frame->Show();
    // The frame is on screen once one event with its title is in.
    EXPECT_TRUE(test::runUntil([&] { return capture.events({{"title", "Main & more"}}).size() == 1; }));
    frame->Destroy();
    // Pumps the loop so the destroyed frame's hidden event is written before the next step.
    test::runUntil([] { return false; }, 50);

    // A window that was never shown leaves nothing.
    auto* hidden = new TitledFrame("never");
    // Destroyed without ever being shown, so the sequence below holds no event for it.
    hidden->Destroy();
    test::runUntil([] { return false; }, 50);

    EXPECT_EQ(capture.sequence(), (Seq{"window:Operatör Girişi:true", "window:Operatör Girişi:false",
                                       "window:Main & more:true", "window:Main & more:false"}));
}

TEST(WindowTrace, ChildWindowsAndPopupsAreNotWindows)
{
    TraceCapture capture;
    auto* frame = new TitledFrame("parent");
    auto* panel = new wxPanel(frame);
    frame->Show();
    // Hiding and showing a child panel writes nothing; only the frame counts as a window.
    panel->Hide();
    panel->Show();
    EXPECT_TRUE(test::runUntil([&] { return capture.events({{"ev", "window"}}).size() == 1; }));
    frame->Destroy();
    test::runUntil([] { return false; }, 50);
    EXPECT_EQ(capture.sequence(), (Seq{"window:parent:true", "window:parent:false"}));
}

// A frame with one control of each kind: the focus event names each as a user
// reads it, once per move, and an inner part of a composite as the composite.
TEST(FocusTrace, NamesEachControlOncePerMove)
{
    TraceCapture capture;
    auto* frame = new TitledFrame("Fields");
    auto* panel = new wxPanel(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto add = [&](wxWindow* w) {
        sizer->Add(w);
        return w;
    };
    // The static text laid out before a field names it, with the mnemonic ampersand dropped, so
    // the text control is reported as "Plate :".
    add(new wxStaticText(panel, wxID_ANY, "&Plate :"));
    wxWindow* plate = add(new wxTextCtrl(panel, wxID_ANY));
    wxWindow* save = add(new wxButton(panel, wxID_ANY, "&Save"));
    wxWindow* check = add(new wxCheckBox(panel, wxID_ANY, "&Wide"));
    add(new wxStaticText(panel, wxID_ANY, "Code"));
    wxWindow* combo = add(new wxComboBox(panel, wxID_ANY));
    auto* list = new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, wxSize(200, 80), wxLC_REPORT);
    list->AppendColumn("Operator");
    add(list);
    // The steps below expect this tree to be reported as "tree", not by its window name "pages".
    wxWindow* tree = add(new wxTreeCtrl(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTR_DEFAULT_STYLE,
                                        wxDefaultValidator, "pages"));
    add(new wxStaticText(panel, wxID_ANY, "Start"));
    auto* date = new wxDatePickerCtrl(panel, wxID_ANY);
    add(date);
    wxWindow* custom = add(new wxPanel(panel, wxID_ANY));
    // describeFocus gives the plain panel the kind "date" and the name "Time", and the focus event
    // reports those.
    view::windowtrace::describeFocus(custom, "date", "Time");
    // A total laid out just before a table is a value, not the table's name.
    add(new wxStaticText(panel, wxID_ANY, "14090 kg"));
    auto* grid = new wxGrid(panel, wxID_ANY, wxDefaultPosition, wxSize(200, 80), wxWANTS_CHARS, "grid");
    grid->CreateGrid(1, 2);
    // The grid is reported by its first column label, not by the total laid out before it.
    grid->SetColLabelValue(0, wxString::FromUTF8("Plaka"));
    add(grid);
    // Widgets named for the code: the link by its text, the panel by its kind.
    wxWindow* link = add(new wxGenericHyperlinkCtrl(panel, wxID_ANY, "www.fexa.com.tr", "https://www.fexa.com.tr",
                                                    wxDefaultPosition, wxDefaultSize, wxHL_DEFAULT_STYLE, "web_link"));
    auto* bare = new wxPanel(panel, wxID_ANY, wxDefaultPosition, wxSize(20, 20), wxTAB_TRAVERSAL, "main_panel");
    // Lets the bare panel take the focus, so its step can report it as "other" for both name and
    // kind.
    bare->SetCanFocus(true);
    add(bare);
    panel->SetSizer(sizer);
    frame->Show();
    // Focus is set only after the frame's window event is in, so every focus event belongs to a
    // window already shown.
    ASSERT_TRUE(test::runUntil([&] { return capture.events({{"ev", "window"}}).size() == 1; }));

    struct Step {
        wxWindow* target;
        const char* control;
        const char* kind;
    };
    // The last step goes back to the first field, which shows that focusing a control seen before
    // still counts as a move.
    const Step steps[] = {
        {plate, "Plate :", "text"},   {save, "Save", "button"},  {check, "Wide", "check"},
        {combo, "Code", "combo"},     {list, "Operator", "list"}, {tree, "tree", "tree"},
        {date, "Start", "date"},      {custom, "Time", "date"},   {grid, "Plaka", "grid"},
        {link, "www.fexa.com.tr", "other"}, {bare, "other", "other"}, {plate, "Plate :", "text"},
    };
    std::size_t expected = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.control);
        step.target->SetFocus();
        step.target->SetFocus();  // no move: no second event
        ++expected;
        // First waits for the expected count, then pumps 30 ms more, so an extra event from the
        // doubled SetFocus would show up as a wrong size.
        ASSERT_TRUE(test::runUntil([&] { return capture.events({{"ev", "focus"}}).size() >= expected; }));
        test::runUntil([] { return false; }, 30);
        const auto focus = capture.events({{"ev", "focus"}});
        ASSERT_EQ(focus.size(), expected);
        EXPECT_EQ(focus.back().str("window"), "Fields");
        EXPECT_EQ(focus.back().str("control"), step.control);
        EXPECT_EQ(focus.back().str("kind"), step.kind);
    }
    frame->Destroy();
    test::runUntil([] { return false; }, 50);
}

// The focus events' (control, kind) pairs so far.
std::vector<std::pair<std::string, std::string>> focusMoves(TraceCapture& capture)
{
    std::vector<std::pair<std::string, std::string>> moves;
    for (const auto& e : capture.events({{"ev", "focus"}}))
        moves.emplace_back(e.str("control"), e.str("kind"));
    return moves;
}

// Tab and Shift+Tab pressed through one control of each kind: GTK gives the
// focus to inner widgets of the read-only drop-down, the grid and the date
// picker, and each key press still writes exactly one event, for the control.
TEST(FocusTrace, EachKeyPressWritesOneEventForEveryKind)
{
    TraceCapture capture;
    auto* frame = new TitledFrame("Kinds");
    auto* panel = new wxPanel(frame);
    // The labels are made after the fields: each names the field laid out beside it.
    std::vector<std::pair<const char*, wxWindow*>> rows;
    auto* name = new wxTextCtrl(panel, wxID_ANY);
    rows.emplace_back("&Name:", name);
    auto* choice = new wxChoice(panel, wxID_ANY);
    choice->Append("Epson");
    choice->Append("HTML");
    choice->SetSelection(0);
    rows.emplace_back("Ticket Printer:", choice);
    // With an empty label, the check box is named by its own text, "Wide".
    rows.emplace_back("", new wxCheckBox(panel, wxID_ANY, "&Wide"));
    auto* list = new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, wxSize(150, 60), wxLC_REPORT);
    list->AppendColumn("Operator");
    list->InsertItem(0, "DEMO");
    rows.emplace_back("", list);
    auto* tree = new wxTreeCtrl(panel, wxID_ANY, wxDefaultPosition, wxSize(150, 60), wxTR_DEFAULT_STYLE,
                                wxDefaultValidator, "pages");
    tree->AddRoot("Database");
    rows.emplace_back("", tree);
    // Its step expects the name "A", which is wxGrid's default label for the first column.
    auto* grid = new wxGrid(panel, wxID_ANY, wxDefaultPosition, wxSize(200, 80), wxWANTS_CHARS, "weighings");
    // One cell: Tab and Shift+Tab leave it at once.
    grid->CreateGrid(1, 1);
    grid->SetTabBehaviour(wxGrid::Tab_Leave);
    rows.emplace_back("", grid);
    rows.emplace_back("", new wxButton(panel, wxID_ANY, "&Save"));
    // Last: Tab inside it moves between its own parts, which is no move.
    rows.emplace_back("Start:", new wxDatePickerCtrl(panel, wxID_ANY));
    auto* sizer = new wxFlexGridSizer(2);
    for (const auto& [label, w] : rows) {
        // Each row adds a label and then its field to the two-column sizer, so each label is laid
        // out just before its field.
        sizer->Add(new wxStaticText(panel, wxID_ANY, label));
        sizer->Add(w);
    }
    panel->SetSizer(sizer);
    frame->SetClientSize(panel->GetBestSize());
    frame->Show();
    // Also waits for the frame to be active, since the key presses are sent to it.
    ASSERT_TRUE(test::runUntil([&] { return frame->IsActive() && capture.events({{"ev", "window"}}).size() == 1; }));
    name->SetFocus();
    ASSERT_TRUE(test::runUntil([&] {
        const auto focus = capture.events({{"ev", "focus"}});
        return !focus.empty() && focus.back().str("kind") == "text";
    }));
    EXPECT_EQ(capture.events({{"ev", "focus"}}).back().str("control"), "Name:");

    using Move = std::pair<std::string, std::string>;
    std::vector<Move> expected = focusMoves(capture);
    // Each press adds its move to the expected list, waits up to two seconds for the count to
    // grow, and compares the whole list. A second event for one press therefore shows as a
    // mismatch.
    auto press = [&](guint key, GdkModifierType state, Move move) {
        SCOPED_TRACE(move.first);
        test::pressKey(frame, key, state);
        expected.push_back(move);
        ASSERT_TRUE(test::runUntil([&] { return focusMoves(capture).size() >= expected.size(); }, 2000))
            << "no focus event";
        EXPECT_EQ(focusMoves(capture), expected);
    };
    const auto none = GdkModifierType(0);
    const Move forward[] = {{"Ticket Printer:", "combo"}, {"Wide", "check"},
                            {"Operator", "list"},         {"tree", "tree"},         {"A", "grid"},
                            {"Save", "button"},           {"Start:", "date"}};
    for (const Move& m : forward)
        press(GDK_KEY_Tab, none, m);
    // From the date picker, three Shift+Tab presses go back through Save, the grid and the tree.
    const Move back[] = {{"Save", "button"}, {"A", "grid"}, {"tree", "tree"}};
    for (const Move& m : back)
        press(GDK_KEY_Tab, GDK_SHIFT_MASK, m);
    // A last pump catches any focus event that arrives late.
    test::runUntil([] { return false; }, 50);
    EXPECT_EQ(focusMoves(capture), expected);
    frame->Destroy();
    test::runUntil([] { return false; }, 50);
}

// Moves made within one turn of the event loop end in one event, for the control
// where the focus stays.
TEST(FocusTrace, OneEventForWhereTheFocusStays)
{
    TraceCapture capture;
    auto* frame = new TitledFrame("Moves");
    auto* panel = new wxPanel(frame);
    auto* sizer = new wxFlexGridSizer(2);
    auto* first = new wxTextCtrl(panel, wxID_ANY);
    auto* second = new wxTextCtrl(panel, wxID_ANY);
    auto* go = new wxButton(panel, wxID_ANY, "&Go");
    sizer->Add(new wxStaticText(panel, wxID_ANY, "First:"));
    sizer->Add(first);
    sizer->Add(new wxStaticText(panel, wxID_ANY, "Second:"));
    sizer->Add(second);
    sizer->AddSpacer(0);
    sizer->Add(go);
    panel->SetSizer(sizer);
    frame->SetClientSize(panel->GetBestSize());
    frame->Show();
    ASSERT_TRUE(test::runUntil([&] { return frame->IsActive() && capture.events({{"ev", "window"}}).size() == 1; }));
    first->SetFocus();
    ASSERT_TRUE(test::runUntil([&] { return !focusMoves(capture).empty(); }));
    test::runUntil([] { return false; }, 30);
    using Move = std::pair<std::string, std::string>;
    std::vector<Move> expected = focusMoves(capture);
    ASSERT_EQ(expected.back(), Move("First:", "text"));

    // Both SetFocus calls run in one turn of the loop, so only the move to Go is expected.
    frame->CallAfter([&] {
        second->SetFocus();
        go->SetFocus();
    });
    expected.emplace_back("Go", "button");
    ASSERT_TRUE(test::runUntil([&] { return focusMoves(capture).size() >= expected.size(); }));
    test::runUntil([] { return false; }, 50);
    EXPECT_EQ(focusMoves(capture), expected);

    // There and back in one turn is no move.
    frame->CallAfter([&] {
        first->SetFocus();
        go->SetFocus();
    });
    test::runUntil([] { return false; }, 50);
    EXPECT_EQ(focusMoves(capture), expected);

    frame->Destroy();
    test::runUntil([] { return false; }, 50);
}

}  // namespace
}  // namespace zozere
