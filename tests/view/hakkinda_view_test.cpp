/*
 * Tests the about dialog that HakkindaPresenter opens. A queued action reads the dialog's title,
 * its two labels and its size, follows the web link through a replaced browser opener that only
 * records the URL, and then clicks Close. The second test checks that Escape and the close box
 * each end one opening.
 */
#include "view/hakkinda_view.h"

#include <gtest/gtest.h>

#include "model/zozereapp.h"
#include "platform/browser.h"
#include "presenter/hakkinda_presenter.h"
#include "view/dialogdriver.h"
#include "view/myhyperlinkctrl.h"
#include "view/wdr/zozere_wdr.h"

namespace zozere {
namespace {

using test::DialogDriver;

std::string label(wxDialog& d, int id)
{
    auto* text = dynamic_cast<wxStaticText*>(d.FindWindow(id));
    return text ? utf8(text->GetLabelText()) : "<none>";
}

TEST(Hakkinda, ShowsTheFixedLabelAndTheMakersContact)
{
    DialogDriver driver;
    std::string prog, adres, title;
    wxSize size;
    std::string opened;
    // The previous opener is returned and restored once the dialog has closed, so later tests get
    // it back.
    auto previous = platform::setBrowserOpener([&](const std::string& url) {
        opened = url;
        return true;
    });
    driver.then([&](wxDialog& d) {
        title = utf8(d.GetTitle());
        prog = label(d, zozere_wdr::ID_PROG);
        adres = label(d, zozere_wdr::ID_ADRES);
        size = d.GetSize();
        if (auto* link = dynamic_cast<MyHyperLinkCtrl*>(d.FindWindow(zozere_wdr::WEB_LINK)))
            link->openUrl();
        DialogDriver::click(d, wxID_CLOSE);
    });
    // Constructing the presenter shows the dialog modally; the queued action runs inside it, and
    // the presenter returns once it closes.
    HakkindaPresenter about(nullptr);
    platform::setBrowserOpener(previous);
    const ZozereApp& app = ZozereApp::getInstance();
    EXPECT_EQ(title, "FEXA Zozere Programı Hakkında");
    EXPECT_EQ(prog, "FEXA Zozere Programı\n1.3\n\n" + app.firmaIsmi());
    EXPECT_EQ(adres, app.adres());
    EXPECT_EQ(size, wxSize(550, 412));
    // The opened URL only has to contain the web site, not equal it.
    EXPECT_NE(opened.find(app.webSitesi()), std::string::npos);
}

TEST(Hakkinda, EscapeAndCloseBoxClose)
{
    DialogDriver driver;
    driver.then([](wxDialog& d) { DialogDriver::escape(d); });
    driver.then([](wxDialog& d) { DialogDriver::closeBox(d); });
    HakkindaPresenter first(nullptr);
    HakkindaPresenter second(nullptr);
    // Each of the two presenters opened a dialog and used up one queued action, so none are left.
    EXPECT_EQ(driver.opened(), 2);
    EXPECT_EQ(driver.pending(), 0u);
}

}  // namespace
}  // namespace zozere
