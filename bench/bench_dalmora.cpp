// The administration program on the benchmark database of bench_database
// (1,000,000 ended weighings, 300 waiting): start-up to the main window, a save
// with one header change, each cancel-weighing command, and the ticket-number
// look-up of the weighing edit. Fake views stand in for the windows.
//
// Start-up to the login runs the real program (under Xvfb) in child processes
// of this program, each timed from its start to the first idle with the login
// dialog shown, side by side with a bare toolkit frame started the same way and
// with the program building its whole main window before the login.
//
// The database is $ZOZERE_BENCH_DB (default /tmp/zozere-bench-veritabani.dat),
// made by bench_database; each benchmark works on a copy of it.
#include <benchmark/benchmark.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "dalmora/fakes.h"
#include "dalmora/interactor/dialog_interactors.h"
#include "dalmora/view/dalmora_view.h"
#include "dalmora/view/dialog_views.h"
#include "view/util.h"
#include "startup_child.h"

using namespace zozere;
using namespace zozere::test;

namespace {

namespace fs = std::filesystem;

std::string kaynak()
{
    const char* e = std::getenv("ZOZERE_BENCH_DB");
    return e ? e : "/tmp/zozere-bench-veritabani.dat";
}

// An installation around a copy of the benchmark database, and the program on it.
class Ortam {
public:
    Ortam()
    {
        useInstallationRoot(root.path());
        dalmoraKurulumu();
        kopyala();
        ViewFactory<IDalmoraView, DalmoraPresenter&>::install([this](DalmoraPresenter&) {
            views.push_back(std::make_unique<FakeDalmoraView>());
            view = views.back().get();
            return static_cast<IDalmoraView*>(view);
        });
        GirisDialog::kur();
        FisNoSorDialog::kur();
        TartiDuzenleDialog::kur();
        GirisDialog::betik = [](FakeGiris& v, YoneticiGirisPresenter& g) {
            v.metin = YONETICI_SIFRESI;
            g.girisYap();
        };
    }
    ~Ortam()
    {
        p.reset();
        GirisDialog::temizle();
        FisNoSorDialog::temizle();
        TartiDuzenleDialog::temizle();
        tekilleriSifirla();
    }
    void kopyala()
    {
        tekilleriSifirla();
        fs::copy_file(kaynak(), Database::PATH(), fs::copy_options::overwrite_existing);
        rawQuery(Database::PATH(),
                 "UPDATE database_bilgi SET yonetici_sifresi = '" + util::u_checksum(YONETICI_SIFRESI) + "'");
    }
    void baslat()
    {
        p.reset();
        tekilleriSifirla();
        p = std::make_unique<DalmoraPresenter>();
    }

    TempDir root;
    std::vector<std::unique_ptr<FakeDalmoraView>> views;
    FakeDalmoraView* view = nullptr;
    std::unique_ptr<DalmoraPresenter> p;
};

bool hazir(benchmark::State& state)
{
    if (fs::exists(kaynak()))
        return true;
    state.SkipWithError("no benchmark database: run bench_database first");
    return false;
}

void BM_AcilisAnaPencereye(benchmark::State& state)
{
    if (!hazir(state))
        return;
    Ortam o;
    for (auto _ : state) {
        o.baslat();
        if (!o.view->basladi)
            state.SkipWithError("the main window did not open");
    }
}
BENCHMARK(BM_AcilisAnaPencereye)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BaslikDegisikligiKaydet(benchmark::State& state)
{
    if (!hazir(state))
        return;
    Ortam o;
    o.baslat();
    int n = 0;
    for (auto _ : state) {
        std::get<0>(o.view->baslik.at(0)) = "BASLIK " + std::to_string(++n);
        o.p->ayarlariKaydet();
    }
    if (!ekran().hatalar().empty())
        state.SkipWithError(ekran().son().c_str());
}
BENCHMARK(BM_BaslikDegisikligiKaydet)->Unit(benchmark::kMillisecond)->Iterations(10);

// One cancel command on a fresh copy each time.
void BM_TartiIptal(benchmark::State& state)
{
    if (!hazir(state))
        return;
    Ortam o;
    const int komut = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        o.kopyala();
        o.baslat();
        if (!o.view->basladi) {
            state.SkipWithError("the main window did not open");
            break;
        }
        o.view->hafiza = "500000";
        ekran() = Ekran{};
        ekran().cevaplar = {true};
        state.ResumeTiming();
        switch (komut) {
        case 0: o.p->tartiIptalEt(); break;
        case 1: o.p->tumBirinciSil(); break;
        case 2: o.p->tumTamamlanmisSil(); break;
        default: o.p->tumSil(); break;
        }
        if (!ekran().hatalar().empty())
            state.SkipWithError(ekran().son().c_str());
    }
}
BENCHMARK(BM_TartiIptal)->ArgName("komut")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FisNoArama(benchmark::State& state)
{
    if (!hazir(state))
        return;
    Ortam o;
    o.baslat();
    FisNoSorDialog::betik = [](FakeFisNoSor& v, TartiDuzenleFisNoSorPresenter& s) {
        v.metin = "4711";
        s.tamamSecildi();
    };
    std::size_t acilan = 0;
    TartiDuzenleDialog::betik = [&](FakeTartiDuzenle&, TartiDuzenlePresenter&) { ++acilan; };
    for (auto _ : state)
        o.p->tartiDuzenle();
    state.counters["dialogs"] = static_cast<double>(acilan) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FisNoArama)->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- start-up to the login, in child processes ---------------------------------

const char* const CHILD = "ZOZERE_BENCH_DALMORA_UI";
std::string selfPath;

// The real program up to its login, which is cancelled at its first idle.
// `pencereOnce`: the whole main window is built before the login, as the
// program did before it deferred it.
int girisCocugu(int argc, char** argv, bool pencereOnce)
{
    ZozereApp& app = ZozereApp::getInstance();
    app.initialize(argc, argv);
    int status = 1;
    {
        view::GuiSession gui;
        installDalmoraViews();
        ViewFactory<IYoneticiGirisView, YoneticiGirisPresenter&>::install(
            [](YoneticiGirisPresenter& p) -> IYoneticiGirisView* {
                auto* v = new YoneticiGirisView(ZozereApp::getInstance().programIsmi());
                YoneticiGirisInteractor().install(p, *v);
                auto once = std::make_shared<bool>(false);
                v->Bind(wxEVT_IDLE, [v, &p, once](wxIdleEvent& e) {
                    e.Skip();
                    if (*once || !v->IsShown())
                        return;
                    *once = true;
                    bench::readyNow();
                    p.close();
                });
                return v;
            });
        DalmoraView* onceden = pencereOnce ? new DalmoraView(app.programIsmi()) : nullptr;
        {
            DalmoraPresenter presenter;
            status = presenter.exitStatus();
        }
        if (onceden)
            onceden->Destroy();
    }
    app.finalize();
    return status;
}

std::optional<std::string> child(const char* kind)
{
    return bench::runChild(selfPath, CHILD, kind);
}

void BM_AcilisGirise(benchmark::State& state)
{
    TempDir root;
    useInstallationRoot(root.path());
    dalmoraKurulumu();
    tekilleriSifirla();
    const auto ms = bench::timeChildren(state, {"login", "window_first", "bare"}, child);
    if (!ms)
        return;
    state.counters["login_ms"] = ms->at("login");
    state.counters["window_first_ms"] = ms->at("window_first");
    state.counters["bare_frame_ms"] = ms->at("bare");
    state.counters["ratio"] = ms->at("login") / ms->at("bare");
    state.counters["ratio_window_first"] = ms->at("window_first") / ms->at("bare");
}
BENCHMARK(BM_AcilisGirise)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (const char* kind = std::getenv(CHILD)) {
        const std::string k = kind;
        unsetenv(CHILD);
        if (k == "bare")
            return bench::bareFrame(argc, argv);
        return girisCocugu(argc, argv, k == "window_first");
    }
    selfPath = fs::absolute(argv[0]).string();
    useLanguage("en");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
