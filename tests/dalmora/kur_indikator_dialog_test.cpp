// The change-indicator and indicator-information dialogs through their
// presenters with fake windows.
#include <deque>

#include "bos_view.h"
#include "dalmora/presenter/indikatorbilgi_presenter.h"
#include "dalmora/presenter/indikatordegistir_presenter.h"
#include "kur_fixture.h"
#include "presenter/gui.h"

namespace zozere::test {
namespace {

// Posted calls wait here until the fake's "modal loop" runs them.
class Kuyruk {
public:
    // Every posted call is appended under the mutex instead of running at once, so work a
    // presenter posts waits until a fake's start drains the queue; the second callback answers
    // true on every call.
    Kuyruk()
    {
        gui::installPoster(
            [this](gui::Call c) {
                std::lock_guard l(m_);
                q_.push_back(std::move(c));
            },
            [] { return true; });
    }
    // The poster lambda captures this, so it is removed here before the queue it writes into is
    // destroyed.
    ~Kuyruk() { gui::removePoster(); }
    // Runs posted calls in order until the queue is empty; a call that posts more work has it run
    // in the same pass, because the queue is checked again after each call.
    void calistir()
    {
        for (;;) {
            gui::Call c;
            {
                std::lock_guard l(m_);
                if (q_.empty())
                    return;
                // The call is moved out and the lock dropped before it runs, so a call that posts
                // again can take the non-recursive mutex without deadlocking.
                c = std::move(q_.front());
                q_.pop_front();
            }
            c();
        }
    }

private:
    std::mutex m_;
    std::deque<gui::Call> q_;
};

// Records what the change-indicator presenter shows and answers its queries from fields the test
// sets; start stands in for the dialog's modal loop.
class FakeDegistirView : public BosView<IIndikatorDegistirView> {
public:
    explicit FakeDegistirView(IndikatorDegistirPresenter& p, Kuyruk& k) : p(p), kuyruk(k) {}
    void start() override
    {
        // Queued work runs before the script, so a search posted while the dialog opens has filled
        // the list and shown its wait message by the time the script looks.
        kuyruk.calistir();
        if (script)
            script(*this);
    }
    void stop() override { durdu = true; }
    void showError(const std::string& m) override { hatalar.push_back(m); }
    // Information goes into the same list as errors, so tests compare one list of every message
    // shown.
    void showInfo(const std::string& m) override { hatalar.push_back(m); }
    void showWait(const std::string& m, std::function<void()> c) override { liste.showWait(m, c); }
    void hideWait() override { liste.hideWait(); }
    void indikatorEkle(const std::string& ad, const std::string& adres, const std::string& seriNo,
                       const std::string& ceker, const std::string& taksimat) override
    {
        liste.indikatorEkle(ad, adres, seriNo, ceker, taksimat);
    }
    void tumIndikatorleriSil() override { liste.sil(); }
    // Returns the row indices the test put in secili as the user's selection; empty means nothing
    // is selected.
    std::vector<int> indikatorler() override { return secili; }
    // Counts focus requests; the first test expects exactly 1 after the opening search.
    void listeyeOdaklan() override { ++odak; }

    IndikatorDegistirPresenter& p;
    Kuyruk& kuyruk;
    std::function<void(FakeDegistirView&)> script;
    FakeListe liste;
    std::vector<int> secili;
    std::vector<std::string> hatalar;
    bool durdu = false;
    int odak = 0;
};

class IndikatorDegistir : public KurFixture {
public:
    // Each presenter built while this fixture lives gets a new FakeDegistirView carrying the
    // current dscript; a database with a 1 kg division is written and one indicator nicknamed ESKI
    // is configured, so tests can see whether the configuration was replaced or left alone.
    IndikatorDegistir() : aileler({})
    {
        IndikatorDegistirViewFactory::install([this](IndikatorDegistirPresenter& p, wxWindow*) {
            dviews.push_back(std::make_unique<FakeDegistirView>(p, kuyruk));
            // The script is copied when the view is made, so dscript must be set before the
            // presenter is built, as ac does.
            dviews.back()->script = dscript;
            return dviews.back().get();
        });
        guncelVeritabani(Database::PATH(), "1 kg");
        util::setTaksimat(Agirlik::fromString("1 kg"));
        onceki = std::make_shared<FEXAQ5Indikator>();
        onceki->setTakmaIsim("ESKI");
        IndikatorSecenekleri::getInstance()->indikatorler = {onceki};
    }
    // An empty factory is installed so no later test gets a view bound to this fixture's members.
    ~IndikatorDegistir() override { IndikatorDegistirViewFactory::install({}); }

    // Stores the script, then builds the presenter with no parent window; callers read result()
    // right after, so the fake's start and the script run during construction.
    std::unique_ptr<IndikatorDegistirPresenter> ac(std::function<void(FakeDegistirView&)> s)
    {
        dscript = std::move(s);
        return std::make_unique<IndikatorDegistirPresenter>(nullptr);
    }
    // Most recently created view; valid only after a presenter has been built.
    FakeDegistirView& dview() { return *dviews.back(); }
    std::vector<std::shared_ptr<Indikator>>& yapilandirilan() { return IndikatorSecenekleri::getInstance()->indikatorler; }

    Kuyruk kuyruk;
    FakeAileler aileler;
    std::vector<std::unique_ptr<FakeDegistirView>> dviews;
    std::function<void(FakeDegistirView&)> dscript;
    std::shared_ptr<Indikator> onceki;
};

TEST_F(IndikatorDegistir, SearchStartsAtOnceAndTheFocusGoesToTheList)
{
    // One attached device: the script sees one row from the opening search, selects it and presses
    // OK, which stops the dialog with a true result.
    aileler.cihazlar->ekle({"A", "1", std::nullopt});
    auto p = ac([&](FakeDegistirView& v) {
        // The search has run once before the script (the dialog's loop).
        EXPECT_EQ(v.liste.beklemeMesajlari, std::vector<std::string>{"Searching indicators. Please wait..."});
        EXPECT_EQ(v.odak, 1);
        ASSERT_EQ(v.liste.satirlar().size(), 1u);
        v.secili = {0};
        v.p.tamamSecildi();
    });
    EXPECT_TRUE(p->result());
    EXPECT_TRUE(dview().durdu);
}

TEST_F(IndikatorDegistir, OkAndCancelDoNothingDuringTheSearch)
{
    aileler.cihazlar->ekle({"A", "1", std::nullopt});
    // The device list is held so the opening search stays in progress while the wait hook below
    // runs.
    aileler.cihazlar->kilitle();
    bool denendi = false;
    dscript = nullptr;
    // A factory of its own replaces the fixture's so each view gets a wait hook that acts while
    // the search is still running.
    IndikatorDegistirViewFactory::install([&](IndikatorDegistirPresenter& p, wxWindow*) {
        dviews.push_back(std::make_unique<FakeDegistirView>(p, kuyruk));
        FakeDegistirView* v = dviews.back().get();
        v->liste.onWait = [&, v](const std::function<void()>&) {
            EXPECT_TRUE(v->p.indikatorAraniyor());
            v->secili = {0};
            v->p.tamamSecildi();
            v->p.close();
            v->p.indikatorAra();  // a second search does not start
            // None of OK, close or a new search stops the dialog while it is searching.
            EXPECT_FALSE(v->durdu);
            denendi = true;
            // Releasing the devices lets the held search finish; the script then closes the
            // dialog, so the result is false and only one wait message was shown.
            aileler.cihazlar->ac();
        };
        v->script = [](FakeDegistirView& w) { w.p.close(); };
        return v;
    });
    auto p = std::make_unique<IndikatorDegistirPresenter>(nullptr);
    EXPECT_TRUE(denendi);
    EXPECT_FALSE(p->result());
    EXPECT_EQ(dview().liste.beklemeMesajlari.size(), 1u);
    EXPECT_TRUE(dview().durdu);
    // A closed dialog leaves the previous configuration in place.
    EXPECT_EQ(yapilandirilan(), std::vector<std::shared_ptr<Indikator>>{onceki});
}

TEST_F(IndikatorDegistir, OkChecksTheSelectionAndTheDivision)
{
    auto p = ac([&](FakeDegistirView& v) {
        // OK with nothing selected shows the selection message and keeps the dialog open.
        v.p.tamamSecildi();
        EXPECT_EQ(v.hatalar, std::vector<std::string>{"Please select the indicators that you will use with the software."});
        // A search on the button finds what is attached now.
        aileler.cihazlar->ekle({"A", "1", "1 kg"});
        aileler.cihazlar->ekle({"B", "2", "0.5 kg"});
        aileler.cihazlar->ekle({"B", "3", std::nullopt});
        v.p.indikatorAra();
        ASSERT_EQ(v.liste.satirlar().size(), 3u);
        v.hatalar.clear();
        // Rows 0 and 1 carry 1 kg and 0.5 kg; against the 1 kg database the 0.5 kg one is refused
        // and nothing is written.
        v.secili = {0, 1};
        v.p.tamamSecildi();
        EXPECT_EQ(v.hatalar, std::vector<std::string>{"Indicator is not compatible with your database."});
        EXPECT_FALSE(v.durdu);
        EXPECT_EQ(yapilandirilan(), std::vector<std::shared_ptr<Indikator>>{onceki});
        v.hatalar.clear();
        // Rows 0 and 2 (1 kg and no division reported) pass, the dialog stops and the
        // configuration becomes these two in row order.
        v.secili = {0, 2};
        v.p.tamamSecildi();
        EXPECT_EQ(v.hatalar, std::vector<std::string>{});
        EXPECT_TRUE(v.durdu);
    });
    EXPECT_TRUE(p->result());
    ASSERT_EQ(yapilandirilan().size(), 2u);
    EXPECT_EQ(yapilandirilan()[0]->seriNo(), "1");
    EXPECT_EQ(yapilandirilan()[1]->seriNo(), "3");
    // The new entries start without nicknames; ESKI from the replaced indicator is not carried
    // over.
    for (const auto& ind : yapilandirilan())
        EXPECT_EQ(ind->takmaIsim(), "");
}

TEST_F(IndikatorDegistir, DatabaseFailureIsShownAndTheDialogStays)
{
    // With the database file gone, the message the presenter should show is taken from opening a
    // session directly.
    fs::remove(Database::PATH());
    std::string beklenen;
    try {
        DatabaseOturumu o(Database::getInstance());
    } catch (const ZozereException& e) {
        beklenen = e.message();
    }
    ASSERT_FALSE(beklenen.empty());
    aileler.cihazlar->ekle({"A", "1", std::nullopt});
    auto p = ac([&](FakeDegistirView& v) {
        v.secili = {0};
        v.p.tamamSecildi();
        // OK shows that exact message and keeps the dialog open instead of saving.
        EXPECT_EQ(v.hatalar, std::vector<std::string>{beklenen});
        EXPECT_FALSE(v.durdu);
        v.p.close();
    });
    EXPECT_FALSE(p->result());
    EXPECT_EQ(yapilandirilan(), std::vector<std::shared_ptr<Indikator>>{onceki});
}

// Records what the information presenter shows; it has no queue, so start only runs the script,
// and indikatorTakmaIsim returns isim, which scripts set to stand for typed text.
class FakeBilgiView : public BosView<IIndikatorBilgiView> {
public:
    explicit FakeBilgiView(IndikatorBilgiPresenter& p) : p(p) {}
    void start() override
    {
        if (script)
            script(*this);
    }
    void stop() override { durdu = true; }
    void showError(const std::string& m) override { hatalar.push_back(m); }
    void showInfo(const std::string& m) override { hatalar.push_back(m); }
    void setIndikatorNo(const std::string& n) override { no = n; }
    void setIndikator(const std::string& m) override { indikator = m; }
    std::string indikatorTakmaIsim() override { return isim; }
    void setIndikatorTakmaIsim(const std::string& i) override { isim = i; }
    void setIndikatorTakmaIsimMax(int u) override { max = u; }

    IndikatorBilgiPresenter& p;
    std::function<void(FakeBilgiView&)> script;
    std::string no, indikator, isim;
    int max = 0;
    std::vector<std::string> hatalar;
    bool durdu = false;
};

class IndikatorBilgi : public ::testing::Test {
protected:
    IndikatorBilgi()
    {
        // As in the change dialog's fixture, each presenter gets a fresh view with the current
        // script; the indicator starts nicknamed KANTAR.
        IndikatorBilgiViewFactory::install([this](IndikatorBilgiPresenter& p, wxWindow*) {
            views.push_back(std::make_unique<FakeBilgiView>(p));
            views.back()->script = script;
            return views.back().get();
        });
        ind->setTakmaIsim("KANTAR");
    }
    ~IndikatorBilgi() override { IndikatorBilgiViewFactory::install({}); }
    std::vector<std::unique_ptr<FakeBilgiView>> views;
    std::function<void(FakeBilgiView&)> script;
    std::shared_ptr<Indikator> ind = std::make_shared<FEXAR310Indikator>();
};

TEST_F(IndikatorBilgi, OpeningShowsTheIndicator)
{
    script = [](FakeBilgiView& v) { v.p.close(); };
    // Number 3 is shown as text, the model name and nickname fill their fields and the nickname
    // limit is 24; closing leaves the result false and the nickname unchanged.
    IndikatorBilgiPresenter p(nullptr, 3, ind);
    EXPECT_EQ(views[0]->no, "3");
    EXPECT_EQ(views[0]->indikator, "FEXA R310");
    EXPECT_EQ(views[0]->isim, "KANTAR");
    EXPECT_EQ(views[0]->max, 24);
    EXPECT_FALSE(p.result());
    EXPECT_EQ(ind->takmaIsim(), "KANTAR");
}

TEST_F(IndikatorBilgi, NicknameRules)
{
    // Accepted input is trimmed, so blanks give an empty nickname; the fourth case is 12 ASCII
    // letters plus 12 Turkish ones, 24 characters but 35 bytes in UTF-8, and is accepted, so the
    // limit counts characters; 25 characters are refused and the old nickname stays.
    const std::vector<std::tuple<std::string, std::string, bool>> durumlar = {
        {"  Giriş  ", "Giriş", true},
        {"   ", "", true},
        {std::string(24, 'x'), std::string(24, 'x'), true},
        {std::string(12, 'x') + std::string("ğüşiöçĞÜŞİÖÇ"), std::string(12, 'x') + "ğüşiöçĞÜŞİÖÇ", true},
        {std::string(25, 'x'), "KANTAR", false},
    };
    for (const auto& [yazilan, beklenen, kabul] : durumlar) {
        SCOPED_TRACE(yazilan);
        // Reset for every case because an accepted case overwrites the nickname.
        ind->setTakmaIsim("KANTAR");
        // The bindings are copied into named captures, since structured bindings cannot be
        // captured before C++20.
        script = [&, yazilan = yazilan, kabul = kabul](FakeBilgiView& v) {
            v.isim = yazilan;
            v.p.tamamSecildi();
            EXPECT_EQ(v.durdu, kabul);
            // A refused nickname leaves the dialog open with the length message, so the script
            // closes it and the result is false.
            if (!kabul) {
                EXPECT_EQ(v.hatalar, std::vector<std::string>{"Indicator's nickname can be at most 24 characters."});
                v.p.close();
            }
        };
        IndikatorBilgiPresenter p(nullptr, 1, ind);
        EXPECT_EQ(p.result(), kabul);
        EXPECT_EQ(ind->takmaIsim(), beklenen);
    }
}

}  // namespace
}  // namespace zozere::test
