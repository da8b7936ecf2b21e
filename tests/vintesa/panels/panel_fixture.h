// The weighing panels over fake views and a fake indicator, on a real
// temporary installation database: a main presenter without start-up whose
// state is loaded from that database, as the program loads it.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bos_view.h"
#include "model/database.h"
#include "model/database_fixture.h"
#include "model/fisbaslik.h"
#include "model/fisformat.h"
#include "model/indikator.h"
#include "model/printer.h"
#include "model/secenekler.h"
#include "presenter/arkaplan.h"
#include "presenter/gui.h"
#include "presenter/yazdir_presenter.h"
#include "testenv.h"
#include "vintesa/presenter/ikincitartim_presenter.h"
#include "vintesa/presenter/manueltarti_presenter.h"
#include "vintesa/presenter/sabitdaralitarti_presenter.h"
#include "vintesa/presenter/tarti1_presenter.h"
#include "vintesa/presenter/tarti2_presenter.h"
#include "vintesa/presenter/tartikacirma_denetimi.h"
#include "vintesa/presenter/vintesa_presenter.h"

namespace zozere::test {

// The dialogs every fake view answers: errors and questions are recorded,
// questions answered from a queue (No when it is empty).
struct Diyaloglar {
    // Every fake view made by the fixture holds a reference to the one `dialog` member, so this
    // list collects errors from all panels in the order they were shown.
    std::vector<std::string> hatalar;
    std::vector<std::string> sorular;
    // Answers are used front-first, one per question. For example, with {true, false} queued, the
    // first question gets Yes, the second No, and a third No because the queue is empty.
    std::deque<bool> cevaplar;
    bool sor(const std::string& m)
    {
        // The question is recorded before it is answered, so even an unanswered question still
        // appears in `sorular`.
        sorular.push_back(m);
        if (cevaplar.empty())
            return false;
        bool c = cevaplar.front();
        cevaplar.pop_front();
        return c;
    }
};

// The base for all fake panel views: it counts start and stop calls and forwards dialogs to the
// shared Diyaloglar. That object must outlive the view; in PanelTest, `dialog` is declared before
// `views` and `anaView`, so it is destroyed after them.
template <class I>
class FakeView : public BosView<I> {
public:
    explicit FakeView(Diyaloglar& d) : d_(d) {}
    void start() override { ++baslatma; }
    void stop() override { ++durdurma; }
    void showError(const std::string& m) override { d_.hatalar.push_back(m); }
    bool showYesNo(const std::string& m) override { return d_.sor(m); }
    // Records the please-wait dialog; it "closes" at once.
    void showWait(const std::string& m, std::function<void()>) override
    {
        // Guarded by `beklemeMutex`, so that the test can read or clear the list with
        // `bekletmeler` and `beklemeleriSil` while another thread adds to it.
        std::lock_guard l(beklemeMutex);
        beklemeler.push_back(m);
    }
    std::vector<std::string> bekletmeler()
    {
        std::lock_guard l(beklemeMutex);
        // Returns a copy, so the caller can inspect it without holding the lock.
        return beklemeler;
    }
    void beklemeleriSil()
    {
        std::lock_guard l(beklemeMutex);
        beklemeler.clear();
    }
    int baslatma = 0;
    int durdurma = 0;

protected:
    Diyaloglar& d_;
    std::mutex beklemeMutex;
    std::vector<std::string> beklemeler;
};

class FakeMainView : public FakeView<IVintesaView> {
public:
    using FakeView::FakeView;
    // Runs while an error is "on screen", as a modal dialog's own loop would.
    void showError(const std::string& m) override
    {
        // The message is recorded before the hook runs, so the hook already sees it in `hatalar`.
        FakeView::showError(m);
        if (hataKancasi)
            hataKancasi();
    }
    std::function<void()> hataKancasi;
    // The please-wait dialog's Cancel, pressed as soon as it shows.
    void showWait(const std::string& m, std::function<void()> iptal) override
    {
        // The order is record, then hook, then cancel, so a hook can look at the state while the
        // wait is "showing" and before any cancel. `beklemeIptal` is atomic so that it can be
        // switched from another thread.
        FakeView::showWait(m, iptal);
        if (beklemeKancasi)
            beklemeKancasi();
        if (beklemeIptal && iptal)
            iptal();
    }
    std::atomic<bool> beklemeIptal{false};
    // Runs while the please-wait dialog is "on screen" (the GUI thread).
    std::function<void()> beklemeKancasi;
    void setGosterge(int, const Gosterge&) override {}
    void setIndikator(int i, const std::string& a, IndikatorModu m, const std::string& u) override
    {
        // Entries are keyed by indicator index, and the latest call wins. The lock lets the test
        // read `indikator` while another thread updates it.
        std::lock_guard l(m_);
        indikator[i] = {a, m, u};
    }
    void closeWithError(const std::string& m) override
    {
        std::lock_guard l(m_);
        // Closing errors and deferred errors are kept in separate lists, so tests can tell the two
        // paths apart.
        olumculHatalar.push_back(m);
    }
    void showErrorLater(const std::string& m) override
    {
        std::lock_guard l(m_);
        sonraHatalar.push_back(m);
    }
    void indikatorEkle(const std::string&, IndikatorModu, const std::string&) override {}
    void setAktifIndikator(int) override {}
    // `butonlar` holds a label for the visible buttons. "hepsi" is both its starting value and
    // what `showAllMenus` sets.
    void hideAllButTarti1() override { butonlar = "Tarti1"; }
    void hideAllButTarti2() override { butonlar = "Tarti2"; }
    void hideAllButSabitDaraliTarti() override { butonlar = "SabitDarali"; }
    void hideAllButManuelTarti() override { butonlar = "Manuel"; }
    void showAllMenus() override { butonlar = "hepsi"; }
    void showMenuView(IView& p) override { acik = &p; }
    void hideMenuView(IView& p) override
    {
        // Only cleared when the view being hidden is the one that is open, so hiding a stale view
        // keeps the current one. `kaldirma` counts every hide either way.
        if (acik == &p)
            acik = nullptr;
        ++kaldirma;
    }
    void setMenuDegisiyor(bool d) override { donuk = d; }
    void hakkindaGoster(Presenter&) override {}

    std::mutex m_;
    std::map<int, IndikatorGosterimi> indikator;
    std::vector<std::string> olumculHatalar;
    std::vector<std::string> sonraHatalar;
    std::string butonlar = "hepsi";
    IView* acik = nullptr;
    int kaldirma = 0;
    bool donuk = false;
};

// Ticket-number state shared by the panels that have it. `fisli` and `fissiz` start true and are
// atomic, so they can be read while another thread sets them.
template <class I>
class FakeTartiView : public FakeView<I> {
public:
    using FakeView<I>::FakeView;
    void setFisNo(const std::string& n) override { fisNo = n; }
    void setFisli(bool e) override { fisli = e; }
    void setFissiz(bool e) override { fissiz = e; }
    void initTarti() override {}
    std::string fisNo;
    std::atomic<bool> fisli{true};
    std::atomic<bool> fissiz{true};
};

class FakeTarti1View : public FakeTartiView<ITarti1View> {
public:
    using FakeTartiView::FakeTartiView;
    void setKOperator(const std::string& a) override { kOperator = a; }
    void setPlakalar(const std::vector<std::string>& p) override { plakalar = p; }
    // Returns whatever the test put in `plakaMetni`, which is how `birinciTarti` simulates a typed
    // plate.
    std::string plaka() const override { return plakaMetni; }
    void setPlaka(const std::string& p) override { plakaMetni = p; }
    void setPlakaMax(int n) override { plakaMax = n; }
    void setPlakaFilterFunc(PlakaFiltre f) override { filtre = std::move(f); }
    void addKodAlan(const KodAlan& a, const std::vector<std::string>& l, int) override
    {
        // Fields are recorded in the order they are added. `kodlar[...]` creates an empty entry
        // without overwriting a code already set for that field.
        alanlar.push_back(a.str());
        kodListeleri[a.str()] = l;
        kodlar[a.str()];
    }
    void setKod(const KodAlan& a, const std::string& k) override { kodlar[a.str()] = k; }
    std::string getKod(const KodAlan& a) const override
    {
        // A field that was never added reads as an empty string rather than an error.
        auto it = kodlar.find(a.str());
        return it == kodlar.end() ? std::string() : it->second;
    }
    std::string kOperator, plakaMetni;
    std::vector<std::string> plakalar, alanlar;
    std::map<std::string, std::vector<std::string>> kodListeleri;
    std::map<std::string, std::string> kodlar;
    int plakaMax = 0;
    PlakaFiltre filtre;
};

class FakeIkinciTartimView : public FakeTartiView<IIkinciTartimView> {
public:
    using FakeTartiView::FakeTartiView;
    void setKOperator(const std::string& a) override { kOperator = a; }
    void setPlaka(const std::string& p) override { plaka = p; }
    void addKodAlan(const std::string& k, const KodAlan& a, const std::vector<std::string>& l, int) override
    {
        alanlar.push_back(a.str());
        kodListeleri[a.str()] = l;
        // Unlike the F1 view, the field starts out holding the code passed in as `k`.
        kodlar[a.str()] = k;
    }
    std::string getKod(const KodAlan& a) const override
    {
        auto it = kodlar.find(a.str());
        return it == kodlar.end() ? std::string() : it->second;
    }
    // `dara`, `brut` and `net` are set under `m_`, so a test can read them while another thread
    // writes.
    void setDara(const std::string& m) override { std::lock_guard l(m_); dara = m; }
    void setBrut(const std::string& m) override { std::lock_guard l(m_); brut = m; }
    void setNet(const std::string& m) override { std::lock_guard l(m_); net = m; }
    std::string kOperator, plaka;
    std::vector<std::string> alanlar;
    std::map<std::string, std::vector<std::string>> kodListeleri;
    std::map<std::string, std::string> kodlar;
    std::mutex m_;
    std::string dara, brut, net;
};

class FakeTarti2View : public FakeView<ITarti2View> {
public:
    using FakeView::FakeView;
    void setKOperator(const std::string& a) override { kOperator = a; }
    void setPlakalar(const std::vector<std::string>& p) override { plakalar = p; }
    std::string plaka() const override { return plakaMetni; }
    void setPlaka(const std::string& p) override { plakaMetni = p; }
    void setPlakaMax(int) override {}
    void setFisNo(const std::string& n) override { fisNo = n; }
    void setTarihSaat(const std::string& m) override { tarihSaat = m; }
    void setAgirlik(const std::string& m) override { agirlik = m; }
    void setPlakaFilterFunc(PlakaFiltre) override {}
    // `silGoster` records whether the delete-first-weighing control was last shown.
    void setBirinciTartiSilGoster(bool g) override { silGoster = g; }
    std::string kOperator, plakaMetni, fisNo, tarihSaat, agirlik;
    std::vector<std::string> plakalar;
    bool silGoster = false;
};

class FakeSabitDaraliView : public FakeView<ISabitDaraliTartiView> {
public:
    using FakeView::FakeView;
    void setKOperator(const std::string& a) override { kOperator = a; }
    void setPlakalar(const std::vector<std::string>& p) override { plakalar = p; }
    std::string plaka() const override { return plakaMetni; }
    void setPlaka(const std::string& p) override { plakaMetni = p; }
    void setPlakaMax(int) override {}
    void setKaydet(bool e) override { kaydet = e; }
    void setTarihSaat(const std::string& m) override { tarihSaat = m; }
    void setAgirlik(const std::string& m) override { agirlik = m; }
    void setPlakaFilterFunc(PlakaFiltre) override {}
    std::string kOperator, plakaMetni, tarihSaat, agirlik;
    std::vector<std::string> plakalar;
    // Starts true and is atomic, like the ticket flags.
    std::atomic<bool> kaydet{true};
};

class FakeManuelView : public FakeView<IManuelTartiView> {
public:
    using FakeView::FakeView;
    void setPlakalar(const std::vector<std::string>& p) override { plakalar = p; }
    std::string plaka() const override { return plakaMetni; }
    void setPlaka(const std::string& p) override { plakaMetni = p; }
    void setPlakaMax(int) override {}
    void setPlakaFilterFunc(PlakaFiltre) override {}
    // Returns the weight text the test typed into `agirlikMetni`.
    std::string agirlik() const override { return agirlikMetni; }
    void setAgirlik(const std::string& m) override { agirlikMetni = m; }
    void setBirim(const std::string& b) override { birim = b; }
    std::string plakaMetni, agirlikMetni, birim;
    std::vector<std::string> plakalar;
};

// Shows nothing: returns when the job has ended.
class FakeYazdirView : public IYazdirView {
public:
    void showWait(const std::string& m, std::function<void()>) override
    {
        // Blocks the calling thread until `hideWait` sets `bitti`, so `hideWait` must come from
        // another thread or come first. Because `bitti` is never reset, any later `showWait` on
        // the same object returns at once.
        mesaj = m;
        std::unique_lock l(mutex);
        cv.wait(l, [this] { return bitti; });
    }
    void hideWait() override
    {
        std::lock_guard l(mutex);
        // `bitti` is set under the lock before notifying, so a waiter cannot miss the wake-up.
        bitti = true;
        cv.notify_all();
    }
    std::string mesaj;
    std::mutex mutex;
    std::condition_variable cv;
    bool bitti = false;
};

// A direct-port printer's port that keeps what is written.
class YakalayanPort : public Comm {
public:
    explicit YakalayanPort(std::shared_ptr<std::string> hedef) : hedef_(std::move(hedef)) {}
    // Only appends and never clears, so the shared string collects every job printed during the
    // test.
    void write(std::string_view d) override { *hedef_ += d; }

private:
    std::shared_ptr<std::string> hedef_;
};

// An indicator that stores what the test sets.
class FakeIndikator : public Indikator {
public:
    FakeIndikator() : Indikator("FEXA", "R310") {}
    IndikatorKayit kaydet() override
    {
        // The count rises and the hook runs even when `hata` makes this store throw.
        ++kaydetSayisi;
        if (kaydederken)
            kaydederken();
        if (hata)
            throw TartiYapmayaElverisliDegilException();
        // The record is built from the current fields, so a test sets `agirlik` and `zaman` before
        // each weighing.
        return IndikatorKayit{this, kayitNo, agirlik, zaman};
    }
    std::function<void()> kaydederken;  // runs while the indicator stores
    // By default every store reads 800 kg with no division.
    std::optional<Agirlik> agirlik = Agirlik::withoutDivision(800, "kg", 0);
    DateTime zaman = DateTime{2026, 3, 5, 10, 0, 0};
    // Empty by default, so records carry no number unless the test sets one.
    std::optional<long long> kayitNo;
    bool hata = false;
    int kaydetSayisi = 0;

protected:
    // Returns a fresh indicator with the default fields, not one carrying what the test set on
    // this one.
    std::unique_ptr<Indikator> yeni() const override { return std::make_unique<FakeIndikator>(); }
};

// For example, kg(400) is a 400 kg weight without division.
inline Agirlik kg(long long v) { return Agirlik::withoutDivision(v, "kg", 0); }

// A new database on the installation, with the operator ALI (who may delete
// first weighings) stored and logged in.
inline void operatorluVeritabani(const std::string& ozet = "d")
{
    // The old instance is reset first, so `getInstance` builds a new database under the current
    // installation root.
    Database::resetInstance();
    util::setTaksimat(Agirlik::fromString("1 kg"));
    kurulumYap(Database::getInstance());
    {
        // The insert runs in its own scope, so its session ends before the logged-in operator is
        // set. Both use the same `ozet`, so the stored and logged-in operators match.
        DatabaseOturumu o;
        o->insert_KOperator(KOperator("ALI", ozet, false, true));
    }
    KOperator::setInstance(KOperator("ALI", ozet, false, true));
}

// `p` loaded as a station on a new database: its information and code
// fields, no codes, and `ind` as its one indicator, active.
inline void bosIstasyon(VintesaPresenter& p, std::shared_ptr<Indikator> ind)
{
    DatabaseOturumu o;
    p.databaseBilgi = o->get_DatabaseBilgi();
    p.kodAlanlar = o->getAll_KodAlan();
    // One empty code list per field keeps `kodlar` the same length as `kodAlanlar`. Plates,
    // pending weighings and fixed tares are not loaded here.
    p.kodlar.assign(p.kodAlanlar.size(), {});
    p.indikatorler = {std::move(ind)};
    p.aktifIndikatorIndex = 0;
}

// Each test gets its own temporary installation and database, a fresh main presenter with a fake
// indicator, and a test thread that stands in for the GUI thread.
class PanelTest : public ::testing::Test {
protected:
    // Order matters here: the installation root and language come before the database is built,
    // and the view factories are installed before the first presenter so that every panel it opens
    // gets a fake view.
    void SetUp() override
    {
        useInstallationRoot(root.path());
        useLanguage("en");
        operatorluVeritabani("digest-ALI");
        FisFormat::setInstance(std::make_shared<FisFormat>());
        FisBaslik::setInstance(std::make_shared<FisBaslik>(std::vector<Satir>{Satir("ZOZERE KANTAR")}));
        auto yazicilar = std::make_shared<YaziciSecenekleri>();
        // Printer output is only captured when the receipt printer is an EpsonUyumluPrinter; any
        // other printer type keeps its own port, and `baski` stays empty.
        if (auto* p = dynamic_cast<EpsonUyumluPrinter*>(yazicilar->fisYazicisi().get()))
            p->setComm(std::make_unique<YakalayanPort>(baski));
        YaziciSecenekleri::setInstance(yazicilar);
        kurFabrikalar();
        // The test's thread plays the GUI thread: posted calls queue until
        // pompala runs them, and a save's wait runs them meanwhile.
        gui::installPoster(
            [this](gui::Call c) {
                std::lock_guard l(postaMutex);
                postalar.push_back(std::move(c));
            },
            [this] { return std::this_thread::get_id() == guiThread; });
        // Loops until `bitti` holds, showing the wait dialog at most once and only after `gecikme`
        // has passed, and runs posted calls in the meantime. With a delay of 0 it shows on the
        // first pass, but if `bitti` is already true the loop never runs and nothing is shown.
        gui::installBekleyici([this](IView& view, const std::string& mesaj, const std::function<void()>& iptal,
                                     const std::function<bool()>& bitti, std::chrono::milliseconds gecikme) {
            const auto bas = std::chrono::steady_clock::now();
            bool gosterildi = false;
            while (!bitti()) {
                if (!gosterildi && std::chrono::steady_clock::now() - bas >= gecikme) {
                    gosterildi = true;
                    view.showWait(mesaj, iptal);
                }
                if (!postaIsle())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        // Made before the presenter, because the presenter is built from a reference to this view.
        anaView = std::make_unique<FakeMainView>(dialog);
        yeniPresenter(false);
    }

    void TearDown() override
    {
        // The presenter goes first, while the poster, the waiter and the database are still
        // installed. The process-wide hooks and singletons are cleared afterwards so that the next
        // test starts clean.
        vintesa.reset();
        gui::installBekleyici(nullptr);
        gui::removePoster();
        Database::resetInstance();
        KOperator::setInstance(std::nullopt);
        util::setTaksimat(std::nullopt);
        TartiKacirmaKontrol::setInstance(nullptr);
    }

    // A main presenter loaded from the database; `kontrol` switches the
    // missed-weighing control on (determinative weight 400 kg).
    void yeniPresenter(bool kontrol)
    {
        // The old presenter is destroyed before the new one is built, so two presenters never
        // share `anaView` at the same time.
        vintesa.reset();
        vintesa = std::make_unique<VintesaPresenter>(*anaView);
        auto& p = *vintesa;
        DatabaseOturumu o;
        p.databaseBilgi = o->get_DatabaseBilgi();
        p.plakalar = o->getAll_Plaka();
        // Plates and each field's code list are sorted. `kodlar` gets exactly one list per entry
        // of `kodAlanlar`, in the same order.
        std::sort(p.plakalar.begin(), p.plakalar.end());
        p.kodAlanlar = o->getAll_KodAlan();
        p.kodlar.clear();
        for (const auto& a : p.kodAlanlar) {
            auto k = o->getAll_Kod(a);
            std::sort(k.begin(), k.end());
            p.kodlar.push_back(k);
        }
        p.bekleyenler = o->bekleyenCiftTartilariGetir();
        p.sabitDaralar = o->getAll_SabitDara();
        p.enSonCiftTartilar = o->enSonCiftTartilariGetir();
        // Each call makes a fresh indicator and replaces `indikator`, so weights or hooks set on
        // the previous one do not carry over.
        indikator = std::make_shared<FakeIndikator>();
        p.indikatorler = {indikator};
        p.aktifIndikatorIndex = 0;
        // Missed-weighing reports go through the new presenter's own `tartiKacirmaBildirimi`, and
        // the 400 kg threshold is only switched on when `kontrol` is true.
        p.tartiKacirma = std::make_unique<TartiKacirmaDenetimi>(1, TartiKacirmaKontrol(kontrol, kg(400)),
                                                                p.tartiKacirmaBildirimi());
    }

    void kurFabrikalar()
    {
        // Each factory call makes a new fake and points the matching member (`t1`, `t2adim`, `t2`,
        // `sd`, `mt`) at the most recent one, so after reopening a panel those members refer to
        // the newest view.
        Tarti1ViewFactory::install([this](Tarti1Presenter&, wxWindow*) { return yap<FakeTarti1View>(t1); });
        IkinciTartimViewFactory::install([this](IkinciTartimPresenter&, wxWindow*) { return yap<FakeIkinciTartimView>(t2adim); });
        Tarti2ViewFactory::install([this](Tarti2Presenter&, wxWindow*) { return yap<FakeTarti2View>(t2); });
        SabitDaraliTartiViewFactory::install([this](SabitDaraliTartiPresenter&, wxWindow*) { return yap<FakeSabitDaraliView>(sd); });
        ManuelTartiViewFactory::install([this](ManuelTartiPresenter&, wxWindow*) { return yap<FakeManuelView>(mt); });
        // Counts every print job opened. The view is a plain `new`, handed to the caller and not
        // kept in `views`.
        YazdirViewFactory::install([this](wxWindow*) {
            ++baskiSayisi;
            return new FakeYazdirView();
        });
    }

    template <class V>
    V* yap(V*& son)
    {
        // Every fake made during the test stays in `views` until the fixture is destroyed, so
        // pointers taken from earlier panels stay valid.
        auto v = std::make_unique<V>(dialog);
        son = v.get();
        V* r = v.get();
        views.push_back(std::move(v));
        return r;
    }

    // No posted call is queued.
    bool postaYok()
    {
        std::lock_guard l(postaMutex);
        return postalar.empty();
    }
    // Runs one posted call; false when none is queued.
    bool postaIsle()
    {
        // The call is taken out under the lock but run after the lock is released, so a call that
        // posts further calls does not deadlock on `postaMutex`.
        gui::Call c;
        {
            std::lock_guard l(postaMutex);
            if (postalar.empty())
                return false;
            c = std::move(postalar.front());
            postalar.pop_front();
        }
        c();
        return true;
    }
    // Runs posted calls until `kosul` holds; false when it did not within `sure`.
    bool pompala(const std::function<bool()>& kosul, std::chrono::milliseconds sure = std::chrono::seconds(15))
    {
        // `kosul` is checked before every call, so a condition that already holds returns true
        // without running anything. The default limit is 15 seconds.
        const auto son = std::chrono::steady_clock::now() + sure;
        while (!kosul()) {
            if (std::chrono::steady_clock::now() > son)
                return false;
            if (!postaIsle())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // The file held by another program, once the open panel's own fresh read
    // has let it go; none when that did not happen in time.
    std::unique_ptr<DosyaKilidi> dosyayiTut()
    {
        std::unique_ptr<DosyaKilidi> ozel;
        // A std::runtime_error from the exclusive lock means the file is still held. Posted calls
        // run between attempts so that the panel's reads can finish and let the file go.
        pompala([&] {
            try {
                ozel = std::make_unique<DosyaKilidi>(Database::PATH(), DosyaKilidi::OzelKilit);
            } catch (const std::runtime_error&) {
            }
            return ozel != nullptr;
        });
        return ozel;
    }
    // The open panel's fresh reads have come back (it shows `fisNo`).
    void tazeFisNo(const std::string& fisNo)
    {
        // Since this is an ASSERT inside a helper, a failure only leaves this helper; the message
        // shows the last number the panel displayed.
        ASSERT_TRUE(pompala([&] { return t1 && t1->fisNo == fisNo; })) << "shown: " << (t1 ? t1->fisNo : "");
    }

    std::shared_ptr<MenuPresenter> menu() const { return vintesa->menu; }
    template <class P>
    P* panel() const
    {
        // Returns null when no menu is open or when the open one is not a `P`.
        return dynamic_cast<P*>(vintesa->menu.get());
    }

    // These helpers read the database file by its path rather than through the Database instance.
    std::string raw(const std::string& sql) { return rawScalar(Database::PATH(), sql); }
    std::vector<std::vector<std::string>> rows(const std::string& sql) { return rawQuery(Database::PATH(), sql); }

    // A first weighing made through the F1 panel without a ticket.
    void birinciTarti(const std::string& plaka, long long kgDeger, const std::string& firma = "",
                      DateTime zaman = DateTime{2026, 3, 5, 10, 0, 0})
    {
        // Assertion failures here end only this helper, not the calling test. The closing check
        // expects the panel to have closed, and reports the last recorded error if it did not.
        vintesa->showTarti1();
        ASSERT_NE(panel<Tarti1Presenter>(), nullptr);
        t1->plakaMetni = plaka;
        t1->kodlar["Firma"] = firma;
        indikator->agirlik = kg(kgDeger);
        indikator->zaman = zaman;
        panel<Tarti1Presenter>()->fissizTartiYap();
        ASSERT_FALSE(vintesa->showingMenu) << (dialog.hatalar.empty() ? "" : dialog.hatalar.back());
    }

    // Declared first, so it is destroyed last, after the members that use the installation.
    TempDir root;
    std::thread::id guiThread = std::this_thread::get_id();
    std::mutex postaMutex;
    std::deque<gui::Call> postalar;
    Diyaloglar dialog;
    // Shared with the YakalayanPort installed in SetUp, so captured output can still be read after
    // the port is gone.
    std::shared_ptr<std::string> baski = std::make_shared<std::string>();
    std::atomic<int> baskiSayisi{0};
    std::unique_ptr<FakeMainView> anaView;
    std::unique_ptr<VintesaPresenter> vintesa;
    std::shared_ptr<FakeIndikator> indikator;
    std::vector<std::unique_ptr<IView>> views;
    FakeTarti1View* t1 = nullptr;
    FakeIkinciTartimView* t2adim = nullptr;
    FakeTarti2View* t2 = nullptr;
    FakeSabitDaraliView* sd = nullptr;
    FakeManuelView* mt = nullptr;
};

}  // namespace zozere::test
