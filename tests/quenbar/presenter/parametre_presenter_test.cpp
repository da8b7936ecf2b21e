/*
 * Tests ParametrePresenter in two ways: the static donemHesapla is checked on its own as a
 * function of the chosen period, the current time and the dialog's From and To, and the dialog
 * itself is driven through the fixture's fake view. In the dialog tests parametreScript fills the
 * view's fields and presses buttons, and result(), parametreDict() and tarihSaatDict() are read
 * afterwards. These accessors hold a choice only when raporVer succeeded. The fixture's saat is
 * the current time the dialog's bounds start from.
 */
#include "quenbar/presenter/parametre_presenter.h"

#include "fixture.h"

namespace zozere::test::quenbar {
namespace {

using Donem = ParametrePresenter::Donem;

// Weeks start on Monday: Wednesday 16 and Sunday 20 December 2026 both go back to Monday 14
// December, and 1 January 2027 goes back across the year to 28 December 2026.
TEST(ParametreDonem, PresetPeriodsStartAtMidnightAndHaveNoEnd)
{
    struct Durum {
        const char* ad;
        DateTime simdi;
        Donem donem;
        DateTime bas;
    };
    const Durum durumlar[] = {
        {"today", {2026, 12, 16, 14, 30, 15}, Donem::Bugun, {2026, 12, 16, 0, 0, 0}},
        {"week on a Wednesday", {2026, 12, 16, 14, 30, 15}, Donem::BuHafta, {2026, 12, 14, 0, 0, 0}},
        {"week on a Sunday", {2026, 12, 20, 23, 59, 59}, Donem::BuHafta, {2026, 12, 14, 0, 0, 0}},
        {"week on a Monday", {2026, 12, 14, 0, 0, 1}, Donem::BuHafta, {2026, 12, 14, 0, 0, 0}},
        {"week across the new year", {2027, 1, 1, 9, 0, 0}, Donem::BuHafta, {2026, 12, 28, 0, 0, 0}},
        {"month", {2026, 12, 16, 14, 30, 15}, Donem::BuAy, {2026, 12, 1, 0, 0, 0}},
        {"year on 1 January", {2027, 1, 1, 0, 0, 0}, Donem::BuYil, {2027, 1, 1, 0, 0, 0}},
        {"year", {2026, 12, 16, 14, 30, 15}, Donem::BuYil, {2026, 1, 1, 0, 0, 0}},
    };
    // x lies years away from every case, so a result that used it would show at once.
    const DateTime x{2020, 1, 1, 1, 1, 0};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // A preset period ignores the dialog's From and To.
        EXPECT_EQ(ParametrePresenter::donemHesapla(d.donem, d.simdi, x, x), (TarihAraligi{d.bas, std::nullopt}));
    }
}

TEST(ParametreDonem, ManualBoundsAreOrderedAsTheyStand)
{
    // The bounds lie one minute apart; given in either order the earlier becomes the start, a
    // missing bound stays open, and two missing bounds give an empty range.
    const DateTime on{2026, 12, 16, 10, 0, 0}, dokuz{2026, 12, 16, 9, 0, 59};
    const DateTime simdi{2026, 12, 16, 14, 30, 15};
    EXPECT_EQ(ParametrePresenter::donemHesapla(Donem::Manuel, simdi, dokuz, on), (TarihAraligi{dokuz, on}));
    EXPECT_EQ(ParametrePresenter::donemHesapla(Donem::Manuel, simdi, on, dokuz), (TarihAraligi{dokuz, on}));
    EXPECT_EQ(ParametrePresenter::donemHesapla(Donem::Manuel, simdi, on, std::nullopt),
              (TarihAraligi{on, std::nullopt}));
    EXPECT_EQ(ParametrePresenter::donemHesapla(Donem::Manuel, simdi, std::nullopt, on),
              (TarihAraligi{std::nullopt, on}));
    EXPECT_EQ(ParametrePresenter::donemHesapla(Donem::Manuel, simdi, std::nullopt, std::nullopt), TarihAraligi{});
}

using ParametreDialog = QuenbarTest;

// The dialog opens with From at midnight of saat and To at saat. A typed value is looked up
// upper-cased, so "acme" matches and is stored as "ACME", while "ACME " with its blank matches
// nothing. On any refusal the dialog stays open and the parameter map stays empty.
TEST_F(ParametreDialog, StartsOnTodayAndGivesItsChoiceOnlyOnSuccess)
{
    kur(ornekVeri());
    struct Durum {
        const char* ad;
        std::string metin;
        std::string donem;
        bool result;
        std::vector<std::string> hatalar;
    };
    const Durum durumlar[] = {
        {"a value typed in lower case", "acme", "buay", true, {}},
        {"ALL", "---ALL---", "bugun", true, {}},
        {"trailing blank is not trimmed", "ACME ", "bugun", false, {"The parameter you entered does not exist."}},
        {"no period", "ACME", "", false, {"Please select date-time interval."}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Cleared for each case so that at(0) is the view of this case's dialog.
        parametreViews.clear();
        // Captures d by reference, which holds because the script runs while the presenter is
        // built inside this loop pass.
        parametreScript = [&](FakeParametreView& v, ParametrePresenter& p) {
            EXPECT_EQ(v.baslangic, saat.date());
            EXPECT_EQ(v.bitis, saat);
            v.metinler["Firma"] = d.metin;
            v.donem = d.donem;
            p.raporVer();
        };
        ParametrePresenter p(nullptr, {{"Firma", {"---ALL---", "ACME", "BETA"}}});
        EXPECT_EQ(p.result(), d.result);
        EXPECT_EQ(parametreViews.at(0)->errors, d.hatalar);
        EXPECT_EQ(parametreViews.at(0)->stopped, d.result);
        if (d.result)
            EXPECT_EQ(p.parametreDict().at("Firma"), Translation::getInstance().upper(d.metin));
        else
            EXPECT_TRUE(p.parametreDict().empty());
    }
}

// To is earlier than From here, so the range comes back reordered: 1 December 08:00:59 to 16
// December 10:00.
TEST_F(ParametreDialog, ManualPeriodReadsTheTickedBoxes)
{
    parametreScript = [](FakeParametreView& v, ParametrePresenter& p) {
        v.donem = "manuel";
        v.baslangicIsaretli = true;
        v.baslangic = DateTime{2026, 12, 16, 10, 0, 0};
        v.bitisIsaretli = true;
        v.bitis = DateTime{2026, 12, 1, 8, 0, 59};
        p.raporVer();
    };
    ParametrePresenter p(nullptr, {});
    ASSERT_TRUE(p.result());
    EXPECT_EQ(p.tarihSaatDict(), (TarihAraligi{DateTime{2026, 12, 1, 8, 0, 59}, DateTime{2026, 12, 16, 10, 0, 0}}));
}

// A manual bound typed as no date (or time) is refused naming the field, the
// keyboard goes back to it and the dialog stays open; a preset period does not
// read the bounds at all.
TEST_F(ParametreDialog, AManualBoundThatIsNoDateIsRefused)
{
    struct Durum {
        const char* donem;
        bool result;
    };
    // With "manuel" the invalid To field stops the report; with "bugun" the same field is never
    // read, so the range starts at midnight of saat and has no end.
    for (const Durum d : {Durum{"manuel", false}, Durum{"bugun", true}}) {
        SCOPED_TRACE(d.donem);
        parametreViews.clear();
        parametreScript = [&](FakeParametreView& v, ParametrePresenter& p) {
            v.donem = d.donem;
            v.baslangicIsaretli = true;
            v.baslangic = DateTime{2026, 12, 1, 0, 0, 0};
            // The third value, 2, is what the dialog focuses again, as odaklar shows.
            v.gecersiz = ::zozere::quenbar::GecersizAlan{"To Date-Time", false, 2};
            p.raporVer();
        };
        ParametrePresenter p(nullptr, {});
        const FakeParametreView& v = *parametreViews.at(0);
        EXPECT_EQ(p.result(), d.result);
        EXPECT_EQ(v.stopped, d.result);
        if (d.result) {
            EXPECT_TRUE(v.errors.empty());
            EXPECT_EQ(p.tarihSaatDict(), (TarihAraligi{saat.date(), std::nullopt}));
        } else {
            EXPECT_EQ(v.errors, (std::vector<std::string>{"The date you entered in \"To Date-Time\" is not valid."}));
            EXPECT_EQ(v.odaklar, (std::vector<int>{2}));
            EXPECT_EQ(p.tarihSaatDict(), TarihAraligi{});
        }
    }
}

// Closing without pressing report stops the dialog and leaves result() false.
TEST_F(ParametreDialog, CancelLeavesNoResult)
{
    parametreScript = [](FakeParametreView&, ParametrePresenter& p) { p.close(); };
    ParametrePresenter p(nullptr, {{"Operator", {"---ALL---", "ALI"}}});
    EXPECT_FALSE(p.result());
    EXPECT_TRUE(parametreViews.at(0)->stopped);
}

}  // namespace
}  // namespace zozere::test::quenbar
