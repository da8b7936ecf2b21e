/*
 * Tests the filtering combo box at three levels. defaultFilterFunc matches typed text against
 * items, ignoring blanks and case under the current language. MyPopup holds a highlight that
 * cycles through its rows and a no-row state. MyComboBox opens a popup from typed text and lets
 * the arrow keys show rows in the field while it keeps the typed text. Return confirms a row;
 * Escape or losing the focus restores the typed text. Only NATIVE_ROWS items are given to the
 * toolkit while all items are offered. The last tests inspect GTK directly for focus stops and
 * Return moving the focus.
 */
#include "view/mycombobox.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "support/testenv.h"
#include "view/keypress.h"
#include "view/myeventhandler.h"
#include "view/util.h"

namespace zozere {
namespace {

using Items = std::vector<std::string>;

// Blanks are ignored on both sides and case is folded, so "34 ab" and "34AB" both match "34 ABC
// 12". Empty text keeps every item; "7" matches none.
TEST(DefaultFilter, BlanksDroppedAndUpperCased)
{
    const Items items = {"34 ABC 12", "34 ABD 99", "06 XYZ 1"};
    struct Case {
        const char* typed;
        Items expected;
    };
    for (const Case& c : {Case{"34AB", {"34 ABC 12", "34 ABD 99"}}, Case{"34 ab", {"34 ABC 12", "34 ABD 99"}},
                          Case{"7", {}}, Case{"", items}, Case{"06xyz1", {"06 XYZ 1"}}})
        EXPECT_EQ(defaultFilterFunc(items, c.typed), c.expected) << c.typed;
}

// Under Turkish rules, i upper-cases to İ and ı to I, so "iz" finds İZMİR. Under English rules
// "iz" becomes "IZ", which matches no item.
TEST(DefaultFilter, TurkishLettersFollowTheLanguage)
{
    const Items items = {"İZMİR", "IĞDIR", "ÇORUM"};
    test::useLanguage("tr");
    EXPECT_EQ(defaultFilterFunc(items, "iz"), Items{"İZMİR"});
    EXPECT_EQ(defaultFilterFunc(items, "ığ"), Items{"IĞDIR"});
    EXPECT_EQ(defaultFilterFunc(items, "ço"), Items{"ÇORUM"});
    // Restores the language that main set for every other test.
    test::useLanguage("en");
    EXPECT_EQ(defaultFilterFunc(items, "iz"), Items{});
}

// With three rows the highlight walks: none, Down→0, Up→none, Up→2 (wrap), Down→none.
TEST(MyPopup, HighlightWalksAndWraps)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "popup");
    auto* popup = new MyPopup(frame);
    popup->SetItems({"a", "b", "c"});
    EXPECT_EQ(popup->GetSelection(), std::nullopt);
    popup->SelectNext();
    EXPECT_EQ(popup->GetSelection(), 0u);
    popup->SelectPrevious();
    EXPECT_EQ(popup->GetSelection(), std::nullopt);
    popup->SelectPrevious();
    EXPECT_EQ(popup->GetSelection(), 2u);
    popup->SelectNext();
    EXPECT_EQ(popup->GetSelection(), std::nullopt);
    popup->Select(1);
    // A highlight does not survive SetItems, even when its index still fits the new rows.
    popup->SetItems({"x"});
    EXPECT_EQ(popup->GetSelection(), std::nullopt) << "new rows drop the highlight";
    // With no rows, SelectNext leaves the highlight at none.
    popup->SetItems({});
    popup->SelectNext();
    EXPECT_EQ(popup->GetSelection(), std::nullopt);
    frame->Destroy();
}

// The combo has id 100. The panel handler counts the wxEVT_TEXT events that propagate up from it,
// and Skip lets them go on.
class ComboFixture : public testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "combo", wxDefaultPosition, wxSize(300, 200));
        auto* panel = new wxPanel(frame);
        combo = new MyComboBox(panel, 100, "", wxPoint(5, 5), wxSize(200, -1),
                               wxArrayString(3, std::array<wxString, 3>{"34 ABC 12", "34 ABD 99", "06 XYZ 1"}.data()));
        next = new wxTextCtrl(panel, wxID_ANY, "", wxPoint(5, 60));
        panel->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
            ++notifications;
            lastText = utf8(e.GetString());
            e.Skip();
        }, 100);
        frame->Show();
    }
    void TearDown() override { frame->Destroy(); }

    // ChangeValue sets the text without an event. The hand-made wxEVT_TEXT then goes through the
    // combo's own handler, which filters and opens the list, before reaching the panel's counter.
    void type(const std::string& text)
    {
        combo->ChangeValue(wxs(text));
        wxCommandEvent e(wxEVT_TEXT, combo->GetId());
        e.SetEventObject(combo);
        e.SetString(wxs(text));
        combo->GetEventHandler()->ProcessEvent(e);
    }
    std::string field() const { return utf8(combo->GetValue()); }

    wxFrame* frame = nullptr;
    MyComboBox* combo = nullptr;
    wxTextCtrl* next = nullptr;
    int notifications = 0;
    std::string lastText;
};

TEST_F(ComboFixture, TypingListsMatchesAndANonMatchCloses)
{
    type("34AB");
    ASSERT_NE(combo->popup(), nullptr);
    EXPECT_EQ(combo->popup()->GetItems(), (Items{"34 ABC 12", "34 ABD 99"}));
    EXPECT_EQ(combo->popup()->GetSize().y, 80);
    // "7" matches nothing, so the popup is destroyed and popup() returns null.
    type("7");
    EXPECT_EQ(combo->popup(), nullptr);
}

TEST_F(ComboFixture, ArrowsShowTheRowAndComeBackToTheTypedText)
{
    type("34");
    // true means the combo consumed the key. Down shows the first match, and Up returns to no row
    // and to the typed "34".
    EXPECT_TRUE(combo->handleKey(WXK_DOWN, false));
    EXPECT_EQ(field(), "34 ABC 12");
    EXPECT_TRUE(combo->handleKey(WXK_UP, false));
    EXPECT_EQ(field(), "34");
    // The second argument is Shift, so Shift+Tab acts like Up and wraps from no row to the last
    // match.
    EXPECT_TRUE(combo->handleKey(WXK_TAB, true));
    EXPECT_EQ(field(), "34 ABD 99") << "Shift+Tab walks up like Up";
}

TEST_F(ComboFixture, LeavingTheFieldRestoresTheTypedText)
{
    type("34");
    combo->handleKey(WXK_DOWN, false);
    // The kill-focus event is sent directly. The list closes and the typed text replaces the row
    // being shown.
    wxFocusEvent lost(wxEVT_KILL_FOCUS, combo->GetId());
    lost.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(combo->popup(), nullptr);
    EXPECT_EQ(field(), "34");
}

TEST_F(ComboFixture, EnterTakesTheRowAndNotifiesTheWindowOnce)
{
    type("34");
    const int before = notifications;
    // Two Downs highlight "34 ABD 99". Walking does not notify, so the one notification counted
    // comes from Return.
    combo->handleKey(WXK_DOWN, false);
    combo->handleKey(WXK_DOWN, false);
    EXPECT_TRUE(combo->handleKey(WXK_RETURN, false));
    EXPECT_EQ(combo->popup(), nullptr);
    EXPECT_EQ(field(), "34 ABD 99");
    EXPECT_EQ(combo->originalValue(), "34 ABD 99");
    EXPECT_EQ(notifications - before, 1);
    EXPECT_EQ(lastText, "34 ABD 99");
}

TEST_F(ComboFixture, EscapeClosesTheListAndShowsTheTypedText)
{
    type("34");
    combo->handleKey(WXK_DOWN, false);
    EXPECT_TRUE(combo->handleKey(WXK_ESCAPE, false));
    EXPECT_EQ(combo->popup(), nullptr);
    EXPECT_EQ(field(), "34");
    // Without a list, Escape returns false and is left to the window.
    EXPECT_FALSE(combo->handleKey(WXK_ESCAPE, false)) << "without a list the window handles Escape";
}

TEST_F(ComboFixture, SetValueNeitherNotifiesNorOpens)
{
    const int before = notifications;
    // SetValue also updates originalValue, so a later Up or Escape returns to it.
    combo->SetValue("06 XYZ 1");
    EXPECT_EQ(combo->popup(), nullptr);
    EXPECT_EQ(notifications, before);
    EXPECT_EQ(combo->originalValue(), "06 XYZ 1");
}

TEST_F(ComboFixture, ReplaceableFilter)
{
    // This filter ignores the typed text and returns only the last item, so "34" lists "06 XYZ 1".
    combo->setFilterFunc([](const Items& items, const std::string&, const util::FilterFunc&) {
        return Items{items.back()};
    });
    type("34");
    ASSERT_NE(combo->popup(), nullptr);
    EXPECT_EQ(combo->popup()->GetItems(), Items{"06 XYZ 1"});
}

TEST_F(ComboFixture, FirstEscapeClosesOnlyTheListSecondReachesTheWindow)
{
    int escapes = 0;
    {
        // The hook sees Escape char-hook events on the frame. The first Escape is used up by the
        // open list, and the second reaches the hook.
        EscapeHook hook(frame, [&](wxKeyEvent&) { ++escapes; });
        type("34");
        ASSERT_NE(combo->popup(), nullptr);
        for (int i = 0; i < 2; ++i) {
            wxKeyEvent e(wxEVT_CHAR_HOOK);
            e.m_keyCode = WXK_ESCAPE;
            e.SetEventObject(frame);
            frame->GetEventHandler()->ProcessEvent(e);
            if (i == 0) {
                EXPECT_EQ(combo->popup(), nullptr);
                EXPECT_EQ(escapes, 0);
            }
        }
    }
    EXPECT_EQ(escapes, 1);
}

TEST_F(ComboFixture, NewItemsNeitherNotifyNorOpenAndAnOpenListIsBuiltAgain)
{
    // ChangeValue sends no event, so setItems runs with the list closed.
    combo->ChangeValue("34");
    const int before = notifications;
    combo->setItems({"34 ABC 12", "06 XYZ 1"});
    EXPECT_EQ(combo->popup(), nullptr) << "no list opens unasked";
    EXPECT_EQ(notifications, before);
    EXPECT_EQ(field(), "34");

    type("34");
    ASSERT_NE(combo->popup(), nullptr);
    // The open list is filtered again against the field's "34", leaving only "34 ABD 99".
    combo->setItems({"34 ABD 99", "06 XYZ 1"});
    ASSERT_NE(combo->popup(), nullptr);
    EXPECT_EQ(combo->popup()->GetItems(), Items{"34 ABD 99"}) << "the removed item is not listed";
    // No item matches any more, so the list closes but the field keeps its text.
    combo->setItems({"06 XYZ 1"});
    EXPECT_EQ(combo->popup(), nullptr) << "nothing matches any more";
    EXPECT_EQ(field(), "34");
}

// A list refreshed while someone types leaves the caret and the selection
// where they were.
TEST_F(ComboFixture, NewItemsKeepTheCaretAndTheSelectionOfTheField)
{
    struct Case {
        const char* ad;
        long from, to;  // from == to: the caret alone
    };
    for (const Case& c : {Case{"caret at the start", 0, 0}, Case{"caret inside", 3, 3}, Case{"part selected", 1, 4},
                          Case{"all selected", 0, 8}}) {
        SCOPED_TRACE(c.ad);
        // "34 ABC 1" has 8 characters, so 0..8 selects all of it.
        combo->ChangeValue("34 ABC 1");
        if (c.from == c.to)
            combo->SetInsertionPoint(c.from);
        else
            combo->SetSelection(c.from, c.to);
        const long caret = combo->GetInsertionPoint();
        // "34 ABC 12" matches the field's text, yet the text, caret and selection must stay as
        // they were.
        combo->setItems({"34 ABC 12", "06 XYZ 1"});
        long from = -1, to = -1;
        combo->GetSelection(&from, &to);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
        EXPECT_EQ(combo->GetInsertionPoint(), caret);
        EXPECT_EQ(field(), "34 ABC 1");
    }
}

TEST_F(ComboFixture, ThousandsOfItemsAreOfferedButTheToolkitHoldsFewRows)
{
    Items many;
    // i % 80 gives prefixes 10..89, and 1000 + i gives unique suffixes. For example, i = 49999
    // yields "89 AB 50999" and i = 39000 yields "50 AB 40000".
    for (int i = 0; i < 50000; ++i)
        many.push_back(std::to_string(10 + i % 80) + " AB " + std::to_string(1000 + i));
    combo->setItems(many);
    // The toolkit gets only NATIVE_ROWS entries, while getItems keeps all 50000.
    EXPECT_EQ(combo->GetCount(), MyComboBox::NATIVE_ROWS);
    EXPECT_EQ(combo->getItems().size(), many.size());

    // With the list closed, this Down only opens it with no row highlighted. That is why the Up
    // below wraps to the last item.
    combo->handleKey(WXK_DOWN, false);
    ASSERT_NE(combo->popup(), nullptr);
    EXPECT_EQ(combo->popup()->GetItems().size(), many.size()) << "an empty field offers every item";
    EXPECT_EQ(combo->popup()->list()->GetItemCount(), many.size());
    combo->handleKey(WXK_UP, false);
    EXPECT_EQ(field(), many.back()) << "Up from nothing reaches the last item";

    type("89AB50999");
    ASSERT_NE(combo->popup(), nullptr);
    EXPECT_EQ(combo->popup()->GetItems(), Items{"89 AB 50999"});
    combo->handleKey(WXK_DOWN, false);
    combo->handleKey(WXK_RETURN, false);
    EXPECT_EQ(field(), "89 AB 50999");

    EXPECT_TRUE(combo->SetStringSelection("50 AB 40000")) << "an item beyond the toolkit's rows";
    EXPECT_EQ(field(), "50 AB 40000");
    // A string that is in no item returns false.
    EXPECT_FALSE(combo->SetStringSelection("00 ZZ 0"));
}

TEST_F(ComboFixture, RowsUnderThePointerAndAClickConfirm)
{
    type("34");
    ASSERT_NE(combo->popup(), nullptr);
    wxVListBox* list = combo->popup()->list();
    const wxRect second = list->GetItemRect(1);
    // The midpoint of row 1 hits it. A point a whole row further down lies past the two matched
    // rows, so it hits nothing.
    EXPECT_EQ(combo->popup()->HitTest(wxPoint(5, second.y + second.height / 2)), 1u);
    EXPECT_EQ(combo->popup()->HitTest(wxPoint(5, second.y + 2 * second.height)), std::nullopt);
    // A zero height would put both probe points on the same line and make the checks above
    // meaningless.
    EXPECT_GT(second.height, 0);
}

// Every focus stop inside the combo box's own widgets: the entry alone.
void focusStops(GtkWidget* w, std::vector<GtkWidget*>& out)
{
    // gtk_container_forall also visits internal children, so a focusable toggle button inside the
    // combo would be caught as well.
    if (gtk_widget_get_can_focus(w) && std::find(out.begin(), out.end(), w) == out.end())
        out.push_back(w);
    if (GTK_IS_CONTAINER(w))
        gtk_container_forall(
            GTK_CONTAINER(w), [](GtkWidget* c, gpointer d) { focusStops(c, *static_cast<std::vector<GtkWidget*>*>(d)); },
            &out);
}

TEST_F(ComboFixture, TheFieldIsTheOnlyFocusStop)
{
    // The walk starts at the combo's children, not at the GtkComboBox itself.
    auto* widget = static_cast<GtkWidget*>(combo->GetHandle());
    std::vector<GtkWidget*> stops;
    gtk_container_forall(
        GTK_CONTAINER(widget), [](GtkWidget* c, gpointer d) { focusStops(c, *static_cast<std::vector<GtkWidget*>*>(d)); },
        &stops);
    ASSERT_EQ(stops.size(), 1u) << G_OBJECT_TYPE_NAME(stops.back());
    // The single stop must be the entry, which is the bin child of the combo widget.
    EXPECT_EQ(stops[0], gtk_bin_get_child(GTK_BIN(widget)));
}

// Return in a field without open list moves the focus to the next control of
// its panel, also in a panel that was added a moment ago and has not been laid
// out or drawn yet (keys typed ahead reach it at once); from the last control
// of the panel it goes on in the window as Tab does.
TEST(MyComboBoxEnter, MovesToTheNextControlOfAPanelJustAdded)
{
    // Runs the event loop until done holds or the time runs out, and returns done() so the caller
    // can assert on it.
    auto pump = [](const std::function<bool()>& done, std::chrono::milliseconds ms = std::chrono::seconds(3)) {
        const auto end = std::chrono::steady_clock::now() + ms;
        view::runLoopUntil([&] { return done() || std::chrono::steady_clock::now() > end; });
        return done();
    };
    struct Case {
        const char* name;
        bool settled;  // the panel laid out and on screen before the key
    };
    for (const Case& c : {Case{"settled", true}, Case{"just added", false}}) {
        SCOPED_TRACE(c.name);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "enter", wxDefaultPosition, wxSize(400, 300));
        auto* outer = new wxPanel(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // Above the panel, as the main window's buttons are.
        auto* above = new wxButton(outer, wxID_ANY, "above");
        sizer->Add(above);
        outer->SetSizer(sizer);
        frame->Show();
        ASSERT_TRUE(pump([&] { return above->IsShownOnScreen(); }));
        // The keyboard's window, as with no window manager the programs make themselves.
        frame->Raise();
        ASSERT_TRUE(pump([&] { return gtk_window_is_active(GTK_WINDOW(frame->m_widget)) != 0; }));
        // The focus starts outside the new panel, so a Return that moved it nowhere would show.
        above->SetFocus();
        ASSERT_TRUE(pump([&] { return wxWindow::FindFocus() == above; }));

        auto* panel = new wxPanel(outer);
        auto* first = new MyComboBox(panel, wxID_ANY, "", wxPoint(5, 5), wxSize(150, -1));
        new wxStaticText(panel, wxID_ANY, "label", wxPoint(5, 40));
        auto* second = new MyComboBox(panel, wxID_ANY, "", wxPoint(5, 70), wxSize(150, -1));
        auto* last = new wxButton(panel, wxID_ANY, "last", wxPoint(5, 110));
        sizer->Add(panel, 1, wxGROW);
        outer->Layout();
        // Only the settled case waits for the last control to be mapped; the other presses Return
        // right after Layout.
        if (c.settled)
            pump([&] { return gtk_widget_get_mapped(static_cast<GtkWidget*>(last->GetHandle())) != 0; });
        first->SetFocus();
        above->SetName("above");
        first->SetName("first");
        second->SetName("second");
        last->SetName("last");
        auto focus = [] {
            wxWindow* w = wxWindow::FindFocus();
            return w ? utf8(w->GetName()) : std::string("none");
        };
        // The static text takes no focus, so the first Return moves from first to second and the
        // second Return moves to the button.
        test::pressKey(frame, GDK_KEY_Return);
        EXPECT_EQ(focus(), "second");
        test::pressKey(frame, GDK_KEY_Return);
        EXPECT_EQ(focus(), "last");
        // Never done: this just runs the loop for 200 ms so that any late focus change would
        // appear.
        pump([] { return false; }, std::chrono::milliseconds(200));
        EXPECT_EQ(focus(), "last") << "the focus stays where the keys left it";
        frame->Destroy();
        // Lets the destroyed frame's pending events run before the next case builds a new one.
        pump([] { return false; }, std::chrono::milliseconds(50));
    }
}

}  // namespace
}  // namespace zozere
