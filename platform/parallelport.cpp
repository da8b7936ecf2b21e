/*
 * Opens a parallel port through an installed opener or, when none is installed, through the Linux
 * ppdev backend, which accepts only port numbers 0 and 1. The opener is a function-local static
 * guarded by openerMutex. openParallelPort copies it under the lock and calls the copy after
 * releasing the lock, so an opener can take locks or throw without holding the mutex.
 * installFakeParallelPort installs an opener that builds FakePort objects. All of them share one
 * FakeParallelPrinter, whose mutex guards every line operation and whose counters tests read back.
 */
#include "parallelport.h"

#include <cerrno>
#include <cstring>
#include <utility>

#if defined(__linux__)
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

namespace zozere::platform {

namespace {

#if defined(__linux__)
// Pairs the failing step with the text of the current errno, so it must run before any later
// system call can change errno.
std::string sysError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

// The kernel's ppdev device: the status register holds the raw lines, with
// BUSY inverted by the hardware; the STROBE control bit drives the line low.
class PpdevPort : public ParallelPort {
public:
    explicit PpdevPort(int number)
    {
        // Port 0 maps to /dev/parport0 and port 1 to /dev/parport1.
        std::string path = "/dev/parport" + std::to_string(number);
        fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0)
            throw ParallelPortError(sysError(path.c_str()));
        // PPCLAIM takes the port before any register access. On failure the message is built
        // before close(), because close() could overwrite errno.
        if (::ioctl(fd_, PPCLAIM) != 0) {
            std::string e = sysError("PPCLAIM");
            ::close(fd_);
            throw ParallelPortError(e);
        }
    }
    // Releases the claim and then closes the descriptor; the results of both calls are ignored.
    ~PpdevPort() override
    {
        ::ioctl(fd_, PPRELEASE);
        ::close(fd_);
    }
    // With copying deleted, exactly one object owns the descriptor and the claim, and they are
    // released once.
    PpdevPort(const PpdevPort&) = delete;
    PpdevPort& operator=(const PpdevPort&) = delete;

    bool selected() override { return (status() & PARPORT_STATUS_SELECT) != 0; }
    bool error() override { return (status() & PARPORT_STATUS_ERROR) != 0; }
    bool paperOut() override { return (status() & PARPORT_STATUS_PAPEROUT) != 0; }
    // The hardware inverts BUSY in the status register, so a cleared bit means the printer is
    // busy.
    bool busy() override { return (status() & PARPORT_STATUS_BUSY) == 0; }

    void setData(unsigned char byte) override
    {
        if (::ioctl(fd_, PPWDATA, &byte) != 0)
            throw ParallelPortError(sysError("PPWDATA"));
    }
    void setStrobe(bool level) override
    {
        struct ppdev_frob_struct frob {};
        frob.mask = PARPORT_CONTROL_STROBE;
        // Setting the STROBE bit drives the line low, so level false sets the bit and level true
        // clears it. The mask limits the change to that one bit.
        frob.val = level ? 0 : PARPORT_CONTROL_STROBE;
        if (::ioctl(fd_, PPFCONTROL, &frob) != 0)
            throw ParallelPortError(sysError("PPFCONTROL"));
    }

private:
    // Each status query calls this, so every query reads the register afresh.
    unsigned char status()
    {
        unsigned char s = 0;
        if (::ioctl(fd_, PPRSTATUS, &s) != 0)
            throw ParallelPortError(sysError("PPRSTATUS"));
        return s;
    }
    int fd_ = -1;
};
#endif

std::unique_ptr<ParallelPort> openPpdev(int number)
{
    // Checked before any device is touched and on every platform; for example, 2 throws "no such
    // parallel port: 2".
    if (number != 0 && number != 1)
        throw ParallelPortError("no such parallel port: " + std::to_string(number));
#if defined(__linux__)
    return std::make_unique<PpdevPort>(number);
#else
    throw ParallelPortError("parallel port access is not available");
#endif
}

std::mutex openerMutex;
// Built on first use; every read and write of it happens under openerMutex.
ParallelPortOpener& opener()
{
    static ParallelPortOpener o;
    return o;
}

class FakePort : public ParallelPort {
public:
    explicit FakePort(std::shared_ptr<FakeParallelPrinter> p) : p_(std::move(p)) {}

    bool selected() override
    {
        return read([](FakeParallelPrinter& p) {
            // Counts every read of selected() so that tests can tell how many byte attempts were
            // made.
            ++p.selectedPolls;
            return p.selected;
        });
    }
    bool error() override { return read([](FakeParallelPrinter& p) { return p.error; }); }
    bool paperOut() override { return read([](FakeParallelPrinter& p) { return p.paperOut; }); }
    bool busy() override
    {
        return read([](FakeParallelPrinter& p) {
            ++p.statusPolls;
            // busyForever wins over the countdown. Otherwise each of the next busyPolls reads
            // returns true and decrements it, so busyPolls = 2 reads true, true, then false.
            if (p.busyForever)
                return true;
            if (p.busyPolls > 0) {
                --p.busyPolls;
                return true;
            }
            return false;
        });
    }
    void setData(unsigned char byte) override
    {
        // Only stores the byte, and nothing is printed yet. The comma expression returns true only
        // to fit read's bool result.
        read([&](FakeParallelPrinter&) { return data_ = byte, true; });
    }
    void setStrobe(bool level) override
    {
        // strobe_ starts true (idle), so setStrobe(false) followed by setStrobe(true) appends one
        // byte, while a repeated true appends nothing.
        read([&](FakeParallelPrinter& p) {
            if (level && !strobe_)  // end of a pulse latches the data lines
                p.printed.push_back(static_cast<char>(data_));
            strobe_ = level;
            return true;
        });
    }

private:
    // Runs f under the shared printer's mutex and throws first when failIo is set, so every line
    // operation can be made to fail.
    template <typename F>
    bool read(F f)
    {
        std::lock_guard l(p_->mutex);
        if (p_->failIo)
            throw ParallelPortError("fake parallel port failure");
        return f(*p_);
    }
    std::shared_ptr<FakeParallelPrinter> p_;
    // The last data byte and the strobe level belong to each port and are not shared through the
    // printer.
    unsigned char data_ = 0;
    bool strobe_ = true;
};

}  // namespace

std::unique_ptr<ParallelPort> openParallelPort(int number)
{
    // The copy taken under the lock means a concurrent setParallelPortOpener cannot swap the
    // opener mid-call.
    ParallelPortOpener o;
    {
        std::lock_guard l(openerMutex);
        o = opener();
    }
    // An empty opener falls back to the ppdev backend.
    return o ? o(number) : openPpdev(number);
}

void setParallelPortOpener(ParallelPortOpener o)
{
    std::lock_guard l(openerMutex);
    opener() = std::move(o);
}

std::shared_ptr<FakeParallelPrinter> installFakeParallelPort()
{
    auto printer = std::make_shared<FakeParallelPrinter>();
    // The lambda holds a shared_ptr, so the printer lives as long as this opener stays installed.
    setParallelPortOpener([printer](int number) -> std::unique_ptr<ParallelPort> {
        std::lock_guard l(printer->mutex);
        // Both failOpen and an out-of-range number throw before opens and lastNumber change, so
        // only successful opens are counted.
        if (printer->failOpen || (number != 0 && number != 1))
            throw ParallelPortError("fake parallel port cannot be opened");
        ++printer->opens;
        printer->lastNumber = number;
        return std::make_unique<FakePort>(printer);
    });
    return printer;
}

}  // namespace zozere::platform
