// A setup wizard that merges the database named on its command line into a new
// installation and stops inside the finishing, behind the please-wait dialog,
// so that a test can kill it there.
//   dalmora_kur_child <installation root> <database to import> <temporary folder>
// Writes "waiting" to standard output once the finishing runs.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "kur_fake.h"
#include "model/database.h"
#include "model/secenekler.h"
#include "testenv.h"

using namespace zozere;
using namespace zozere::test;

namespace {

class DuranView : public FakeKurView {
public:
    using FakeKurView::FakeKurView;
    void showWait(const std::string& m, std::function<void()> cancel) override
    {
        if (m != "Importing information. Please wait...") {
            FakeKurView::showWait(m, std::move(cancel));
            return;
        }
        std::fputs("waiting\n", stdout);
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: dalmora_kur_child ROOT DATABASE TMPDIR\n", stderr);
        return 2;
    }
    ::setenv("TMPDIR", argv[3], 1);
    useInstallationRoot(argv[1]);
    useLanguage("en");
    FakeAileler aileler({{"A", "SN0", std::nullopt}});
    const std::string dosya = argv[2];
    std::vector<std::unique_ptr<DuranView>> views;
    KurViewFactory::install([&](KurPresenter& p, const std::string&) -> IKurView* {
        views.push_back(std::make_unique<DuranView>(p));
        DuranView* v = views.back().get();
        v->script = [&](FakeKurView& w) {
            w.ileri();
            w.secim1(false);
            w.ileri();
            w.ileri();
            w.dosya8 = dosya;
            w.secim8.tartilar = false;
            w.ileri();
            w.secim9(false);
            w.ileri();
            w.secili = {0};
            w.ileri();
            std::fputs("finished without waiting\n", stdout);
            std::fflush(stdout);
            w.iptalEdildi = true;
        };
        return v;
    });
    { KurPresenter p; }
    return 1;
}
