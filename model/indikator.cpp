/*
 * Finds and drives a weighing indicator on a serial port, with one background thread per indicator
 * that searches the ports and then polls the device's status, reporting each step to a listener.
 * Several indicators in one process may search the same ports at once, so a process-wide table
 * records which search is probing each port and which search waits next for it. Commands go
 * through a single lock in which non-poll commands are given priority over status polls. start and
 * stop talk to the thread through the running_, keepGoing_ and stop flags, and durCv_ wakes its
 * timed waits. Search settings come from a source function that can be replaced at run time.
 */
#include "indikator.h"

#include <algorithm>
#include <map>

#if defined(__linux__)
#include <pthread.h>
#endif

#include "log.h"

namespace zozere {

namespace {

// Period of every spin-wait and timed wait below, so a stop or a freed lock is noticed within
// about 10 ms.
constexpr auto STEP = std::chrono::milliseconds(10);

// Function-local statics exist on first use, whatever order other statics are set up in.
std::mutex& ayarMutex()
{
    static std::mutex m;
    return m;
}

// Stays empty until setIndikatorAramaAyarlariKaynagi is called, and until then
// indikatorAramaAyarlari returns default-constructed settings.
std::function<IndikatorAramaAyarlari()>& ayarKaynagi()
{
    static std::function<IndikatorAramaAyarlari()> k;
    return k;
}

// The ports that searches of this process hold for a probe, and the search
// next in line for each: a search that finds a port probed by another comes
// back to it once that probe is over, and nobody else takes it before.
struct Aramalar {
    std::mutex m;
    std::condition_variable cv;
    // deneyen maps a port to the search probing it, and bekleyen maps it to the one search next in
    // line; any other search gets Ertelendi and keeps retrying in siraBekle until the line is
    // free.
    std::map<const SerialComm*, const Indikator*> deneyen;
    std::map<const SerialComm*, const Indikator*> bekleyen;
};

Aramalar& aramalar()
{
    static Aramalar a;
    return a;
}

enum class Alim {
    Alindi,     // held for a probe
    Ertelendi,  // another search probes it, or waits for it
    Dolu,       // in use: a found indicator or a printer holds it
};

// A port with someone else next in line is not touched; the caller's own turn is used up here.
// When acquire fails, a probe mark means another search holds the port only for a probe
// (Ertelendi), while no mark means a lasting owner holds it (Dolu). On success the caller becomes
// the port's prober.
Alim portuAl(SerialComm* p, const Indikator* self)
{
    Aramalar& a = aramalar();
    std::lock_guard l(a.m);
    if (auto b = a.bekleyen.find(p); b != a.bekleyen.end()) {
        if (b->second != self)
            return Alim::Ertelendi;
        a.bekleyen.erase(b);
    }
    if (!p->acquire())
        return a.deneyen.count(p) ? Alim::Ertelendi : Alim::Dolu;
    a.deneyen[p] = self;
    return Alim::Alindi;
}

// Ends the probe mark of a port taken by portuAl.
struct DenemeBitir {
    SerialComm* p;
    const Indikator* self;
    ~DenemeBitir()
    {
        Aramalar& a = aramalar();
        {
            std::lock_guard l(a.m);
            if (auto d = a.deneyen.find(p); d != a.deneyen.end() && d->second == self)
                a.deneyen.erase(d);
        }
        // Wakes siraBekle waiters at once instead of after their STEP timeout.
        a.cv.notify_all();
    }
};

// Waits until no search probes `p` and `self` is next in line for it; false
// (and out of line) when `durdu` says the search ends.
template <typename Durdu>
bool siraBekle(SerialComm* p, const Indikator* self, Durdu durdu)
{
    // Joins the line when it is empty and succeeds only once `self` heads it and no probe mark
    // remains; `durdu` is called with a.m held.
    Aramalar& a = aramalar();
    std::unique_lock l(a.m);
    for (;;) {
        auto b = a.bekleyen.find(p);
        if (durdu()) {
            // Leaving the line on stop keeps a dead entry from blocking every other search on this
            // port.
            if (b != a.bekleyen.end() && b->second == self)
                a.bekleyen.erase(b);
            return false;
        }
        if (b == a.bekleyen.end())
            b = a.bekleyen.emplace(p, self).first;
        if (b->second == self && !a.deneyen.count(p))
            return true;
        // a stop is seen within a step
        a.cv.wait_for(l, STEP);
    }
}

// Out of line for `p`, if `self` was next in it.
void siradanCik(SerialComm* p, const Indikator* self)
{
    Aramalar& a = aramalar();
    {
        std::lock_guard l(a.m);
        if (auto b = a.bekleyen.find(p); b != a.bekleyen.end() && b->second == self)
            a.bekleyen.erase(b);
    }
    a.cv.notify_all();
}

// Raises the integer value to `decimals` places: value 25 with one place (2.5) at decimals 3
// becomes 2500. If the weight already has more places than asked, it is returned unchanged.
// __int128 gives room for the repeated ×10.
__int128 scaled(const Agirlik& a, int decimals)
{
    __int128 v = a.deger();
    for (int i = a.noktaninYeri().value_or(0); i < decimals; ++i)
        v *= 10;
    return v;
}

}  // namespace

void setIndikatorAramaAyarlariKaynagi(std::function<IndikatorAramaAyarlari()> kaynak)
{
    std::lock_guard l(ayarMutex());
    ayarKaynagi() = std::move(kaynak);
}

// The function is copied under the lock and called outside it, so a slow source does not hold up
// the setter and a source that calls the setter does not deadlock.
IndikatorAramaAyarlari indikatorAramaAyarlari()
{
    std::function<IndikatorAramaAyarlari()> k;
    {
        std::lock_guard l(ayarMutex());
        k = ayarKaynagi();
    }
    return k ? k() : IndikatorAramaAyarlari{};
}

// Compares both at the larger decimal count: 0.5 (5, one place) against 0.02 (2, two places) gives
// d=2, 50 >= 2, true. A missing decimal place counts as zero.
bool enAzBirTaksimat(const Agirlik& w, const Agirlik& taksimat)
{
    int d = std::max(w.noktaninYeri().value_or(0), taksimat.noktaninYeri().value_or(0));
    return scaled(w, d) >= scaled(taksimat, d);
}

// ---- records ----------------------------------------------------------------

IndikatorStatus::IndikatorStatus(const Indikator* ind, bool n, bool s, bool z, bool yukari,
                                 bool asagi, std::optional<Agirlik> w, std::optional<bool> t,
                                 bool test)
    : indikator(ind), net(n), stability(s), zero(z), yukariAsim(yukari), asagiAsim(asagi),
      agirlik(std::move(w)), testModu(test)
{
    // A verdict the device reported itself overrides every check below.
    if (t) {
        tartiYapilabilir = *t;
        return;
    }
    if (!agirlik || yukariAsim || asagiAsim || !stability) {
        tartiYapilabilir = false;
        return;
    }
    // The indicator's own division comes first, then util::TAKSIMAT(); with neither, any stable
    // in-range weight allows weighing.
    std::optional<Agirlik> div = indikator ? indikator->taksimat() : std::nullopt;
    if (!div)
        div = util::TAKSIMAT();
    tartiYapilabilir = !div || enAzBirTaksimat(*agirlik, *div);
}

IndikatorStatus::IndikatorStatus(const Indikator* ind, IndikatorOkuma o)
    : IndikatorStatus(ind, o.net, o.stability, o.zero, o.yukariAsim, o.asagiAsim,
                      std::move(o.agirlik), o.tartiYapilabilir, o.testModu)
{
}

// ---- indicator ----------------------------------------------------------------

Agirlik Indikator::DEFAULT_TAKSIMAT() { return Agirlik::withoutDivision(1, "kg", 0); }

Indikator::Indikator(std::string marka, std::string model)
    : marka_(std::move(marka)), model_(std::move(model))
{
}

// Stops and joins the thread before members are destroyed, unless it runs on the indicator's own
// thread, where stop only signals.
Indikator::~Indikator() { stop(); }

std::string Indikator::seriNo() const
{
    std::lock_guard l(fieldsMutex_);
    return seriNo_;
}

std::optional<Agirlik> Indikator::ceker() const
{
    std::lock_guard l(fieldsMutex_);
    return ceker_;
}

std::optional<Agirlik> Indikator::taksimat() const
{
    std::lock_guard l(fieldsMutex_);
    return taksimat_;
}

void Indikator::setTaksimat(std::optional<Agirlik> t)
{
    std::lock_guard l(fieldsMutex_);
    taksimat_ = std::move(t);
}

// Shared by all indicators and starts at 1; relaxed order is enough because the values only need
// to be distinct.
std::uint64_t Indikator::yeniSurum() noexcept
{
    static std::atomic<std::uint64_t> sayac{0};
    return sayac.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::string Indikator::takmaIsim() const
{
    std::lock_guard l(fieldsMutex_);
    return takmaIsim_;
}

void Indikator::setTakmaIsim(std::string isim)
{
    std::lock_guard l(fieldsMutex_);
    takmaIsim_ = std::move(isim);
    // Called while fieldsMutex_ is still held.
    kimlikDegisti();
}

void Indikator::setSeriNo(std::string s)
{
    std::lock_guard l(fieldsMutex_);
    seriNo_ = std::move(s);
    kimlikDegisti();
}

void Indikator::taksimatGuncelle(const Agirlik& t)
{
    std::lock_guard l(fieldsMutex_);
    // Assigns only when the value differs.
    if (!taksimat_ || !(*taksimat_ == t))
        taksimat_ = t;
}

void Indikator::setCeker(std::optional<Agirlik> c)
{
    std::lock_guard l(fieldsMutex_);
    ceker_ = std::move(c);
}

std::shared_ptr<const IndikatorStatus> Indikator::lastStatus() const
{
    std::lock_guard l(fieldsMutex_);
    return lastStatus_;
}

void Indikator::setLastStatus(std::shared_ptr<const IndikatorStatus> s)
{
    std::lock_guard l(fieldsMutex_);
    lastStatus_ = std::move(s);
}

// The nickname wins; otherwise brand, model and serial are joined and trimmed, so an empty serial
// leaves no trailing space.
std::string Indikator::str() const
{
    std::string isim = takmaIsim();
    if (!isim.empty())
        return isim;
    return util::trim(marka_ + " " + model_ + " " + seriNo());
}

// Copies identity fields only; the copy has no port, status or thread. marka_ and model_ are read
// outside the lock, since no setter shown changes them.
std::unique_ptr<Indikator> Indikator::kopyala() const
{
    auto n = yeni();
    n->marka_ = marka_;
    n->model_ = model_;
    std::lock_guard l(fieldsMutex_);
    n->seriNo_ = seriNo_;
    n->ceker_ = ceker_;
    n->taksimat_ = taksimat_;
    n->takmaIsim_ = takmaIsim_;
    return n;
}

// ---- command path -------------------------------------------------------------

void Indikator::lockFor(bool statusPoll)
{
    // A status poll backs off while an important command waits, so polls cannot starve commands.
    if (statusPoll) {
        while (onemliKomut_ || !lock_.try_lock())
            std::this_thread::sleep_for(STEP);
        return;
    }
    onemliKomut_ = true;
    while (!lock_.try_lock()) {
        // Set again on each try because another important command that got the lock first clears
        // the flag.
        onemliKomut_ = true;
        std::this_thread::sleep_for(STEP);
    }
    onemliKomut_ = false;
}

void Indikator::pause()
{
    // Waits until interval_ seconds after the last exchange (sonAlisveris_ holds steady_clock
    // ticks), or until a stop is requested. Returns at once when not connected, when interval_ is
    // 0 or when no exchange has happened yet.
    double i = interval_;
    if (!bagli_ || i == 0)
        return;
    using clock = std::chrono::steady_clock;
    const auto son = sonAlisveris_.load();
    if (son == 0)
        return;
    auto end = clock::time_point(clock::duration(son)) +
               std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(i));
    std::unique_lock l(durMutex_);
    durCv_.wait_until(l, end, [this] { return stopRequested(); });
}

void Indikator::durumuBildir()
{
    // taken once, so a waiter between its check and its wait still gets the signal
    { std::lock_guard l(durMutex_); }
    durCv_.notify_all();
}

void Indikator::setKeepGoing(bool k) noexcept
{
    keepGoing_ = k;
    // Clearing the flag wakes pause and the search's one-second wait, so they end without waiting
    // out their timeout.
    if (!k)
        durumuBildir();
}

void Indikator::sifirla()
{
    _komutGonder([this] { _sifirla(); });
}

void Indikator::daraAl()
{
    _komutGonder([this] { _daraAl(); });
}

void Indikator::daraSil()
{
    _komutGonder([this] { _daraSil(); });
}

IndikatorKayit Indikator::kaydet()
{
    // In continuous mode no command is sent; the last polled status has to allow weighing, or the
    // call throws.
    if (surekliModda_) {
        auto s = lastStatus();
        if (!s || !s->tartiYapilabilir || !s->agirlik)
            throw TartiYapmayaElverisliDegilException();
        return IndikatorKayit{this, std::nullopt, s->agirlik, DateTime::now()};
    }
    return _komutGonder([this] { return _kaydet(); });
}

std::shared_ptr<const IndikatorStatus> Indikator::_durumOku()
{
    return std::make_shared<const IndikatorStatus>(_getStatus());
}

std::shared_ptr<const IndikatorStatus> Indikator::durumAl()
{
    try {
        // The true argument marks this as a status poll, which yields to other commands.
        std::shared_ptr<const IndikatorStatus> s = _komutGonder([this] { return _durumOku(); }, true);
        setLastStatus(s);
        return s;
    } catch (...) {
        // A failed read clears the cached status, so kaydet in continuous mode cannot use a stale
        // weight.
        setLastStatus(nullptr);
        throw;
    }
}

IndikatorStatus Indikator::getStatus() { return *durumAl(); }

// ---- thread ---------------------------------------------------------------------

void Indikator::start()
{
    std::lock_guard l(threadMutex_);
    // A running thread that has not been told to stop is kept.
    if (running_ && keepGoing_)
        return;  // the thread runs on
    if (running_ && threadId_.load() == std::this_thread::get_id()) {
        logError("start indikatörün kendi threadinden çağrıldı");
        return;
    }
    // a thread told to end is waited for, then a new one starts
    while (running_)
        std::this_thread::sleep_for(STEP);
    if (thread_.joinable())
        thread_.join();
    setLastStatus(nullptr);
    stopped_ = false;
    keepGoing_ = true;
    running_ = true;  // before the thread exists: a second start does nothing
    thread_ = std::thread([this] { _run(); });
}

void Indikator::stop()
{
    {
        // Flags are set under connMutex_, the same mutex dene holds while it connects, so a stop
        // either comes before the connection and is seen there, or comes after it and finds the
        // port in comm_ to interrupt.
        std::lock_guard c(connMutex_);
        keepGoing_ = false;
        aramayaDevam_ = false;
        stopped_ = true;
        durumuBildir();
        if (SerialComm* p = comm_.load()) {
            try {
                // Interrupts the port so a blocking read returns and the thread can see the stop.
                p->interrupt();
            } catch (const std::exception& e) {
                util::logException(e, "Interrupt hatası");
            }
        }
    }
    // From the indicator's own thread it only signals; _run then finishes on its own, because
    // waiting for running_ here would never end.
    if (threadId_.load() == std::this_thread::get_id()) {
        logError("stop indikatörün kendi threadinden çağrıldı");
        return;
    }
    while (running_)
        std::this_thread::sleep_for(STEP);
    {
        std::lock_guard l(threadMutex_);
        if (thread_.joinable())
            thread_.join();
    }
    releaseConnection();
}

void Indikator::notify(void (IndikatorListener::*cb)(Indikator&))
{
    // Calls through a pointer to member; exceptions are logged and swallowed so a listener cannot
    // end the thread.
    IndikatorListener* l = listener_;
    if (!l)
        return;
    try {
        (l->*cb)(*this);
    } catch (const std::exception& e) {
        util::logException(e, "Listener hatası");
    } catch (...) {
        logError("Listener hatası");
    }
}

void Indikator::_run()
{
    threadId_ = std::this_thread::get_id();
    setThreadName("Indikator " + str());
#if defined(__linux__)
    // the system's name of the thread, for tools that watch the process
    pthread_setname_np(pthread_self(), "indikator");
#endif
    // Starting unconnected makes the first pass a search.
    bagli_ = false;
    while (keepGoing_) {
        if (bagli_) {
            try {
                std::shared_ptr<const IndikatorStatus> s = durumAl();
                IndikatorListener* l = listener_;
                if (aktif_ && l)
                    l->onIndikatorStatus(*this, *s);
            } catch (...) {
                // a failed exchange, or a listener that raised: the connection counts as lost
                try {
                    throw;
                } catch (const std::exception& e) {
                    util::logException(e, "Durum okunamadı");
                } catch (...) {
                    logError("Durum okunamadı");
                }
                bagli_ = false;
                setLastStatus(nullptr);
                if (keepGoing_) {
                    _baglantiKoptu();
                    notify(&IndikatorListener::onIndikatorBaglantisiKoptu);
                }
                // Without continuous search the thread ends after the first lost connection.
                if (!indikatorAramaAyarlari().surekliAra)
                    break;
            }
        } else {
            bool found = false;
            try {
                found = ara();
            } catch (const std::exception& e) {
                util::logException(e, "Arama hatası");
            } catch (...) {
                logError("Arama hatası");
            }
            bagli_ = found;
            // A search that fails or throws ends the thread unless continuous search is on.
            if (!found && !indikatorAramaAyarlari().surekliAra)
                break;
        }
    }
    bagli_ = false;
    releaseConnection();
    _baglantiKoptu();
    notify(&IndikatorListener::onIndikatorBaglantisiDurdu);
    threadId_ = std::thread::id{};
    // Cleared last, after the port is released and the listener told, because stop and start go on
    // as soon as it falls.
    running_ = false;
}

void Indikator::_checkStop()
{
    // Acts only in a run whose flag was cleared; the port is released before StopException unwinds
    // the probe or poll.
    if (running_ && !keepGoing_) {
        releaseConnection();
        throw StopException();
    }
}

void Indikator::_baglantiKoptu()
{
    std::lock_guard l(fieldsMutex_);
    // The device's identity is forgotten, as the next device found may be a different one.
    seriNo_.clear();
    ceker_.reset();
    taksimat_.reset();
    kimlikDegisti();
}

void Indikator::releaseConnection()
{
    logDebug("Release connection");
    {
        std::lock_guard c(connMutex_);
        // exchange takes the pointer once, so concurrent calls release the port only one time.
        if (SerialComm* p = comm_.exchange(nullptr)) {
            p->release();
            kimlikDegisti();
        }
    }
    setLastStatus(nullptr);
}

void Indikator::releaseIfHeld(SerialComm* p)
{
    std::lock_guard c(connMutex_);
    // Releases only if `p` is still the current port, never one that replaced it meanwhile.
    if (comm_.load() == p) {
        comm_ = nullptr;
        p->release();
        kimlikDegisti();
    }
}

SerialComm& Indikator::port() const
{
    SerialComm* p = comm_.load();
    if (!p)
        throw IndikatorException();
    return *p;
}

void Indikator::eskiGirdiyiAt(double tazelik)
{
    SerialComm& p = port();
    using clock = std::chrono::steady_clock;
    // Keeps the input when the last exchange is recent: with tazelik 0.5 and an exchange 0.2 s ago
    // nothing is flushed.
    if (const auto son = sonAlisveris_.load(); son != 0) {
        const auto gecen = clock::now() - clock::time_point(clock::duration(son));
        if (gecen < std::chrono::duration<double>(tazelik))
            return;
    }
    p.flushInput();
}

std::string Indikator::oku(std::size_t size, double timeout)
{
    // Each read first checks for a stop, so a stopped search ends at its next read.
    _checkStop();
    return port().read(size, timeout);
}

void Indikator::yaz(std::string_view data)
{
    if (logEnabled(LogLevel::Debug))
        logDebug("Yazılıyor " + hexDump(data));
    port().write(data);
}

// ---- search ---------------------------------------------------------------------

std::vector<SerialComm*> Indikator::_getSerialComms() const
{
    // Ports listed as excluded or as printer ports are never probed.
    IndikatorAramaAyarlari a = indikatorAramaAyarlari();
    auto has = [](const std::vector<std::string>& v, const std::string& n) {
        return std::find(v.begin(), v.end(), n) != v.end();
    };
    std::vector<SerialComm*> out;
    for (SerialComm* c : SerialComm::getAllComm())
        if (!has(a.aranmayacakAdresler, c->port()) && !has(a.yaziciPortlari, c->port()))
            out.push_back(c);
    return out;
}

bool Indikator::araPorts(const std::vector<int>& baudRates, const std::function<void()>& probe)
{
    // Resets the flag cleared by the previous search, but keeps it false once stop has been
    // called.
    aramayaDevam_ = !stopped_;
    auto searchStopped = [this] { return !aramayaDevam_ || stopRequested(); };
    IndikatorListener* l = listener_;
    if (l && keepGoing_)
        notify(&IndikatorListener::onIndikatorAraniyor);

    // A port still held from before is tried with one status read only; on a plain failure it is
    // released and a full search follows.
    if (SerialComm* held = comm_.load()) {
        // the device answered in this mode before: a status read in it, nothing else
        try {
            getStatus();
            return true;
        } catch (const InterruptException&) {
            return false;
        } catch (const StopException&) {
            return false;
        } catch (const std::exception& e) {
            util::logException(e, "Eski port yanıt vermedi " + held->port());
            releaseIfHeld(held);
        }
    }

    const std::vector<SerialComm*> ports = _getSerialComms();
    enum class Sonuc { Sonraki, Ertele, Bulundu, Bitti };
    // Records whether any port was opened at the current baud rate; if none was, the search pauses
    // before the next rate.
    bool opened = false;
    // One port at one baud rate.
    auto dene = [&](SerialComm* p, int baud) -> Sonuc {
        if (searchStopped())
            return Sonuc::Bitti;
        if (logEnabled(LogLevel::Debug))
            logDebug("Deneniyor " + p->port() + " " + std::to_string(baud));
        switch (portuAl(p, this)) {
        case Alim::Dolu:
            logDebug("Alınamadı " + p->port());
            return Sonuc::Sonraki;
        case Alim::Ertelendi:
            logDebug("Başka bir arama deniyor, sonra " + p->port());
            return Sonuc::Ertele;
        case Alim::Alindi: break;
        }
        // Made after the take succeeds, so the probe mark ends on every return path of this
        // attempt, after the probe too.
        DenemeBitir bitir{p, this};
        {
            std::lock_guard c(connMutex_);
            // Checked again under connMutex_: if stop got there first, the port goes back and
            // never enters comm_.
            if (searchStopped()) {
                p->release();
                return Sonuc::Bitti;
            }
            try {
                p->setBaudrate(baud);
                p->connect();
            } catch (const std::exception& e) {
                util::logException(e, "Bağlanılamadı " + p->port());
                p->release();
                return Sonuc::Sonraki;
            }
            // Stored so port(), oku and yaz work during the probe and stop can interrupt it.
            comm_ = p;
            kimlikDegisti();
        }
        opened = true;
        logDebug("Bağlandı, aranıyor " + p->port());
        try {
            probe();
            logDebug("Bulundu " + p->port());
            if (listener_ && keepGoing_)
                notify(&IndikatorListener::onIndikatorBulundu);
            return Sonuc::Bulundu;
        } catch (const InterruptException&) {
            return Sonuc::Bitti;
        } catch (const StopException&) {
            return Sonuc::Bitti;
        } catch (const std::exception& e) {
            util::logException(e, "Bulunamadı " + p->port());
            releaseIfHeld(p);
            return Sonuc::Sonraki;
        }
    };
    // Each baud rate tries every port once, then the ports another search was probing.
    for (int baud : baudRates) {
        opened = false;
        std::vector<SerialComm*> ertelenen;
        for (SerialComm* p : ports) {
            switch (dene(p, baud)) {
            case Sonuc::Bitti: return false;
            case Sonuc::Bulundu: return true;
            case Sonuc::Ertele: ertelenen.push_back(p); break;
            case Sonuc::Sonraki: break;
            }
        }
        // Ports another search was probing: their turn once that probe is over.
        for (SerialComm* p : ertelenen) {
            if (!siraBekle(p, this, searchStopped))
                return false;
            const Sonuc sonuc = dene(p, baud);
            // a search that ended before it took the port leaves no turn behind
            siradanCik(p, this);
            switch (sonuc) {
            case Sonuc::Bitti: return false;
            case Sonuc::Bulundu: return true;
            case Sonuc::Ertele:
            case Sonuc::Sonraki: break;
            }
        }
        // With every port busy, waits up to a second, or until stopped, so the loop does not spin.
        if (!opened) {
            {
                std::unique_lock l(durMutex_);
                durCv_.wait_for(l, std::chrono::seconds(1), [&] { return searchStopped(); });
            }
            try {
                _checkStop();
            } catch (const StopException&) {
                return false;
            }
            if (!aramayaDevam_)
                return false;
        }
    }
    // Nothing answered at any rate; any port still held is given back.
    releaseConnection();
    if (listener_ && keepGoing_)
        notify(&IndikatorListener::onIndikatorBulunamadi);
    return false;
}

}  // namespace zozere
