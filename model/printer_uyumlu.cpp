// The direct-port printer: ESC/P bytes written one per step to a serial or
// parallel port. A byte the printer does not take is retried at the next step,
// after a short pause.
#include <chrono>
#include <thread>

#include "comm.h"
#include "log.h"
#include "printer.h"
#include "translation.h"
#include "util.h"
#include "zozereexception.h"

namespace zozere {
namespace {

// A byte the printer does not take is tried again after a short pause, so a
// printer that is switched off costs no processor time; the log gets the first
// failure and then counts. After the last byte the job waits, step by step,
// until the port has sent its output, so that giving the port back discards
// nothing of a finished ticket.
class PortYazimi : public Yazim {
public:
    static constexpr auto TEKRAR_BEKLEME = std::chrono::milliseconds(25);
    static constexpr auto GONDERME_BEKLEME = std::chrono::milliseconds(10);
    static constexpr long SAYIM_ARALIGI = 400;  // about every 10 s

    PortYazimi(Comm& comm, std::string bytes) : comm_(comm), bytes_(std::move(bytes)) {}
    ~PortYazimi() override { hatalariKapat(false); }

    bool devam() override
    {
        if (ilk_) {
            ilk_ = false;
            return !bytes_.empty();  // pause before the first byte
        }
        if (i_ < bytes_.size()) {
            try {
                comm_.write(std::string_view(bytes_).substr(i_, 1));
            } catch (const std::exception& e) {
                if (hatalar_++ == 0)
                    util::logException(e, "Bayt yazılamadı, tekrar denenecek");
                else if (hatalar_ % SAYIM_ARALIGI == 0)
                    logWarning("Bayt hâlâ yazılamadı, " + std::to_string(hatalar_) + " deneme");
                std::this_thread::sleep_for(TEKRAR_BEKLEME);
                return true;
            }
            hatalariKapat(true);
            if (++i_ < bytes_.size())
                return true;
        }
        if (comm_.outputPending() > 0) {
            std::this_thread::sleep_for(GONDERME_BEKLEME);
            return true;
        }
        return false;
    }

private:
    void hatalariKapat(bool yazildi) noexcept
    {
        if (hatalar_ > 0) {
            try {
                logWarning("Bayt " + std::to_string(hatalar_) + " başarısız denemeden sonra " +
                           (yazildi ? "yazıldı" : "bırakıldı"));
            } catch (...) {
            }
        }
        hatalar_ = 0;
    }

    Comm& comm_;
    std::string bytes_;
    std::size_t i_ = 0;
    bool ilk_ = true;
    long hatalar_ = 0;  // failed tries of the pending byte
};

std::string baskaCihazVar(const SerialComm& s)
{
    return format(_("There is another device on address %s."), s.port());
}

}  // namespace

EpsonUyumluPrinter::EpsonUyumluPrinter(Comm* comm, std::optional<std::string> kagitBoyu)
    : EpsonBasePrinter(std::move(kagitBoyu)), comm_(comm)
{
}

EpsonUyumluPrinter::EpsonUyumluPrinter(std::unique_ptr<Comm> comm, std::optional<std::string> kagitBoyu)
    : EpsonBasePrinter(std::move(kagitBoyu)), comm_(comm.get()), ownedComm_(std::move(comm))
{
}

EpsonUyumluPrinter::~EpsonUyumluPrinter() { portuBirak(); }

void EpsonUyumluPrinter::setComm(Comm* comm)
{
    portuBirak();
    ownedComm_.reset();
    comm_ = comm;
}

void EpsonUyumluPrinter::setComm(std::unique_ptr<Comm> comm)
{
    portuBirak();
    comm_ = comm.get();
    ownedComm_ = std::move(comm);
}

std::string EpsonUyumluPrinter::str() const
{
    return "EpsonUyumluPrinter(" + (comm_ ? comm_->str() : std::string()) + ", " + kagitBoyu.value_or("") + ")";
}

void EpsonUyumluPrinter::close()
{
    if (!comm_)
        return;
    if (auto* s = dynamic_cast<SerialComm*>(comm_)) {
        // a serial port is closed only when this printer holds it
        if (s->acquired() && s->owner() == this)
            portuBirak();
        return;
    }
    try {
        comm_->close();
    } catch (const std::exception& e) {
        util::logException(e, "Yazıcı portu kapatılamadı");
    }
}

void EpsonUyumluPrinter::isReady()
{
    try {
        if (!comm_)
            throw PrinterException();
        if (auto* s = dynamic_cast<SerialComm*>(comm_)) {
            if (!s->acquire(this))
                throw PrinterException(baskaCihazVar(*s));
            try {
                s->connect();
            } catch (...) {
                s->release();
                throw;
            }
            s->release();
        } else {
            comm_->control();
        }
    } catch (const PaperOutException&) {
        throw PrinterException(_("Printer is out of paper."));
    } catch (const SelectedException&) {
        throw PrinterException(_("Printer is turned off."));
    } catch (const CommException&) {
        throw;
    } catch (const PrinterException&) {
        throw;
    } catch (const std::exception& e) {
        util::logException(e, "Yazıcı hazır değil");
        throw PrinterException();
    }
}

void EpsonUyumluPrinter::_basla()
{
    if (!comm_)
        throw PrinterException();
    auto* s = dynamic_cast<SerialComm*>(comm_);
    if (!s)
        return;
    if (!s->acquire(this))
        throw PrinterException(baskaCihazVar(*s));
    portBende_ = true;
    s->setBaudrate(9600);
    s->setRtscts(true);
    s->setWriteTimeout(1.0);
    s->connect();
}

std::unique_ptr<Yazim> EpsonUyumluPrinter::_yaz(std::string text)
{
    std::string bytes;
    try {
        bytes = kodla(text);
    } catch (const std::exception& e) {
        util::logException(e, "Yazıcı kodlama hatası");
        throw PrinterException();
    }
    return std::make_unique<PortYazimi>(*comm_, std::move(bytes));
}

void EpsonUyumluPrinter::_sonlandir() noexcept { portuBirak(); }

void EpsonUyumluPrinter::portuBirak() noexcept
{
    if (!portBende_)
        return;
    portBende_ = false;
    if (auto* s = dynamic_cast<SerialComm*>(comm_); s && s->owner() == this)
        s->release();
}

}  // namespace zozere
