/*
 * Runs the operator program from start to close. The constructor makes the view, and baslat checks
 * the installation, reads the operators, runs the login, loads the database lists and sets up the
 * indicators; then view_->start() runs the main loop. Indicator threads report through the
 * onIndikator callbacks, each wrapped by indikatorCagrisi, which update the view's records and,
 * for the active indicator, the display and the open panel's listener. Background work runs on
 * jthreads from threadCalistir, and threadleriBitir joins them. Once kapaniyor is set, callbacks
 * and timers stop, and kapat stops the indicators, joins the threads and then stores the waiting
 * missed-weighing records.
 */
#include "vintesa/presenter/vintesa_presenter.h"

#include <algorithm>
#include <typeinfo>

#include "model/agirlik.h"
#include "model/collation.h"
#include "model/database.h"
#include "model/fisbaslik.h"
#include "model/klavuz.h"
#include "model/koperator.h"
#include "model/kurulum.h"
#include "model/log.h"
#include "model/secenekler.h"
#include "model/util.h"
#include "model/zozereexception.h"
#include "presenter/arkaplan.h"
#include "presenter/viewfactory.h"
#include "vintesa/presenter/menu_presenter.h"
#include "vintesa/presenter/operatorgiris_presenter.h"

namespace zozere {
namespace {

// Two indicators are of one family when their dynamic types match; the search starts one indicator
// per family and the callbacks chain on to the next of the same type.
bool ayniAile(const Indikator& a, const Indikator& b) { return typeid(a) == typeid(b); }

std::string sagaYasla(const std::string& s, std::size_t genislik)
{
    // Pads with spaces on the left up to genislik, and returns longer or equal strings unchanged,
    // e.g. "1.5" to width 7 gives four spaces then "1.5".
    return s.size() >= genislik ? s : std::string(genislik - s.size(), ' ') + s;
}

// Runs a callback body; nothing escapes to the indicator thread.
template <typename F>
void korumali(const char* ad, F&& f) noexcept
{
    try {
        f();
    } catch (const std::exception& e) {
        // Standard exceptions are logged with their message under the name ad; anything else is
        // logged as an unknown error.
        util::logException(e, ad);
    } catch (...) {
        logError(std::string(ad) + ": bilinmeyen hata");
    }
}

// The frame of an indicator callback: nothing once shutting down, nothing
// escapes, and the body runs with the indicator's index when it is one of ours.
template <typename Indeks, typename F>
void indikatorCagrisi(const std::atomic<bool>& kapaniyor, const char* ad, Indeks&& indeks, F&& f) noexcept
{
    // Checked before any work; the index lookup then runs inside korumali, so even a throwing
    // lookup is only logged.
    if (kapaniyor)
        return;
    korumali(ad, [&] {
        const int i = indeks();
        if (i >= 0)
            f(i);
    });
}

}  // namespace

VintesaPresenter::VintesaPresenter()
{
    // The view is built around this presenter, so its commands reach the methods below.
    view_ = ViewFactory<IVintesaView, VintesaPresenter&>::make(*this);
    // On a refused start-up the view is stopped if it was made, and view_ is cleared so later
    // calls and the destructor do not touch it.
    if (!baslat()) {
        if (view_)
            view_->stop();
        view_ = nullptr;
        return;
    }
    // Returns only when the main loop has ended.
    view_->start();
    // Cleared after the loop, so the close below and any late report of the missed-weighing
    // control find no view and show nothing.
    view_ = nullptr;
    // A loop that ended without Exit (the toolkit shut down) still ends cleanly.
    if (!kapandi_)
        kapat(false);
}

VintesaPresenter::~VintesaPresenter()
{
    // A presenter whose indicator list is empty has no indicators to stop, so the close is
    // skipped.
    if (!kapandi_ && !indikatorler.empty())
        kapat(false);
    // Joins again, because threads started after kapat, or on a path where kapat never ran, must
    // not outlive this object.
    threadleriBitir();
    // Its batch thread reports to this object; what waits was stored by the close.
    if (tartiKacirma)
        tartiKacirma->durdur();
    // The indicators are shared pointers and can outlive this presenter, so each one still
    // pointing here is detached to stop calls into a destroyed object.
    for (auto& ind : indikatorler)
        if (ind && ind->listener() == this)
            ind->setListener(nullptr);
}

wxWindow* VintesaPresenter::window() const { return view_ ? view_->window() : nullptr; }

// ---------------------------------------------------------------- start-up

bool VintesaPresenter::baslat()
{
    // Only a valid installation goes on; a busy database or an invalid installation refuses the
    // start with exit status 1.
    switch (util::kurulumDurumu(true)) {
    case util::KurulumDurumu::Gecerli:
        break;
    case util::KurulumDurumu::Mesgul:
        logError("Veritabanı başka bir program tarafından kullanılıyor");
        exitStatus_ = 1;
        view_->showError(BusyDatabaseException().message());
        return false;
    case util::KurulumDurumu::Gecersiz:
        logError("Kurulum geçerli değil");
        exitStatus_ = 1;
        view_->showError(_(KURULUM_HATASI));
        return false;
    }
    // Keyed by operator name for the login.
    std::map<std::string, KOperator> operatorler;
    if (!operatorleriOku(operatorler)) {
        exitStatus_ = 1;
        return false;
    }
    if (operatorler.empty()) {
        exitStatus_ = 1;
        view_->showError(_(OPERATOR_YOK));
        return false;
    }
    {
        // The login lives in its own scope, so it has ended before the load starts; a cancelled
        // login ends with status 0.
        OperatorGirisPresenter giris(std::move(operatorler));
        if (!giris.result()) {
            exitStatus_ = 0;
            return false;
        }
    }
    if (!yukle()) {
        exitStatus_ = 1;
        return false;
    }
    // The order matters: the view needs its records from indikatorleriKur before index 0 is made
    // active, and the search starts last. With no indicators, setAktifIndikator(0) does nothing.
    indikatorleriKur();
    setAktifIndikator(0);
    indikatorAra();
    return true;
}

bool VintesaPresenter::operatorleriOku(std::map<std::string, KOperator>& operatorler)
{
    std::string hata;
    try {
        DatabaseOturumu oturum;
        // Deleted operators and operators without a name are skipped; emplace keeps the first of
        // two operators with the same name.
        for (KOperator& op : oturum->getAll_KOperator())
            if (!op.silindi().value_or(false) && op.ad())
                operatorler.emplace(*op.ad(), op);
    } catch (const std::exception& e) {
        util::logException(e, "Operatörler okunamadı");
        hata = e.what();
    }
    // The error is shown after the session has been released.
    if (!hata.empty()) {
        view_->showError(hata);
        return false;
    }
    return true;
}

bool VintesaPresenter::yukle()
{
    std::string hata;
    try {
        DatabaseOturumu oturum;
        // A consistent read without the write lock: never committed.
        DatabaseIslemi islem(*oturum, Database::Erisim::Okuma);
        databaseBilgi = oturum->get_DatabaseBilgi();
        util::setTaksimat(databaseBilgi.taksimat());
        plakalar = oturum->getAll_Plaka();
        std::sort(plakalar.begin(), plakalar.end());
        kodAlanlar = oturum->getAll_KodAlan();
        kodlar.clear();
        // kodlar[k] holds the sorted codes of kodAlanlar[k], so the two vectors stay parallel.
        for (const KodAlan& alan : kodAlanlar) {
            auto liste = oturum->getAll_Kod(alan);
            std::sort(liste.begin(), liste.end());
            kodlar.push_back(std::move(liste));
        }
        bekleyenler = oturum->bekleyenCiftTartilariGetir();
        sabitDaralar = oturum->getAll_SabitDara();
        std::sort(sabitDaralar.begin(), sabitDaralar.end());
        // Both singletons are replaced from this read, so they match the lists loaded with them.
        FisBaslik::setInstance(std::make_shared<FisBaslik>(oturum->get_FisBaslik()));
        TartiKacirmaKontrol::setInstance(
            std::make_shared<TartiKacirmaKontrol>(oturum->get_TartiKacirmaKontrol()));
        enSonCiftTartilar = oturum->enSonCiftTartilariGetir();
    } catch (const std::exception& e) {
        util::logException(e, "Veriler yüklenemedi");
        hata = e.what();
    }
    if (!hata.empty()) {
        view_->showError(hata);
        return false;
    }
    return true;
}

void VintesaPresenter::indikatorleriKur()
{
    auto secenekler = IndikatorSecenekleri::getInstance();
    // With no options instance there are no indicators, and the view gets no records.
    indikatorler = secenekler ? secenekler->indikatorler : std::vector<std::shared_ptr<Indikator>>{};
    // One cached running text for each indicator, at the same index.
    calisiyorMetinleri_.assign(indikatorler.size(), {});
    auto kontrol = TartiKacirmaKontrol::getInstance();
    // Without a loaded control setting, a default-built TartiKacirmaKontrol is used.
    tartiKacirma = std::make_unique<TartiKacirmaDenetimi>(
        indikatorler.size(), kontrol ? *kontrol : TartiKacirmaKontrol(), tartiKacirmaBildirimi());
    enSonTarti.reset();
    aktifIndikatorIndex = -1;
    setAktifIndikatorListener(nullptr);
    komutVerilebilir = true;
    setBirinciAgirlik(std::nullopt);
    menu.reset();
    showingMenu = changingMenu = false;
    kapaniyor = false;
    ara = false;
    indikatorAraniyor = false;
    // Records are added in list order, so record i in the view matches indikatorler[i]; the
    // listener is set only after the indicator's record exists.
    for (auto& ind : indikatorler) {
        view_->indikatorEkle(bulunamadiText(*ind), IndikatorModu::bulunamadi);
        ind->setListener(this);
    }
}

// ---------------------------------------------------------------- shut-down

void VintesaPresenter::close() { kapat(true); }

void VintesaPresenter::kapat(bool loopuBitir)
{
    // Runs once; the Exit command, the constructor and the destructor can each reach it.
    if (kapandi_)
        return;
    kapandi_ = true;
    // Set before close only by the fatal path.
    if (kapaniyor.exchange(true))
        exitStatus_ = 1;
    // Waits for a running search pass, which could otherwise start indicators after they were
    // stopped.
    while (indikatorAraniyor)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (auto& ind : indikatorler)
        ind->setKeepGoing(false);
    for (auto& ind : indikatorler)
        ind->stop();
    // Threads are joined before the store, so no timer or background read runs during it.
    threadleriBitir();
    // The store runs after the indicators have stopped, so no new status reaches the control while
    // it empties.
    kalanlariSakla();
    // Only the Exit command ends the loop from here; on the other paths the loop has already
    // ended.
    if (loopuBitir && view_)
        view_->stop();
}

void VintesaPresenter::kalanlariSakla()
{
    if (!tartiKacirma)
        return;
    std::optional<std::string> hata;
    // durdur gives back an error text, or nothing when every record was stored.
    auto sakla = [&](std::stop_token) { hata = tartiKacirma->durdur(); };
    try {
        // Off the GUI thread, so the window paints while the file is busy; the
        // wait's Cancel ends the wait for the file.
        if (view_)
            gui::arkaPlanda(*view_, _(MenuPresenter::KAYDEDILIYOR), sakla);
        else
            sakla({});
    } catch (const std::exception& e) {
        util::logException(e, "Tartı kaçırma kayıtları kapanışta saklanamadı");
        hata = e.what();
    }
    if (!hata)
        return;
    // The error's text is put into KACIRMA_SAKLANAMADI, which adds what was lost.
    const std::string mesaj = format(_(KACIRMA_SAKLANAMADI), *hata);
    logError("Kapanış: " + mesaj);
    if (view_)
        view_->showError(mesaj);
}

TartiKacirmaDenetimi::Bildirim VintesaPresenter::tartiKacirmaBildirimi()
{
    TartiKacirmaDenetimi::Bildirim b;
    // Both reports are ignored once closing has begun, so a failure during the store at the close
    // does not take the fatal path.
    b.olumcul = [this](const std::string& mesaj) {
        if (!kapaniyor)
            olumcul(mesaj);
    };
    b.mesgul = [this](const std::string& mesaj) {
        if (!kapaniyor && view_)
            view_->showErrorLater(mesaj);
    };
    return b;
}

void VintesaPresenter::olumcul(const std::string& mesaj)
{
    // Set first, so that callbacks and timers stop; kapat's exchange then finds it set and makes
    // the exit status 1.
    kapaniyor = true;
    logError("Ölümcül hata: " + mesaj);
    if (view_)
        view_->closeWithError(mesaj);
}

void VintesaPresenter::hakkindaGoster()
{
    if (view_)
        view_->hakkindaGoster(*this);
}

void VintesaPresenter::klavuzGoster()
{
    ::zozere::klavuzGoster(Klavuz::Kullanici, [this](const std::string& mesaj) {
        if (view_)
            view_->showError(mesaj);
    });
}

// ---------------------------------------------------------------- threads

void VintesaPresenter::threadCalistir(std::function<void(std::stop_token)> is)
{
    std::lock_guard l(threadMutex_);
    // Ended threads are joined here, so the list stays short.
    std::erase_if(threadler_, [](Thread& t) {
        // Only finished threads are joined, so the join does not block; running ones stay in the
        // list.
        if (!t.bitti->load())
            return false;
        t.thread.join();
        return true;
    });
    // Shared by the thread and its list entry; it is set after is returns, which marks the thread
    // as ready to join.
    auto bitti = std::make_shared<std::atomic<bool>>(false);
    threadler_.push_back(Thread{std::jthread([is = std::move(is), bitti](std::stop_token st) {
                                    is(st);
                                    *bitti = true;
                                }),
                                bitti});
}

void VintesaPresenter::arkadaOku(std::stop_source durdur, std::function<std::function<void()>(Database&)> oku,
                                 std::function<void(const std::string&)> hata)
{
    // canli_ dies with this presenter, so a posted call whose lock fails does nothing.
    std::weak_ptr<const bool> canli = canli_;
    threadCalistir([oku = std::move(oku), hata = std::move(hata), durdur, canli](std::stop_token st) mutable {
        auto gonder = [&](std::function<void()> f) {
            // Nothing is posted once the caller or the shut-down has stopped durdur.
            if (durdur.stop_requested())
                return;
            gui::post([canli, f = std::move(f)] {
                if (canli.lock())
                    f();
            });
        };
        std::function<void()> sonra;
        try {
            // A stop request on the thread's token is forwarded to durdur, which ends
            // BeklemeKapsami's wait for a busy file; the forwarding lasts only for the read.
            std::stop_callback kapanis(st, [&durdur] { durdur.request_stop(); });
            BeklemeKapsami bekleme(durdur.get_token());
            DatabaseOturumu oturum;
            // oku gives back the follow-up to post; an empty function posts nothing.
            sonra = oku(*oturum);
        } catch (const std::exception& e) {
            util::logException(e, "Veri okunamadı");
            if (hata)
                gonder([hata, mesaj = std::string(e.what())] { hata(mesaj); });
            return;
        }
        if (sonra)
            gonder(std::move(sonra));
    });
}

void VintesaPresenter::zamanla(std::chrono::milliseconds gecikme, std::function<void()> is)
{
    if (kapaniyor)
        return;
    threadCalistir([this, gecikme, is = std::move(is)](std::stop_token st) {
        {
            std::unique_lock l(bekleMutex_);
            // The predicate is never true and nothing notifies, so the wait ends only after
            // gecikme or on a stop request, e.g. 100 ms for the command timer.
            bekleCv_.wait_for(l, st, gecikme, [] { return false; });
        }
        // Checked again, because the close may have begun during the wait.
        if (!st.stop_requested() && !kapaniyor)
            korumali("Zamanlayıcı", is);
    });
}

void VintesaPresenter::threadleriBitir()
{
    std::vector<Thread> threadler;
    {
        std::lock_guard l(threadMutex_);
        // The list is taken out under the lock and joined without it, so a thread that starts
        // another thread does not block on the mutex while it is being joined.
        threadler.swap(threadler_);
    }
    // All threads are asked to stop before any join, so their waits end together.
    for (auto& t : threadler)
        t.thread.request_stop();
    for (auto& t : threadler)
        if (t.thread.joinable())
            t.thread.join();
}

// ---------------------------------------------------------------- state

std::shared_ptr<Indikator> VintesaPresenter::aktifIndikator() const
{
    // The index is read once and range-checked, since -1 means none.
    int i = aktifIndikatorIndex.load();
    if (i < 0 || i >= static_cast<int>(indikatorler.size()))
        return nullptr;
    return indikatorler[i];
}

std::shared_ptr<TartiDinleyici> VintesaPresenter::aktifIndikatorListener() const
{
    // The listener and the first weight share one mutex: panels set them on the GUI thread while
    // indicator threads read them.
    std::lock_guard l(listenerMutex_);
    return aktifIndikatorListener_;
}

void VintesaPresenter::setAktifIndikatorListener(std::shared_ptr<TartiDinleyici> dinleyici)
{
    std::lock_guard l(listenerMutex_);
    aktifIndikatorListener_ = std::move(dinleyici);
}

std::optional<Agirlik> VintesaPresenter::birinciAgirlik() const
{
    std::lock_guard l(listenerMutex_);
    return birinciAgirlik_;
}

void VintesaPresenter::setBirinciAgirlik(std::optional<Agirlik> agirlik)
{
    std::lock_guard l(listenerMutex_);
    birinciAgirlik_ = std::move(agirlik);
}

// Matches by address; gives -1 for an indicator not in the list.
int VintesaPresenter::indeks(const Indikator& ind) const
{
    for (std::size_t i = 0; i < indikatorler.size(); ++i)
        if (indikatorler[i].get() == &ind)
            return static_cast<int>(i);
    return -1;
}

bool VintesaPresenter::surekliAra() const
{
    auto s = IndikatorSecenekleri::getInstance();
    // With no options instance, the search is continuous.
    return s ? s->surekliAra() : true;
}

// ---------------------------------------------------------------- texts

std::string VintesaPresenter::araniyorText(const Indikator& ind) { return format(_("Searching %s"), ind.str()); }

std::string VintesaPresenter::bulunamadiText(const Indikator& ind) { return format(_("%s not found"), ind.str()); }

std::string VintesaPresenter::calisiyorText(const Indikator& ind)
{
    // A nickname wins; otherwise the text is "port - name", or just the name when there is no port
    // or the port text is empty.
    std::string isim = ind.takmaIsim();
    if (!isim.empty())
        return isim;
    const SerialComm* c = ind.comm();
    std::string port = c ? c->str() : std::string();
    return port.empty() ? ind.str() : port + " - " + ind.str();
}

const std::string& VintesaPresenter::calisiyorMetni(int i, const Indikator& ind)
{
    if (i < 0 || static_cast<std::size_t>(i) >= calisiyorMetinleri_.size()) {
        // indicators handed over without their texts' places
        thread_local std::string metin;
        metin = calisiyorText(ind);
        return metin;
    }
    CalisiyorMetni& m = calisiyorMetinleri_[static_cast<std::size_t>(i)];
    // Read before the text is made: a change meanwhile makes it again next time.
    const std::uint64_t kimlik = ind.kimlikSurumu();
    if (m.kimlik != kimlik) {
        m.metin = calisiyorText(ind);
        m.kimlik = kimlik;
    }
    return m.metin;
}

bool VintesaPresenter::gostergeyeSigar(const Agirlik& agirlik)
{
    // Digits of the number text (at least one before the point), and the minus.
    const std::int64_t d = agirlik.deger();
    // The magnitude is taken through unsigned negation, so even the most negative int64 has a
    // defined value.
    std::uint64_t kalan = d < 0 ? 0 - static_cast<std::uint64_t>(d) : static_cast<std::uint64_t>(d);
    int hane = 1;
    while (kalan >= 10) {
        kalan /= 10;
        ++hane;
    }
    // Counts at least one digit more than the point's place, e.g. value 5 with the point at 3
    // reads "0.005": 4 digits. -12345 with the point at 2 gives 5 digits plus the minus, 6 ≤ 7, so
    // it fits.
    hane = std::max(hane, std::max(agirlik.noktaninYeri().value_or(0), 0) + 1);
    return hane + (d < 0 ? 1 : 0) <= GOSTERGE_HANESI;
}

Gosterge VintesaPresenter::gostergeHesapla(const IndikatorStatus& status)
{
    Gosterge g;
    g.testModu = status.testModu;
    // Over either limit, or too wide for the cells, the reading shows a range text with every sign
    // off.
    if (status.yukariAsim || status.asagiAsim || (status.agirlik && !gostergeyeSigar(*status.agirlik))) {
        // The under-range text is shown only when asagiAsim is set without yukariAsim; otherwise
        // the over-range text is shown.
        g.agirlik = status.asagiAsim && !status.yukariAsim ? "TYYYYYV" : "SUUUUUG";
        return g;
    }
    g.net = status.net;
    g.zero = status.zero;
    g.stability = status.stability;
    if (!status.agirlik)
        return g;
    const std::string x = status.agirlik->stringDegerGetir();
    const bool nokta = x.find('.') != std::string::npos;
    // A point shares a cell, so a text with a point gets one more character. A negative weight
    // keeps its minus in the first cell, e.g. "-1.5" becomes "-" followed by "1.5" padded to 7.
    if (!x.empty() && x.front() == '-')
        g.agirlik = "-" + sagaYasla(x.substr(1), nokta ? 7 : 6);
    else
        g.agirlik = sagaYasla(x, nokta ? 8 : 7);
    g.birim = status.agirlik->birim().value_or(std::string());
    return g;
}

// ---------------------------------------------------------------- display

void VintesaPresenter::gostergeGonder(int i, const Gosterge& g)
{
    if (view_)
        view_->setGosterge(i, g);
}

void VintesaPresenter::resetView() { resetView(aktifIndikatorIndex.load()); }

void VintesaPresenter::resetView(int i)
{
    // A negative index means no indicator is active.
    if (i < 0)
        return;
    // The default Gosterge is a blank text, red and with every sign off.
    gostergeGonder(i, Gosterge{});
    if (auto l = aktifIndikatorListener())
        l->onTartiYapilamaz(false);
}

// The colour travels with the display update of the same reading (gostergeGonder).
void VintesaPresenter::onTartiYapilabilir(const IndikatorStatus& status)
{
    if (auto l = aktifIndikatorListener())
        l->onTartiYapilabilir(status);
}

void VintesaPresenter::onTartiYapilamaz(bool agirliklarEsit)
{
    if (auto l = aktifIndikatorListener())
        l->onTartiYapilamaz(agirliklarEsit);
}

// ---------------------------------------------------------------- callbacks

void VintesaPresenter::onIndikatorAraniyor(Indikator& ind)
{
    indikatorCagrisi(kapaniyor, "onIndikatorAraniyor", [&] { return indeks(ind); }, [&](int i) {
        // The record shows the search, and the active display is blanked.
        view_->setIndikator(i, araniyorText(ind), IndikatorModu::ariyor);
        if (aktifMi(i))
            resetView(i);
    });
}

void VintesaPresenter::onIndikatorBulundu(Indikator& ind)
{
    indikatorCagrisi(kapaniyor, "onIndikatorBulundu", [&] { return indeks(ind); }, [&](int i) {
        view_->setIndikator(i, calisiyorText(ind), IndikatorModu::calisiyor);
        // While the search runs, finding one indicator starts the next unconnected one of its
        // family, so the family is searched in list order.
        if (!ara)
            return;
        // The next of the same family that is not connected.
        for (std::size_t j = i + 1; j < indikatorler.size(); ++j) {
            Indikator& s = *indikatorler[j];
            if (ayniAile(s, ind) && !s.bagli()) {
                // Checked again, since the close may have begun during this callback.
                if (!kapaniyor)
                    s.start();
                break;
            }
        }
    });
}

void VintesaPresenter::onIndikatorBulunamadi(Indikator& ind)
{
    indikatorCagrisi(kapaniyor, "onIndikatorBulunamadi", [&] { return indeks(ind); }, [&](int i) {
        // With continuous search the record keeps showing the search.
        if (surekliAra())
            return;
        view_->setIndikator(i, bulunamadiText(ind), IndikatorModu::bulunamadi);
        if (aktifMi(i))
            resetView(i);
    });
}

void VintesaPresenter::onIndikatorBaglantisiKoptu(Indikator& ind)
{
    indikatorCagrisi(kapaniyor, "onIndikatorBaglantisiKoptu", [&] { return indeks(ind); }, [&](int i) {
        logDebug("İndikatör bağlantısı koptu: " + ind.str());
        // Only the active record and display change here.
        if (aktifMi(i)) {
            resetView(i);
            if (surekliAra())
                view_->setIndikator(i, araniyorText(ind), IndikatorModu::ariyor);
            else
                view_->setIndikator(i, bulunamadiText(ind), IndikatorModu::bulunamadi);
        }
        // The control hears the drop by index.
        if (tartiKacirma && tartiKacirma->aktif())
            tartiKacirma->baglantiKoptu(static_cast<std::size_t>(i));
        if (!ara)
            return;
        // The next unconnected one of the family is stopped.
        for (std::size_t j = i + 1; j < indikatorler.size(); ++j) {
            Indikator& s = *indikatorler[j];
            if (ayniAile(s, ind) && !s.bagli()) {
                s.stop();
                break;
            }
        }
        // If an earlier one of the same family is unconnected, this indicator stops going on.
        for (int j = 0; j < i; ++j) {
            Indikator& o = *indikatorler[j];
            if (ayniAile(o, ind) && !o.bagli()) {
                ind.setKeepGoing(false);
                break;
            }
        }
    });
}

void VintesaPresenter::onIndikatorBaglantisiDurdu(Indikator& ind)
{
    indikatorCagrisi(kapaniyor, "onIndikatorBaglantisiDurdu", [&] { return indeks(ind); }, [&](int i) {
        view_->setIndikator(i, bulunamadiText(ind), IndikatorModu::bulunamadi);
        if (aktifMi(i))
            resetView(i);
    });
}

void VintesaPresenter::onIndikatorStatus(Indikator& ind, const IndikatorStatus& status)
{
    indikatorCagrisi(kapaniyor, "onIndikatorStatus", [&] { return indeks(ind); }, [&](int i) {
        // Only the active indicator's readings drive the display and the panel.
        if (!aktifMi(i))
            return;
        if (tartiKacirma && tartiKacirma->aktif()) {
            auto sonuc = tartiKacirma->adim(static_cast<std::size_t>(i), status);
            // While the control waits for a vehicle, the display is blanked and the record shows
            // its short and long messages instead.
            if (sonuc.adim == TartiKacirmaDenetimi::Adim::aracBekleniyor) {
                resetView(i);
                auto [kisa, uzun] = TartiKacirmaDenetimi::bekleMesajlari(ind);
                view_->setIndikator(i, kisa, IndikatorModu::mesaj, uzun);
                return;
            }
        }
        Gosterge g = gostergeHesapla(status);
        bool yapilabilir = false;
        bool esit = false;
        // What the display cannot show is not weighed.
        if (status.tartiYapilabilir && (!status.agirlik || gostergeyeSigar(*status.agirlik))) {
            auto birinci = birinciAgirlik();
            // A reading equal to the vehicle's first weight may not be weighed, and the panel
            // hears that the weights are equal.
            if (birinci && status.agirlik && *birinci == *status.agirlik)
                esit = true;
            else
                yapilabilir = true;
        }
        // Green only when the reading may be weighed.
        g.yesil = yapilabilir;
        gostergeGonder(i, g);
        if (yapilabilir)
            onTartiYapilabilir(status);
        else
            onTartiYapilamaz(esit);
        // Each reading puts the record back from the message mode to its running text;
        // setIndikator does nothing when nothing changed.
        view_->setIndikator(i, calisiyorMetni(i, ind), IndikatorModu::calisiyor);
    });
}

// ---------------------------------------------------------------- commands

void VintesaPresenter::indikatorAra()
{
    // The exchange lets only one search pass run at a time.
    if (kapaniyor || indikatorAraniyor.exchange(true))
        return;
    ara = true;
    threadCalistir([this](std::stop_token) { _indikatorAra(); });
}

void VintesaPresenter::_indikatorAra()
{
    setThreadName("Indikator arama");
    korumali("_indikatorAra", [this] {
        // Starts the first unconnected indicator of each family; a connected one is skipped
        // without marking its family, so the next of that family can still be started. The others
        // are started by onIndikatorBulundu.
        std::vector<const std::type_info*> aileler;
        for (auto& ind : indikatorler) {
            if (kapaniyor)
                break;
            const std::type_info& aile = typeid(*ind);
            if (std::any_of(aileler.begin(), aileler.end(), [&](auto* a) { return *a == aile; }))
                continue;
            if (ind->bagli())
                continue;
            aileler.push_back(&aile);
            ind->start();
        }
    });
    // Cleared even after a logged exception, so a later search or stop does not wait forever.
    indikatorAraniyor = false;
}

void VintesaPresenter::indikatorBaglantilariniDurdur()
{
    // Cleared first, so the callbacks stop chaining starts.
    ara = false;
    // A search pass still starting indicators would start them again after the stop.
    while (indikatorAraniyor)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    for (auto& ind : indikatorler)
        ind->setKeepGoing(false);
    for (auto& ind : indikatorler)
        ind->stop();
}

void VintesaPresenter::setAktifIndikator(int i)
{
    const int eski = aktifIndikatorIndex.load();
    // The same index, a negative one or one out of range changes nothing.
    if (i == eski || i < 0 || i >= static_cast<int>(indikatorler.size()))
        return;
    // The old indicator is deactivated before the index moves.
    if (eski >= 0 && eski < static_cast<int>(indikatorler.size()))
        indikatorler[eski]->setAktif(false);
    aktifIndikatorIndex = i;
    resetView(i);
    view_->setAktifIndikator(i);
    indikatorler[i]->setAktif(true);
}

void VintesaPresenter::komut(void (Indikator::*islem)())
{
    // Blocks a command until the timer turns commands back on 100 ms after the last one.
    if (!komutVerilebilir)
        return;
    auto ind = aktifIndikator();
    // With no active or no connected indicator, nothing happens and commands stay enabled.
    if (!ind || !ind->bagli())
        return;
    komutVerilebilir = false;
    std::string hata;
    try {
        ((*ind).*islem)();
    } catch (const std::exception& e) {
        util::logException(e, "Komut");
        hata = e.what();
    }
    // The timer starts after a failure too, so commands are turned back on; during the close
    // zamanla does nothing and they stay off.
    komutTimerBaslat();
    if (!hata.empty())
        view_->showError(hata);
}

void VintesaPresenter::komutTimerBaslat()
{
    zamanla(std::chrono::milliseconds(100), [this] { enableKomutVerilebilir(); });
}

void VintesaPresenter::sifirla() { komut(&Indikator::sifirla); }
void VintesaPresenter::daraAl() { komut(&Indikator::daraAl); }
void VintesaPresenter::daraSil() { komut(&Indikator::daraSil); }

void VintesaPresenter::tartiYapildi()
{
    int i = aktifIndikatorIndex.load();
    // Told only when the control is active and an indicator is active.
    if (tartiKacirma && tartiKacirma->aktif() && i >= 0)
        tartiKacirma->tartiYapildi(static_cast<std::size_t>(i));
}

}  // namespace zozere
