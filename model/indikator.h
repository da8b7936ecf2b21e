// Weight indicators: the driver base with its polling thread, the command path,
// the port search, the status and weighing records and the listener protocol.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "agirlik.h"
#include "comm.h"
#include "datetime.h"
#include "indikator_codec.h"
#include "util.h"
#include "zozereexception.h"

namespace zozere {

class Indikator;

// One status reading of an indicator.
class IndikatorStatus {
public:
    // Without a given `tartiYapilabilir`: weighable when stable, within range and
    // at least one division (the indicator's, else the installation's). A reading
    // without weight is never weighable.
    IndikatorStatus(const Indikator* indikator = nullptr, bool net = false, bool stability = false,
                    bool zero = false, bool yukariAsim = false, bool asagiAsim = false,
                    std::optional<Agirlik> agirlik = std::nullopt,
                    std::optional<bool> tartiYapilabilir = std::nullopt, bool testModu = false);
    IndikatorStatus(const Indikator* indikator, IndikatorOkuma okuma);

    const Indikator* indikator = nullptr;
    bool net = false;
    bool stability = false;
    bool zero = false;
    bool yukariAsim = false;
    bool asagiAsim = false;
    std::optional<Agirlik> agirlik;
    bool tartiYapilabilir = false;
    bool testModu = false;
};

// `w` is at least `taksimat`, both read as decimal numbers.
bool enAzBirTaksimat(const Agirlik& w, const Agirlik& taksimat);

// One weighing taken from an indicator.
struct IndikatorKayit {
    const Indikator* indikator = nullptr;
    std::optional<long long> kayitNo;
    std::optional<Agirlik> agirlik;
    DateTime tarihSaat;
};

// Receives the indicator's events on the indicator's own thread. Only
// onIndikatorStatus may raise; that counts as a lost connection.
class IndikatorListener {
public:
    virtual ~IndikatorListener() = default;
    virtual void onIndikatorAraniyor(Indikator& indikator) = 0;
    virtual void onIndikatorBulundu(Indikator& indikator) = 0;
    virtual void onIndikatorBulunamadi(Indikator& indikator) = 0;
    virtual void onIndikatorStatus(Indikator& indikator, const IndikatorStatus& status) = 0;
    virtual void onIndikatorBaglantisiKoptu(Indikator& indikator) = 0;
    virtual void onIndikatorBaglantisiDurdu(Indikator& indikator) = 0;
};

// What the search takes from the installed indicator and printer options.
struct IndikatorAramaAyarlari {
    bool surekliAra = true;
    std::vector<std::string> aranmayacakAdresler;
    // Serial ports of direct-port printers (ticket or report): never probed.
    std::vector<std::string> yaziciPortlari;
};

// The options install their source of search settings; without one the
// defaults hold (search again, nothing left out).
void setIndikatorAramaAyarlariKaynagi(std::function<IndikatorAramaAyarlari()> kaynak);
IndikatorAramaAyarlari indikatorAramaAyarlari();

class Indikator {
public:
    static constexpr int TAKMA_ISIM_MAX = 24;
    static Agirlik DEFAULT_TAKSIMAT();

    Indikator(std::string marka = {}, std::string model = {});
    virtual ~Indikator();
    Indikator(const Indikator&) = delete;
    Indikator& operator=(const Indikator&) = delete;

    // Operator program. Does nothing while the thread runs; a thread told to
    // end (setKeepGoing(false)) is waited for and a new one started.
    void start();
    // Ends the thread and waits for it; never from the indicator's own thread.
    void stop();
    virtual void sifirla();
    virtual void daraAl();
    virtual void daraSil();
    virtual IndikatorKayit kaydet();
    virtual IndikatorStatus getStatus();

    // One search over the serial ports on the caller's thread; true when found
    // (the port then stays held until stop or releaseConnection).
    virtual bool ara() { return false; }
    void releaseConnection();

    // A fresh object of the same driver with the same identity and nickname.
    std::unique_ptr<Indikator> kopyala() const;
    std::string str() const;

    const std::string& marka() const noexcept { return marka_; }
    const std::string& model() const noexcept { return model_; }
    std::string seriNo() const;
    std::optional<Agirlik> ceker() const;
    std::optional<Agirlik> taksimat() const;
    void setTaksimat(std::optional<Agirlik> t);
    std::string takmaIsim() const;
    void setTakmaIsim(std::string isim);
    // Changes whenever the nickname, the identity or the port may have changed,
    // and differs between indicators: a text made of them is made again only then.
    std::uint64_t kimlikSurumu() const noexcept { return kimlikSurumu_.load(std::memory_order_acquire); }
    bool aktif() const noexcept { return aktif_; }
    void setAktif(bool a) noexcept { aktif_ = a; }
    IndikatorListener* listener() const noexcept { return listener_; }
    void setListener(IndikatorListener* l) noexcept { listener_ = l; }
    bool surekliModda() const noexcept { return surekliModda_; }
    bool running() const noexcept { return running_; }
    bool bagli() const noexcept { return bagli_; }
    bool keepGoing() const noexcept { return keepGoing_; }
    // Ends the thread without waiting for it.
    void setKeepGoing(bool k) noexcept;
    double interval() const noexcept { return interval_; }
    std::shared_ptr<const IndikatorStatus> lastStatus() const;
    // The held port, or nullptr.
    SerialComm* comm() const noexcept { return comm_.load(); }

protected:
    // One exchange with the device each, run under the indicator's lock.
    virtual void _sifirla() { throw IndikatorException(); }
    virtual void _daraAl() { throw IndikatorException(); }
    virtual void _daraSil() { throw IndikatorException(); }
    virtual IndikatorKayit _kaydet() { throw IndikatorException(); }
    virtual IndikatorStatus _getStatus() { throw IndikatorException(); }
    // The status exchange as a shared record; a driver whose reading depends on
    // the frame alone may hand out the same record for the same frame.
    virtual std::shared_ptr<const IndikatorStatus> _durumOku();
    // A new object of the driver class.
    virtual std::unique_ptr<Indikator> yeni() const = 0;

    // Runs one exchange under `lock`; commands overtake status polls.
    template <typename Hook>
    auto _komutGonder(Hook&& hook, bool statusPoll = false) -> std::invoke_result_t<Hook&>;

    // Raises StopException (after releasing the port) when the thread was asked to stop.
    void _checkStop();
    void _baglantiKoptu();
    std::vector<SerialComm*> _getSerialComms() const;

    // The search shape: the held port is probed first with a status read in the
    // current mode, then one pass over the allowed ports for each baud rate.
    // `probe` sets the mode and reads one status from `comm()`.
    bool araPorts(const std::vector<int>& baudRates, const std::function<void()>& probe);

    // The held port; IndikatorException when none.
    SerialComm& port() const;
    // Before a frame of a continuous output: drops the port's pending input
    // unless the last exchange ended less than `tazelik` seconds ago. Read back
    // to back, every frame that came since the last one is kept and read in
    // order; after a longer gap what waits is older than the line's present.
    void eskiGirdiyiAt(double tazelik);
    // A stop check, then a read from the held port.
    std::string oku(std::size_t size, double timeout);
    // oku(1, timeout) as a byte value, or -1 when none came.
    int okuBayt(double timeout)
    {
        if (stopRequested())
            _checkStop();
        SerialComm* p = comm_.load();
        return (p ? *p : port()).readByte(timeout);
    }
    void yaz(std::string_view data);

    void setMarka(std::string m)
    {
        marka_ = std::move(m);
        kimlikDegisti();
    }
    void setModel(std::string m)
    {
        model_ = std::move(m);
        kimlikDegisti();
    }
    void setSurekliModda(bool s) noexcept { surekliModda_ = s; }
    void setInterval(double i) noexcept { interval_ = i; }
    void setSeriNo(std::string s);
    void setCeker(std::optional<Agirlik> c);
    // setTaksimat that copies nothing when the division is already `t`.
    void taksimatGuncelle(const Agirlik& t);
    void setLastStatus(std::shared_ptr<const IndikatorStatus> s);
    bool stopRequested() const noexcept { return running_ && !keepGoing_; }

private:
    // A number never given before in this process.
    static std::uint64_t yeniSurum() noexcept;
    void kimlikDegisti() noexcept { kimlikSurumu_.store(yeniSurum(), std::memory_order_release); }
    void _run();
    // getStatus without the copy: lastStatus is set to what it returns.
    std::shared_ptr<const IndikatorStatus> durumAl();
    void lockFor(bool statusPoll);
    // Waits out `interval` after the last exchange, or until a stop.
    void pause();
    // Wakes a pause: the stop signal changed.
    void durumuBildir();
    void notify(void (IndikatorListener::*cb)(Indikator&));
    void releaseIfHeld(SerialComm* c);

    std::string marka_;
    std::string model_;
    mutable std::mutex fieldsMutex_;  // identity, nickname and lastStatus
    std::string seriNo_;
    std::optional<Agirlik> ceker_;
    std::optional<Agirlik> taksimat_;
    std::string takmaIsim_;
    std::shared_ptr<const IndikatorStatus> lastStatus_;

    std::atomic<bool> aktif_{false};
    std::atomic<IndikatorListener*> listener_{nullptr};
    std::atomic<bool> surekliModda_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> bagli_{false};
    std::atomic<bool> keepGoing_{false};
    std::atomic<bool> aramayaDevam_{false};
    std::atomic<bool> stopped_{false};  // a stop came before any search
    std::atomic<double> interval_{0.1};
    // When the last exchange ended (steady clock ticks; 0 before the first).
    std::atomic<std::chrono::steady_clock::rep> sonAlisveris_{0};
    std::atomic<SerialComm*> comm_{nullptr};
    std::atomic<std::uint64_t> kimlikSurumu_{yeniSurum()};
    std::atomic<std::thread::id> threadId_{};

    std::mutex durMutex_;  // the pause waits on durCv_ for a stop
    std::condition_variable durCv_;

    std::mutex lock_;                   // one exchange at a time, only ever tried
    std::atomic<bool> onemliKomut_{false};
    std::mutex connMutex_;              // taking, interrupting and releasing the port
    std::mutex threadMutex_;
    std::thread thread_;
};

template <typename Hook>
auto Indikator::_komutGonder(Hook&& hook, bool statusPoll) -> std::invoke_result_t<Hook&>
{
    lockFor(statusPoll);
    struct Unlock {
        Indikator* self;
        ~Unlock()
        {
            self->sonAlisveris_ = std::chrono::steady_clock::now().time_since_epoch().count();
            self->lock_.unlock();
        }
    } unlock{this};
    // Exchanges stay `interval` apart; the pause comes before an exchange, so a
    // reading reaches the listener as soon as it has been read.
    pause();
    try {
        return hook();
    } catch (const InterruptException&) {
        throw;
    } catch (const IndikatorException&) {
        throw;
    } catch (const std::exception& e) {
        util::logException(e, "Komut hatası");
        throw IndikatorException();
    }
}

}  // namespace zozere
