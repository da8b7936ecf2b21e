// The report program's main window at its own size.
#include "quenbar/view/quenbar_view.h"

#include <gtest/gtest.h>

#include <wx/treebook.h>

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

}  // namespace
}  // namespace zozere
