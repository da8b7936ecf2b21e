// The report program's main window at its own size.
#include "quenbar/view/quenbar_view.h"

#include <gtest/gtest.h>

#include <wx/treebook.h>
#include <wx/treectrl.h>

#include "quenbar/wdr/quenbar_wdr.h"
#include "view/dialogdriver.h"
#include "view/util.h"

namespace zozere {
namespace {

// Every control of `page` lies inside the page, wholly, at its full height.
void hepsiGorunur(wxWindow* page, const std::string& ne)
{
    const wxSize alan = page->GetClientSize();
    for (wxWindow* c : page->GetChildren()) {
        if (!c->IsShown())
            continue;
        const wxRect r = c->GetRect();
        EXPECT_GE(r.GetLeft(), 0) << ne << ": " << c->GetLabel();
        EXPECT_GE(r.GetTop(), 0) << ne << ": " << c->GetLabel();
        EXPECT_LE(r.GetRight(), alan.GetWidth()) << ne << ": " << c->GetLabel();
        EXPECT_LE(r.GetBottom(), alan.GetHeight()) << ne << ": " << c->GetLabel();
        // Not squeezed to make room either.
        EXPECT_GE(r.GetHeight(), c->GetBestSize().GetHeight()) << ne << ": " << c->GetLabel();
    }
}

TEST(QuenbarViewTest, FiveCodeFieldsFitEveryPageAtTheWindowsSize)
{
    auto* v = new QuenbarView("FEXA Truck Scale");
    for (const char* alan : {"Firma", "Yer", "Cins", "Sofor", "Depo"}) {
        v->cabukRaporEkle(std::string(alan) + " Report");
        v->uzmanKodAlanEkle(alan, {"---ALL---", "A", "B"});
    }
    view::sizeWindow(v, 700);
    v->Show();
    for (std::size_t i = 0; i < 3; ++i) {
        v->book()->SetSelection(i);
        v->Layout();
        wxWindow* page = v->book()->GetPage(i);
        page->Layout();
        hepsiGorunur(page, "page " + std::to_string(i));
    }
    v->Destroy();
}

// The Expert page is laid out when it first comes on screen or is read; what
// was set before is there, in the order it was set.
TEST(QuenbarViewTest, ExpertPageHoldsWhatWasSetBeforeItWasShown)
{
    struct Durum {
        const char* ne;
        bool sayfayiAc;  // shown by the book, or read straight away
    } durumlar[] = {{"shown", true}, {"read", false}};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        auto* v = new QuenbarView("FEXA Truck Scale");
        v->uzmanKodAlanEkle("Firma", {"---ALL---", "A", "B"});
        v->uzmanKodAlanSec("Firma", "B");
        v->setUzmanPlakalar({"---ALL---", "06 AB 123", "34 ABC 12"});
        v->setUzmanPlaka("---ALL---");
        v->setUzmanPlaka("34 ABC 12");
        v->setUzmanOperatorler({"---ALL---", "Ali"});
        v->setUzmanOperator("Ali");
        v->setUzmanBaslangicTarihSaati(DateTime{2026, 1, 2, 3, 4, 0});
        v->setUzmanBitisTarihSaati(DateTime{2026, 2, 3, 4, 5, 0});
        v->checkUzmanBaslangicTarihi(true);
        v->checkUzmanBitisTarihi(true);
        v->checkUzmanBitisTarihi(false);
        view::sizeWindow(v, 700);
        v->Show();
        EXPECT_EQ(v->uzmanPage()->FindWindow("uzmanPlaka"), nullptr) << "laid out before it was needed";
        if (d.sayfayiAc) {
            v->book()->SetSelection(2);
            EXPECT_NE(v->uzmanPage()->FindWindow("uzmanPlaka"), nullptr);
        }
        EXPECT_EQ(v->getUzmanKodAlan("Firma"), "B");
        EXPECT_EQ(v->getUzmanPlaka(), "34 ABC 12");
        EXPECT_EQ(v->getUzmanOperator(), "Ali");
        EXPECT_EQ(v->getUzmanBaslangicTarihSaati(), std::optional(DateTime{2026, 1, 2, 3, 4, 0}));
        EXPECT_EQ(v->getUzmanBitisTarihSaati(), std::nullopt);
        // A ticked box enables its date, time and spin controls; a cleared one not.
        for (auto [id, acik] : {std::pair{quenbar_wdr::ID_BASLANGIC_TARIH, true}, {quenbar_wdr::ID_BASLANGIC_SAAT, true},
                                {quenbar_wdr::ID_BASLANGIC_SPIN, true}, {quenbar_wdr::ID_BITIS_TARIH, false},
                                {quenbar_wdr::ID_BITIS_SAAT, false}, {quenbar_wdr::ID_BITIS_SPIN, false}}) {
            wxWindow* w = v->uzmanPage()->FindWindow(id);
            ASSERT_NE(w, nullptr) << id;
            EXPECT_EQ(w->IsEnabled(), acik) << id;
        }
        for (const char* ad : {"uzmanPlaka", "uzmanOperator"})
            EXPECT_TRUE(v->uzmanPage()->FindWindow(ad)->IsEnabled()) << ad;
        // Set once laid out: straight on the page.
        v->setUzmanPlaka("06 AB 123");
        EXPECT_EQ(v->getUzmanPlaka(), "06 AB 123");
        v->Destroy();
    }
}

// Tab from the tree gives every page's first control the focus, the Expert page
// too, whether it was laid out before the window came on screen or only when
// the tree first turned to it.
TEST(QuenbarViewTest, TabFromTheTreeReachesThePagesFirstControl)
{
    struct Durum {
        const char* ne;
        bool basta;  // the Expert page laid out before the window is shown
    } durumlar[] = {{"laid out at start", true}, {"laid out on demand", false}};
    // The Expert page first: the tree turns to it before anything else.
    const std::pair<std::size_t, int> sayfalar[] = {{2, quenbar_wdr::ID_BASLANGIC_CHECK},
                                                    {1, quenbar_wdr::ID_CABUK_BITMIS},
                                                    {0, quenbar_wdr::ID_GENEL_BITMIS}};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ne);
        auto* v = new QuenbarView("FEXA Truck Scale");
        v->uzmanKodAlanEkle("Firma", {"---ALL---", "A"});
        if (d.basta)
            v->getUzmanPlaka();
        view::sizeWindow(v, 700);
        v->Show();
        // Keys come once the window is on screen and holds the keyboard.
        ASSERT_TRUE(test::runUntil([&] { return v->IsActive(); }));
        wxTreeCtrl* tree = v->book()->GetTreeCtrl();
        for (auto [sayfa, ilk] : sayfalar) {
            SCOPED_TRACE(sayfa);
            v->book()->SetSelection(sayfa);
            tree->SetFocus();
            EXPECT_TRUE(test::runUntil([&] { return wxWindow::FindFocus() == tree; }));
            tree->Navigate(wxNavigationKeyEvent::IsForward);
            wxWindow* beklenen = v->book()->GetPage(sayfa)->FindWindow(ilk);
            ASSERT_NE(beklenen, nullptr);
            EXPECT_TRUE(test::runUntil([&] { return wxWindow::FindFocus() == beklenen; }, 2000))
                << "focus on " << (wxWindow::FindFocus() ? wxWindow::FindFocus()->GetName() : "nothing");
        }
        v->Destroy();
    }
}

}  // namespace
}  // namespace zozere
