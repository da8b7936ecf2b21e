/*
 * Prepares and clears the shared setup that every report-program test runs on. SetUp saves
 * ZOZERE_DIR and installs English text and collation, a clock that returns the fixture's `saat`,
 * and a poster that queues GUI calls in `postalar` instead of running them. It also installs view
 * factories whose fakes the fixture keeps. TearDown undoes this with the presenter destroyed
 * first, and `postalananlariCalistir` runs the queued calls.
 */
#include "fixture.h"

#include <cstdlib>

#include "model/collation.h"
#include "model/secenekler.h"
#include "presenter/gui.h"
#include "quenbar/presenter/saat.h"

namespace zozere::test::quenbar {

void QuenbarTest::SetUp()
{
    const char* s = std::getenv("ZOZERE_DIR");
    // A missing variable is kept as an empty string, so TearDown always has a value to restore.
    savedRoot = s ? s : "";
    useLanguage("en");
    Collation::install(std::make_shared<Collation>("en_US"));
    ::zozere::quenbar::setSaat([this] { return saat; });
    // Posted calls only run when a test calls postalananlariCalistir, so tests can look at the
    // state before and after them.
    gui::installPoster([this](gui::Call c) { postalar.push_back(std::move(c)); }, [] { return true; });

    QuenbarViewFactory::install([this](QuenbarPresenter&, const std::string&) -> IQuenbarView* {
        // Each new main view replaces the last one, so only the latest stays alive.
        anaView = std::make_unique<FakeQuenbarView>();
        return anaView.get();
    });
    ParametreViewFactory::install([this](ParametrePresenter& p, wxWindow*, const std::vector<Parametre>& params,
                                         const KomboFiltre&) -> IParametreView* {
        // The dialog views are kept in vectors, so every view made during a test stays alive until
        // the test clears its vector or the fixture ends.
        parametreViews.push_back(std::make_unique<FakeParametreView>(p, params, parametreScript));
        return parametreViews.back().get();
    });
    OzetViewFactory::install([this](OzetPresenter& p, wxWindow*) -> IOzetView* {
        ozetViews.push_back(std::make_unique<FakeOzetView>(p, ozetScript));
        return ozetViews.back().get();
    });
    DetayliViewFactory::install([this](DetayliPresenter& p, wxWindow*) -> IDetayliView* {
        detayliViews.push_back(std::make_unique<FakeDetayliView>(p, detayliScript));
        return detayliViews.back().get();
    });
    YazdirViewFactory::install([this](wxWindow*) -> IYazdirView* {
        return new FakeYazdirView([this](const std::string& m) {
            // Each printing message is recorded first, then handed to `yazdirirken` if a test set
            // one.
            yazdirMesajlari.push_back(m);
            if (yazdirirken)
                yazdirirken(m);
        });
    });
}

void QuenbarTest::TearDown()
{
    // The presenter goes first, while the poster, clock and factories it was built with are still
    // installed.
    presenter.reset();
    gui::removePoster();
    ::zozere::quenbar::setSaat({});
    QuenbarViewFactory::install({});
    ParametreViewFactory::install({});
    OzetViewFactory::install({});
    DetayliViewFactory::install({});
    YazdirViewFactory::install({});
    Collation::install(nullptr);
    // The singletons are forgotten before the saved root is restored, so none of them stays tied
    // to the temporary installation.
    singletonlariSifirla();
    useInstallationRoot(savedRoot);
}

void QuenbarTest::baslat() { presenter = std::make_unique<QuenbarPresenter>(); }

void QuenbarTest::yaziciTak()
{
    yazici = std::make_shared<KayitYazici>();
    auto s = std::make_shared<YaziciSecenekleri>();
    // One recording printer takes both roles, so report and ticket jobs land in the same `yazici`
    // records.
    s->setRaporYazicisi(yazici);
    s->setFisYazicisi(yazici);
    YaziciSecenekleri::setInstance(s);
}

void QuenbarTest::postalananlariCalistir()
{
    while (!postalar.empty()) {
        // Each call is moved out and popped before it runs, so calls it posts are added to the
        // queue and run in this same loop.
        auto c = std::move(postalar.front());
        postalar.pop_front();
        c();
    }
}

}  // namespace zozere::test::quenbar

