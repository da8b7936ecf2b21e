// The date pickers of the Expert page and the parameter dialog, under Xvfb: in
// the keyboard's order after their check box, and showing dates as the
// program writes them (day/month/year).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/calctrl.h>
#include <wx/checkbox.h>
#include <wx/dateevt.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "quenbar/view/saatctrl.h"
#include "quenbar/view/tarihctrl.h"
#include "quenbar/view/tarihsaat.h"
#include "quenbar/wdr/quenbar_wdr.h"
#include "view/dialogdriver.h"
#include "view/keypress.h"

namespace zozere {
namespace {

using namespace quenbar_wdr;

// Walks from w up through its parents and returns true when parent is w itself or any ancestor. A
// null w, such as no focused window, gives false.
bool inside(wxWindow* w, wxWindow* parent)
{
    for (; w; w = w->GetParent())
        if (w == parent)
            return true;
    return false;
}

// The text field the picker shows its day in.
wxTextCtrl* field(wxWindow* w)
{
    // Depth-first search that returns the first wxTextCtrl found, w itself included, or nullptr
    // when there is none.
    if (auto* t = dynamic_cast<wxTextCtrl*>(w))
        return t;
    for (wxWindow* c : w->GetChildren())
        if (wxTextCtrl* t = field(c))
            return t;
    return nullptr;
}

struct Layout {
    const char* name;
    // SetUp calls it as func(panel, false, true) to fill the panel with the page's controls.
    wxSizer* (*func)(wxWindow*, bool, bool);
};

// Every test runs once per Layout, for the Expert page and for the parameter dialog.
class DatePickers : public testing::TestWithParam<Layout> {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "dates", wxDefaultPosition, wxSize(700, 525));
        panel = new wxPanel(frame);
        GetParam().func(panel, false, true);
        // Both groups start disabled, as the windows build them.
        for (int check : {ID_BASLANGIC_CHECK, ID_BITIS_CHECK})
            TarihSaatGrubu::bul(panel, check, check + 1, check + 2, check + 3).isaretle(false);
        frame->Show();
        frame->Layout();
        // The predicate is never true, so this just runs events for 100 ms while the frame is
        // realized and drawn.
        test::runUntil([] { return false; }, 100);
    }
    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
};

TEST_P(DatePickers, TabFromTheBoxReachesThePickerAndItShowsDayMonthYear)
{
    for (int check : {ID_BASLANGIC_CHECK, ID_BITIS_CHECK}) {
        SCOPED_TRACE(check);
        TarihSaatGrubu g = TarihSaatGrubu::bul(panel, check, check + 1, check + 2, check + 3);
        ASSERT_TRUE(g.check && g.tarih && g.saat && g.spin);
        g.isaretle(true);  // ticked by the user
        g.setDeger(DateTime{2026, 12, 16, 9, 30, 0});
        // The short event run lets the picker update its text before it is read.
        test::runUntil([] { return false; }, 50);
        wxWindow* picker = panel->FindWindow(check + 1);
        wxTextCtrl* text = field(picker);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(utf8(text->GetValue()), "16/12/2026");

        g.check->SetFocus();
        ASSERT_TRUE(test::runUntil([&] { return wxWindow::FindFocus() == g.check; }, 2000));
        wxUIActionSimulator sim;
        sim.Char(WXK_TAB);
        // Tab may land on a child of the picker, so the test checks containment rather than
        // equality.
        EXPECT_TRUE(test::runUntil([&] { return inside(wxWindow::FindFocus(), picker); }, 2000))
            << "focus on " << (wxWindow::FindFocus() ? utf8(wxWindow::FindFocus()->GetName()) : "nothing");
    }
}

// A Tab the toolkit handles right after the box is ticked, before any idle
// time: the picker, then the time field, then its spin button, in that order.
TEST_P(DatePickers, TabRightAfterTheBoxIsTickedReachesThePicker)
{
    // Focus is read straight from GTK, so each Tab's effect is seen at once, without waiting for
    // wx focus events.
    GtkWindow* top = GTK_WINDOW(frame->m_widget);
    auto tab = [this] { test::pressKey(frame, GDK_KEY_Tab); };
    for (int check : {ID_BASLANGIC_CHECK, ID_BITIS_CHECK}) {
        SCOPED_TRACE(check);
        TarihSaatGrubu g = TarihSaatGrubu::bul(panel, check, check + 1, check + 2, check + 3);
        ASSERT_TRUE(g.check && g.tarih && g.saat && g.spin);
        // GTK's Tab passes over what is not yet on screen; the box holds the
        // keyboard before it is ticked.
        ASSERT_TRUE(test::runUntil([&] {
            return frame->IsActive() && gtk_widget_is_drawable(field(g.tarih)->m_widget) &&
                   gtk_widget_is_drawable(g.spin->m_widget);
        }, 5000));
        g.check->SetFocus();
        ASSERT_TRUE(test::runUntil([&] { return wxWindow::FindFocus() == g.check; }, 2000));
        ASSERT_EQ(gtk_window_get_focus(top), g.check->m_widget);
        // The box is ticked and Tab pressed with no event run in between, so the enabled controls
        // must already be in the keyboard's order.
        g.isaretle(true);
        tab();
        EXPECT_EQ(gtk_window_get_focus(top), field(g.tarih)->m_widget) << "the date field";
        tab();
        EXPECT_EQ(gtk_window_get_focus(top), g.saat->m_widget) << "the time field";
        tab();
        EXPECT_EQ(gtk_window_get_focus(top), g.spin->m_widget) << "the spin button";
        // The box is cleared again, so the group ends disabled, as SetUp made it.
        g.isaretle(false);
    }
}

// A ticked bound whose date or time field holds no date (or time) says which
// field, and the text stays as typed when the field gives up the keyboard; a
// short form counts as the day it means and shows as that day.
TEST_P(DatePickers, ABoundTypedAsNoDateIsReportedAndKeptAsTyped)
{
    for (int check : {ID_BASLANGIC_CHECK, ID_BITIS_CHECK}) {
        SCOPED_TRACE(check);
        // The name the report gives for this bound.
        const std::string ad = check == ID_BASLANGIC_CHECK ? "From Date-Time" : "To Date-Time";
        TarihSaatGrubu g = TarihSaatGrubu::bul(panel, check, check + 1, check + 2, check + 3);
        ASSERT_TRUE(g.check && g.tarih && g.saat && g.spin);
        g.isaretle(true);
        g.setDeger(DateTime{2026, 12, 16, 9, 30, 0});
        // Per the expectations below, gecersizAlan(4) reports the date field as number 4 and the
        // time field as 5.
        EXPECT_FALSE(g.gecersizAlan(4));
        wxTextCtrl* text = field(g.tarih);
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(test::runUntil([&] {
            return frame->IsActive() && gtk_widget_is_drawable(text->m_widget) && gtk_widget_is_drawable(g.saat->m_widget);
        }, 5000));
        // Focus moves into the field and back to the box, then events run for 50 ms, so the
        // field's leave-focus handling has run before its text is checked.
        auto odakGirCik = [&](wxWindow* alan) {
            alan->SetFocus();
            ASSERT_TRUE(test::runUntil([&] { return inside(wxWindow::FindFocus(), alan); }, 2000));
            g.check->SetFocus();
            ASSERT_TRUE(test::runUntil([&] { return wxWindow::FindFocus() == g.check; }, 2000));
            test::runUntil([] { return false; }, 50);
        };
        // 31 February, month 13, and text that is no date at all.
        for (const char* bozuk : {"31/02/2025", "45/13/2025", "abc"}) {
            SCOPED_TRACE(bozuk);
            text->SetValue(bozuk);
            const auto a = g.gecersizAlan(4);
            ASSERT_TRUE(a);
            EXPECT_EQ(a->ad, ad);
            EXPECT_FALSE(a->saat);
            EXPECT_EQ(a->no, 4);
            odakGirCik(g.tarih);
            EXPECT_EQ(utf8(text->GetValue()), bozuk) << "never replaced by another day";
            EXPECT_TRUE(g.gecersizAlan(4));
        }
        // "1/3/25" counts as 1 March 2025 and keeps the 9:30 set earlier; deger(0) supplies
        // seconds 0.
        text->SetValue("1/3/25");
        EXPECT_FALSE(g.gecersizAlan(4));
        EXPECT_EQ(g.deger(0), (DateTime{2025, 3, 1, 9, 30, 0}));
        odakGirCik(g.tarih);
        // After focus leaves, the short form is rewritten with a two-digit day and month and a
        // four-digit year.
        EXPECT_EQ(utf8(text->GetValue()), "01/03/2025");

        g.saat->SetValue("25:00");
        auto a = g.gecersizAlan(4);
        ASSERT_TRUE(a);
        EXPECT_TRUE(a->saat);
        EXPECT_EQ(a->no, 5);
        odakGirCik(g.saat);
        EXPECT_EQ(utf8(g.saat->GetValue()), "25:00");
        // "7:5" reads as 07:05, and deger(59) fills in the seconds, giving 1 March 2025, 07:05:59.
        g.saat->SetValue("7:5");
        EXPECT_FALSE(g.gecersizAlan(4));
        EXPECT_EQ(g.deger(59), (DateTime{2025, 3, 1, 7, 5, 59}));

        // A cleared box is no bound, whatever its fields hold.
        text->SetValue("abc");
        g.isaretle(false);
        EXPECT_FALSE(g.gecersizAlan(4));
        // deger gives an empty result for a cleared box.
        EXPECT_FALSE(g.deger(0));
    }
}

// The Layout name becomes the test-name suffix, e.g. "expert" or "parameters".
INSTANTIATE_TEST_SUITE_P(Pages, DatePickers,
                         testing::Values(Layout{"expert", &UzmanFunc}, Layout{"parameters", &ParametreFunc}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TarihCtrl, ReadsDayMonthYearAndItsShortFormOnly)
{
    struct Case {
        const char* text;
        // A day of 0 means oku must return an invalid date.
        int day, month, year;  // 0: no date
    };
    // Slash, dot and dash are accepted and a leading space is allowed. Mixed separators, trailing
    // characters, a month past 12, 31 April and empty text are rejected. 29 February 2028 is a
    // leap day, and a two-digit year 26 reads as 2026.
    for (const Case& c : {Case{"16/12/2026", 16, 12, 2026}, Case{" 1.2.2027", 1, 2, 2027}, Case{"29-02-2028", 29, 2, 2028},
                          Case{"12/16/2026", 0, 0, 0}, Case{"31/04/2026", 0, 0, 0}, Case{"16/12/26", 16, 12, 2026},
                          Case{"16/12.2026", 0, 0, 0}, Case{"16/12/2026x", 0, 0, 0}, Case{"", 0, 0, 0}}) {
        SCOPED_TRACE(c.text);
        const wxDateTime d = TarihCtrl::oku(c.text);
        ASSERT_EQ(d.IsValid(), c.day != 0);
        if (c.day) {
            EXPECT_EQ(d.GetDay(), c.day);
            // wxDateTime counts months from 0, hence the + 1.
            EXPECT_EQ(static_cast<int>(d.GetMonth()) + 1, c.month);
            EXPECT_EQ(d.GetYear(), c.year);
            // yaz pads day and month to two digits, e.g. " 1.2.2027" is written back as
            // "01/02/2027".
            EXPECT_EQ(utf8(TarihCtrl::yaz(d)), (c.day < 10 ? "0" : "") + std::to_string(c.day) + "/" +
                                                 (c.month < 10 ? "0" : "") + std::to_string(c.month) + "/" +
                                                 std::to_string(c.year));
        }
    }
}

TEST(TarihCtrl, ATypedDayIsTakenAndNotifiedOnce)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "date");
    auto* t = new TarihCtrl(frame, wxID_ANY);
    int changes = 0;
    // The handler is bound on the frame, so it counts date events that rise from the control.
    frame->Bind(wxEVT_DATE_CHANGED, [&](wxDateEvent&) { ++changes; });
    t->setTarih(wxDateTime(16, wxDateTime::Dec, 2026));
    EXPECT_EQ(changes, 0) << "the program's own setting is not notified";
    t->SetValue("01/02/2027");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(t->tarih().IsSameDate(wxDateTime(1, wxDateTime::Feb, 2027)));
    // The year "202" is incomplete, so the date and the count stay as they were.
    t->SetValue("01/02/202");
    EXPECT_EQ(changes, 1) << "half a date changes nothing";
    EXPECT_TRUE(t->tarih().IsSameDate(wxDateTime(1, wxDateTime::Feb, 2027)));

    // A day chosen in the calendar below the field.
    frame->Show();
    // The popup is opened only after the frame is shown.
    t->ShowPopup();
    auto* calendar = dynamic_cast<wxCalendarCtrl*>(t->GetPopupControl()->GetControl());
    ASSERT_NE(calendar, nullptr);
    // The calendar opens on the field's current date.
    EXPECT_TRUE(calendar->GetDate().IsSameDate(wxDateTime(1, wxDateTime::Feb, 2027)));
    calendar->SetDate(wxDateTime(3, wxDateTime::Mar, 2027));
    // Passing true to HidePopup commits the calendar's day, which updates the text and the date
    // and raises the second event.
    t->HidePopup(true);
    EXPECT_EQ(utf8(t->GetValue()), "03/03/2027");
    EXPECT_TRUE(t->tarih().IsSameDate(wxDateTime(3, wxDateTime::Mar, 2027)));
    EXPECT_EQ(changes, 2);
    frame->Destroy();
}

}  // namespace
}  // namespace zozere
