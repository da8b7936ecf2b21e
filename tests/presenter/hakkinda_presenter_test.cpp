/*
 * Checks that HakkindaPresenter's constructor asks HakkindaViewFactory for a view, passing itself,
 * its parent's window and the application's texts, and then runs the view's modal start before
 * returning. The test view lets start call back into the presenter, as its Close button would, and
 * checks that stop arrives only while start is running. With no factory installed, construction
 * throws.
 */
#include "presenter/hakkinda_presenter.h"

#include <gtest/gtest.h>

#include "bos_view.h"
#include "model/zozereapp.h"

namespace zozere {
namespace {

// The About view as the presenter sees it; its start() plays the user.
class FakeHakkindaView : public test::BosView<IHakkindaView> {
public:
    std::function<void()> onStart;
    int starts = 0, stops = 0;
    bool inModal = false;

    void start() override
    {
        ++starts;
        inModal = true;
        if (onStart)
            onStart();
        inModal = false;
    }
    void stop() override
    {
        // Fails the test if the presenter calls stop outside start, that is, after the modal loop
        // has already returned.
        EXPECT_TRUE(inModal) << "stop ends the modal loop that start runs";
        ++stops;
    }
};

class ParentPresenter : public Presenter {
public:
    // The test compares this fixed non-null value with the window that the factory receives.
    wxWindow* window() const override { return reinterpret_cast<wxWindow*>(0x1000); }
};

// Installs a maker for one test and takes it away again.
struct FactoryScope {
    template <class F>
    explicit FactoryScope(F maker)
    {
        HakkindaViewFactory::install(std::move(maker));
    }
    // Installing nullptr removes the maker, so each later test starts with no factory.
    ~FactoryScope() { HakkindaViewFactory::install(nullptr); }
};

TEST(HakkindaPresenter, ShowsTheApplicationTextsOverTheParentAndClosesOnRequest)
{
    FakeHakkindaView view;
    HakkindaBilgi given;
    wxWindow* parentWindow = nullptr;
    HakkindaPresenter* bound = nullptr;
    FactoryScope scope([&](HakkindaPresenter& p, wxWindow* parent, const HakkindaBilgi& b) -> IHakkindaView* {
        bound = &p;
        parentWindow = parent;
        given = b;
        // Closing inside start makes the presenter call stop while inModal is true, which gives
        // stops the value 1.
        view.onStart = [&p] { p.close(); };  // the Close button
        return &view;
    });
    ParentPresenter parent;
    HakkindaPresenter about(&parent);
    EXPECT_EQ(bound, &about);
    EXPECT_EQ(parentWindow, parent.window());
    EXPECT_EQ(view.starts, 1);
    EXPECT_EQ(view.stops, 1);

    const ZozereApp& app = ZozereApp::getInstance();
    EXPECT_EQ(given.programIsmi, app.programIsmi());
    EXPECT_EQ(given.surum, ZozereApp::VERSION.string());
    EXPECT_EQ(given.firmaIsmi, app.firmaIsmi());
    EXPECT_EQ(given.adres, app.adres());
    EXPECT_EQ(given.tel, app.tel());
    EXPECT_EQ(given.faks, app.faks());
    EXPECT_EQ(given.email, app.email());
    EXPECT_EQ(given.webSitesi, app.webSitesi());

    // Once the dialog has closed, a late close does not reach the gone view.
    about.close();
    EXPECT_EQ(view.stops, 1);
    EXPECT_EQ(about.window(), nullptr);
}

TEST(HakkindaPresenter, WithoutAnInstalledViewItSaysSo)
{
    HakkindaViewFactory::install(nullptr);
    EXPECT_THROW(HakkindaPresenter(nullptr), std::logic_error);
}

}  // namespace
}  // namespace zozere
