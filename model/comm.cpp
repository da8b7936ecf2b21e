/*
 * Serial and parallel printer ports. Each serial port name in PORTS gets one object in a
 * process-wide table, and callers take turns on it through acquire and release under one
 * class-wide lock. connect opens the device raw and non-blocking with an exclusive flock, plus an
 * eventfd that interrupt and close signal. Reads are counted in 10 ms attempts against the
 * caller's time-out: one poll and read fill the port's input buffer, and the bytes are handed out
 * one per attempt. io_ orders each attempt against a close, and a close first wakes a waiting poll
 * through the eventfd. Parallel ports check the printer status before each byte and send it with a
 * strobe pulse.
 */
#include "comm.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "log.h"
#include "parallelport.h"
#include "util.h"
#include "zozereexception.h"

namespace zozere {

namespace {

// One attempt in milliseconds. It matches TIMEOUT (0.01 s), so poll waits and attempt counts stay
// in step.
constexpr int ATTEMPT_MS = 10;

// The one lock of all serial ports: guards acquired and owner.
std::mutex& ownershipLock()
{
    static std::mutex m;
    return m;
}

// Guards only the close hook, so setCloseHook never waits on a port's io_ or on the ownership
// lock.
std::mutex& closeHookMutex()
{
    static std::mutex m;
    return m;
}

// Empty until setCloseHook is called; closeFd calls it only when it is set.
SerialComm::CloseHook& closeHook()
{
    static SerialComm::CloseHook h;
    return h;
}

// Appends strerror(errno), so it must be built before any other call can change errno.
std::runtime_error sysError(const std::string& what)
{
    return std::runtime_error(what + ": " + std::strerror(errno));
}

// Maps only these eight rates to termios constants. Any other rate makes openDevice fail, and
// connect then turns that into CommException.
speed_t speedFor(int baudrate)
{
    switch (baudrate) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: throw std::runtime_error("unsupported baud rate " + std::to_string(baudrate));
    }
}

}  // namespace

// ---- port table ---------------------------------------------------------

struct SerialComm::Table {
    // Owns the port objects. std::less<> lets getComm look up a string_view without building a
    // string.
    std::map<std::string, std::unique_ptr<SerialComm>, std::less<>> byName;
    // The same objects as byName, not owning, in PORTS order, for getAllComm.
    std::vector<SerialComm*> list;
};

const std::vector<std::string>& SerialComm::PORTS()
{
    // Built once, on the first call. Off Windows it holds ten ttyS and ten ttyUSB names, 20 in
    // all.
    static const std::vector<std::string> ports = [] {
        std::vector<std::string> p;
#if defined(_WIN32)
        for (int i = 1; i <= 20; ++i)
            p.push_back("COM" + std::to_string(i));
#else
        for (int i = 0; i < 10; ++i)
            p.push_back("/dev/ttyS" + std::to_string(i));
        for (int i = 0; i < 10; ++i)
            p.push_back("/dev/ttyUSB" + std::to_string(i));
#endif
        return p;
    }();
    return ports;
}

SerialComm::Table& SerialComm::table()
{
    // The table is built once, on first use. It is never rebuilt, so the pointers handed out stay
    // valid for the life of the process.
    static Table t = [] {
        Table t;
        for (const auto& name : PORTS()) {
            // The constructor is private, so only this member function can make a port. The
            // unique_ptr in byName then owns the object.
            auto* c = new SerialComm(name);
            t.list.push_back(c);
            t.byName.emplace(name, std::unique_ptr<SerialComm>(c));
        }
        return t;
    }();
    return t;
}

SerialComm* SerialComm::getComm(std::string_view port)
{
    auto& t = table();
    auto it = t.byName.find(port);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const std::vector<SerialComm*>& SerialComm::getAllComm() { return table().list; }

// Scans the NAME=PATH pairs in order and returns the path of the first pair whose name equals the
// port. For example, "/dev/ttyS1=/tmp/a" maps "/dev/ttyS1" to "/tmp/a". Pairs without '=' never
// match, and an unset variable or no match returns the name itself.
std::string SerialComm::devicePath(const std::string& port)
{
    const char* map = std::getenv("ZOZERE_PORT_MAP");
    if (!map)
        return port;
    std::string_view rest(map);
    while (!rest.empty()) {
        auto comma = rest.find(',');
        std::string_view pair = rest.substr(0, comma);
        // When there is no comma left, this pair is the last one, and the loop stops after it.
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        auto eq = pair.find('=');
        if (eq != std::string_view::npos && pair.substr(0, eq) == port)
            return std::string(pair.substr(eq + 1));
    }
    return port;
}

// ---- serial port ----------------------------------------------------------

SerialComm::SerialComm(std::string port, int baudrate, int bytesize, char parity, int stopbits,
                       bool xonxoff, bool rtscts)
    : port_(std::move(port)), baudrate_(baudrate), bytesize_(bytesize), parity_(parity),
      stopbits_(stopbits), xonxoff_(xonxoff), rtscts_(rtscts)
{
}

// Closes the line first, then the eventfd. exchange(-1) keeps a wake or drain that runs at the
// same time from seeing a closed descriptor number.
SerialComm::~SerialComm()
{
    closeDevice();
    if (int w = wake_.exchange(-1); w >= 0)
        ::close(w);
}

// Two ports are equal when they are both serial and have the same name. A parallel port is never
// equal to a serial one.
bool SerialComm::equals(const Comm& other) const
{
    auto* s = dynamic_cast<const SerialComm*>(&other);
    return s && s->port_ == port_;
}

// Counts attempts by summing TIMEOUT the way the read loop spends it. A time-out of 0 gives 1
// attempt, and 0.02 gives 3 (0, 0.01 and 0.02 do not exceed it). A negative or NaN time-out gives
// 0.
int SerialComm::attempts(double timeout)
{
    if (!(timeout >= 0))
        return 0;
    // Large time-outs skip the summing loop. The count is capped at 1e9 + 1 so it fits in an int.
    if (timeout > 1000)
        return static_cast<int>(std::min(timeout / TIMEOUT, 1e9)) + 1;
    // A driver reads with the same time-out byte after byte: the last count is kept.
    thread_local double lastTimeout = -1;
    thread_local int lastCount = 0;
    // The cache is per thread, so threads using different time-outs never see each other's count.
    if (timeout == lastTimeout)
        return lastCount;
    // the running total of the attempt loop, summed as it is
    int n = 0;
    for (double total = 0; !(total > timeout); total += TIMEOUT)
        ++n;
    lastTimeout = timeout;
    lastCount = n;
    return n;
}

void SerialComm::setCloseHook(CloseHook hook)
{
    std::lock_guard l(closeHookMutex());
    closeHook() = std::move(hook);
}

// Adds 1 to the eventfd counter, which makes it readable until drainWake reads it. It does nothing
// before the first connect has made the eventfd.
void SerialComm::wake() noexcept
{
    if (int w = wake_.load(); w >= 0) {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(w, &one, sizeof one);
    }
}

// An eventfd read returns the whole counter and sets it to zero. The non-blocking read then fails,
// and the loop ends.
void SerialComm::drainWake() noexcept
{
    if (int w = wake_.load(); w >= 0) {
        std::uint64_t v;
        while (::read(w, &v, sizeof v) > 0) {
        }
    }
}

// The eventfd is made once per port and kept across connects. When two threads make one at the
// same time, the one that loses the compare-exchange closes its own.
void SerialComm::openDevice()
{
    if (wake_.load() < 0) {
        int w = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (w < 0)
            throw sysError("eventfd");
        int expected = -1;
        if (!wake_.compare_exchange_strong(expected, w))
            ::close(w);
    }
    std::string path = devicePath(port_);
    // O_NONBLOCK keeps open from waiting on the modem lines, and every later read and write also
    // returns at once. O_NOCTTY keeps the port from becoming the process's controlling terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw sysError(path);
    try {
        // A serial port is not exclusive on Linux: no two programs drive one port.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            throw sysError("flock " + path);
        termios t{};
        if (::tcgetattr(fd, &t) != 0)
            throw sysError("tcgetattr " + path);
        ::cfmakeraw(&t);
        t.c_cflag |= CLOCAL | CREAD;
        t.c_cflag &= ~CSIZE;
        switch (bytesize_.load()) {
        case 5: t.c_cflag |= CS5; break;
        case 6: t.c_cflag |= CS6; break;
        case 7: t.c_cflag |= CS7; break;
        case 8: t.c_cflag |= CS8; break;
        default: throw std::runtime_error("unsupported byte size");
        }
        t.c_cflag &= ~(PARENB | PARODD);
        switch (parity_.load()) {
        case 'N': break;
        case 'E': t.c_cflag |= PARENB; break;
        case 'O': t.c_cflag |= PARENB | PARODD; break;
        default: throw std::runtime_error("unsupported parity");
        }
        if (stopbits_ == 2)
            t.c_cflag |= CSTOPB;
        else
            t.c_cflag &= ~CSTOPB;
        if (rtscts_)
            t.c_cflag |= CRTSCTS;
        else
            t.c_cflag &= ~CRTSCTS;
        if (xonxoff_)
            t.c_iflag |= IXON | IXOFF;
        else
            t.c_iflag &= ~(IXON | IXOFF | IXANY);
        // With VMIN and VTIME at 0, read returns whatever is there, or nothing, at once. All
        // waiting is done by poll.
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        speed_t speed = speedFor(baudrate_);
        ::cfsetispeed(&t, speed);
        ::cfsetospeed(&t, speed);
        if (::tcsetattr(fd, TCSANOW, &t) != 0)
            throw sysError("tcsetattr " + path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    // fd_ is set, and the buffer emptied, only after the whole setup has succeeded. On any failure
    // before this, the descriptor is closed and the port stays closed.
    std::lock_guard l(io_);
    fd_ = fd;
    rxClear();
}

// Under io_, this takes fd_ away and empties the buffer, so a read that gets io_ next sees -1 and
// throws CommException. The caller closes the returned descriptor later, outside the lock.
int SerialComm::detachDevice(bool discardOutput)
{
    std::lock_guard l(io_);
    int fd = fd_;
    fd_ = -1;
    rxClear();
    if (fd >= 0) {
        // The kernel's close waits for unsent output: a stalled device would hold
        // it. Only output the driver still holds is discarded (a pseudo-terminal
        // reports none and would lose bytes already on their way).
        int pending = 0;
        if (discardOutput && ::ioctl(fd, TIOCOUTQ, &pending) == 0 && pending > 0) {
            if (logEnabled(LogLevel::Debug))
                logDebug("Gönderilmemiş " + std::to_string(pending) + " bayt atıldı: " + port_);
            if (::tcflush(fd, TCOFLUSH) != 0)
                util::logException(sysError("tcflush"), "Flush hatası " + port_);
        }
        // the next owner may open the line while this descriptor is still closing
        ::flock(fd, LOCK_UN);
    }
    return fd;
}

void SerialComm::closeFd(int fd) const
{
    if (fd < 0)
        return;
    // The hook is copied under its mutex and called without it, so a slow hook holds up neither
    // setCloseHook nor closes on other ports.
    CloseHook hook;
    {
        std::lock_guard l(closeHookMutex());
        hook = closeHook();
    }
    if (hook)
        hook(port_);
    ::close(fd);
}

void SerialComm::closeDevice() { closeFd(detachDevice(false)); }

// Reopening an open port first closes it. The flush and drainWake clear stale input, output and
// wake-ups from before. interrupted_ is cleared only here, so an interrupt lasts until the next
// connect. Any failure leaves the port closed, and the caller gets CommException.
void SerialComm::connect()
{
    if (open_)
        close();
    try {
        openDevice();
        flush();
        drainWake();
        open_ = true;
        interrupted_ = false;
    } catch (const std::exception& e) {
        closeDevice();
        util::logException(e, "Port açılamadı " + port_);
        throw CommException();
    }
}

// open_ goes false before the wake, so a read woken by it sees the port closing and gives up
// instead of going on to wait.
void SerialComm::close()
{
    open_ = false;
    wake();  // a read waiting on the line gives up its wait
    bool had;
    {
        std::lock_guard l(io_);
        had = fd_ >= 0;
    }
    if (!had) {
        if (logEnabled(LogLevel::Debug))
            logDebug("Port kapatılamadı, açık değil: " + port_);
        return;
    }
    closeDevice();
}

// Each pass polls for at most one attempt with io_ held, writes what the device takes, and
// releases io_, so a close can get in between passes. With no write time-out set, the loop keeps
// trying until everything is written or the port is closed.
void SerialComm::write(std::string_view data)
{
    using clock = std::chrono::steady_clock;
    std::optional<clock::time_point> deadline;
    if (writeTimeout_)
        deadline = clock::now() + std::chrono::duration_cast<clock::duration>(
                                      std::chrono::duration<double>(*writeTimeout_));
    std::size_t done = 0;
    while (done < data.size()) {
        {
            std::lock_guard l(io_);
            if (fd_ < 0 || !open_)
                throw CommException();
            pollfd p{fd_, POLLOUT, 0};
            int r = ::poll(&p, 1, ATTEMPT_MS);
            if (r < 0 && errno != EINTR) {
                util::logException(sysError("poll"), "Yazma hatası " + port_);
                throw CommException();
            }
            if (r > 0) {
                if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
                    logDebug("Yazma hatası, bağlantı yok: " + port_);
                    throw CommException();
                }
                ssize_t n = ::write(fd_, data.data() + done, data.size() - done);
                if (n < 0 && errno != EAGAIN && errno != EINTR) {
                    util::logException(sysError("write"), "Yazma hatası " + port_);
                    throw CommException();
                }
                if (n > 0)
                    done += static_cast<std::size_t>(n);
            }
        }
        // The deadline is checked only while bytes remain, so a write that finishes late still
        // succeeds.
        if (done < data.size() && deadline && clock::now() >= *deadline) {
            logDebug("Yazma zaman aşımı: " + port_);
            throw CommException();
        }
    }
}

void SerialComm::rxClear() noexcept
{
    rxEnd_.store(0, std::memory_order_relaxed);
    rxPos_.store(0, std::memory_order_relaxed);
}

// With a wake-up descriptor, a single poll covers every attempt left. For example, when left is 5
// and bytes come after 23 ms, 2 attempts went idle, and the caller spends one more on the byte.
int SerialComm::waitInput(int left)
{
    using clock = std::chrono::steady_clock;
    int w = wake_.load();
    pollfd p[2] = {{fd_, POLLIN, 0}, {w, POLLIN, 0}};
    auto t0 = clock::now();
    // without a wake-up descriptor a stop must still be seen within an attempt
    long long budget = w >= 0 ? 1LL * left * ATTEMPT_MS : ATTEMPT_MS;
    // The budget is capped so that left * ATTEMPT_MS always fits poll's int argument.
    int r = ::poll(p, w >= 0 ? 2 : 1, static_cast<int>(std::min<long long>(budget, 1 << 30)));
    auto t1 = clock::now();
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(t1 - t0).count();
    if (r < 0 && errno != EINTR) {
        util::logException(sysError("poll"), "Okuma hatası " + port_);
        throw CommException();
    }
    if (r <= 0) {
        // time-out: the attempts of the wait went idle; EINTR: the time it took
        if (r == 0)
            return w >= 0 ? left : 1;
        // Without an eventfd, a poll time-out costs exactly one attempt. After EINTR, only the
        // whole attempts that passed count, so at most left.
        return std::min<int>(left, static_cast<int>(elapsed / ATTEMPT_MS));
    }
    // the attempt that sees the line's bytes is not idle
    int idle = std::min<int>(left - 1, static_cast<int>(elapsed / ATTEMPT_MS));
    // The line is read first, even when the wake-up descriptor is also ready. The wake-up stays
    // pending, and the next attempt sees interrupted_ or !open_.
    if (p[0].revents != 0) {
        ssize_t n = ::read(fd_, rx_.data(), rx_.size());
        if (n > 0) {
            rxPos_.store(0, std::memory_order_relaxed);
            rxEnd_.store(static_cast<std::size_t>(n), std::memory_order_relaxed);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            util::logException(sysError("read"), "Okuma hatası " + port_);
            throw CommException();
        } else if ((p[0].revents & (POLLHUP | POLLERR | POLLNVAL)) || n == 0) {
            logDebug("Okuma hatası, bağlantı koptu: " + port_);
            throw CommException();
        }
    } else if (!interrupted_ && open_) {
        drainWake();  // a wake-up that is no longer meant
    }
    return idle;
}

// Takes io_ again on each pass, so a close between attempts makes fd_ < 0 and the read throws
// CommException. done decides when the result is complete, and maxSize bounds it in every case.
// When the attempts run out, the result is whatever was gathered so far, possibly empty.
template <typename Done>
std::string SerialComm::readAttempts(double timeout, std::size_t maxSize, Done done)
{
    std::string result;
    int left = attempts(timeout);
    while (left > 0) {
        if (interrupted_) {
            logDebug("Interrupt");
            throw InterruptException();
        }
        std::lock_guard l(io_);
        if (fd_ < 0 || !open_)
            throw CommException();
        // The buffer is filled only when it is empty. Bytes still buffered are handed out first,
        // one per attempt, without any system call.
        if (rxEmpty()) {
            left -= waitInput(left);
            if (rxEmpty()) {
                if (interrupted_ || !open_)
                    continue;  // seen at the top of the next attempt
                if (left <= 0)
                    break;
                continue;
            }
        }
        // Every byte handed out costs one attempt, even one that was already buffered.
        --left;
        int b = rxTake();
        if (b < 0)
            continue;  // emptied by a close: seen at the next attempt
        result.push_back(static_cast<char>(b));
        if (done(result) || result.size() >= maxSize)
            break;
    }
    return result;
}

// A size of 0 returns at once, without checking the port's state.
std::string SerialComm::read(std::size_t size, double timeout)
{
    if (size == 0)
        return {};
    return readAttempts(timeout, size, [size](const std::string& r) { return r.size() >= size; });
}

// Runs the checks of readAttempts' first attempt against the buffer before falling back to a full
// read, so a buffered byte costs no string.
int SerialComm::readByteWaiting(double timeout)
{
    if (!(timeout >= 0))
        return -1;  // no attempt at all
    // the first attempt, when the buffer holds a byte
    if (interrupted_) {
        logDebug("Interrupt");
        throw InterruptException();
    }
    // open_ goes false before a close takes the descriptor away
    if (!open_)
        throw CommException();
    if (int b = rxTake(); b >= 0)
        return b;
    // nothing spent yet: the whole budget is waited for
    std::string r = read(1, timeout);
    return r.empty() ? -1 : static_cast<unsigned char>(r[0]);
}

// The line feed is kept in the result. A line longer than maxSize comes back cut at maxSize bytes.
std::string SerialComm::readline(double timeout, std::size_t maxSize)
{
    return readAttempts(timeout, maxSize,
                        [](const std::string& r) { return !r.empty() && r.back() == '\n'; });
}

// The input buffer is emptied even when the port is closed, and that case throws CommException.
void SerialComm::flushInput()
{
    std::lock_guard l(io_);
    rxClear();
    if (fd_ < 0 || ::tcflush(fd_, TCIFLUSH) != 0) {
        if (fd_ >= 0)
            util::logException(sysError("tcflush"), "Flush hatası " + port_);
        throw CommException();
    }
}

void SerialComm::flushOutput()
{
    std::lock_guard l(io_);
    if (fd_ < 0 || ::tcflush(fd_, TCOFLUSH) != 0) {
        if (fd_ >= 0)
            util::logException(sysError("tcflush"), "Flush hatası " + port_);
        throw CommException();
    }
}

std::size_t SerialComm::outputPending()
{
    std::lock_guard l(io_);
    int n = 0;
    if (fd_ < 0 || ::ioctl(fd_, TIOCOUTQ, &n) != 0)
        return 0;
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// Discards pending input and output, then tcdrain waits until the device has sent what is left.
// Each step takes io_ on its own, and any step fails with CommException when the port is closed.
void SerialComm::flush()
{
    flushInput();
    flushOutput();
    std::lock_guard l(io_);
    if (fd_ < 0 || ::tcdrain(fd_) != 0)
        throw CommException();
}

// Any second acquire fails until release is called, even one from the same owner.
bool SerialComm::acquire(const void* owner)
{
    std::lock_guard l(ownershipLock());
    if (acquired_)
        return false;
    acquired_ = true;
    owner_ = owner;
    return true;
}

void SerialComm::release()
{
    // The descriptor comes off the port first and is closed last, outside the
    // lock of all ports: the next owner finds the port closed and at its defaults.
    open_ = false;
    wake();
    int fd = detachDevice(true);
    if (fd < 0 && logEnabled(LogLevel::Debug))
        logDebug("Port kapatılamadı, açık değil: " + port_);
    // The defaults are restored before ownership is given up, so the next owner's connect never
    // uses the old owner's settings.
    baudrate_ = DEFAULT_BAUDRATE;
    bytesize_ = BYTESIZE_EIGHTBITS;
    parity_ = PARITY_NONE;
    stopbits_ = STOPBITS_ONE;
    xonxoff_ = false;
    rtscts_ = false;
    writeTimeout_.reset();
    {
        std::lock_guard l(ownershipLock());
        acquired_ = false;
        owner_ = nullptr;
    }
    // Closed after the ownership lock is released. A close that waits on a stalled device then
    // holds up neither acquire on other ports nor the next owner.
    closeFd(fd);
}

bool SerialComm::acquired() const
{
    std::lock_guard l(ownershipLock());
    return acquired_;
}

const void* SerialComm::owner() const
{
    std::lock_guard l(ownershipLock());
    return owner_;
}

// The flag stays set until the next connect. Every later read on this port throws
// InterruptException until then.
void SerialComm::interrupt()
{
    interrupted_ = true;
    wake();
}

// The time-out is unused for serial ports. This only opens a closed port, with its current
// settings.
void SerialComm::control(double)
{
    if (!open_)
        connect();
}

// ---- parallel port --------------------------------------------------------

const std::vector<int>& ParallelComm::PORTS()
{
    // LPT1 and LPT2 only. str maps any other number to "LPT1".
    static const std::vector<int> ports{PORT_LPT1, PORT_LPT2};
    return ports;
}

ParallelComm::ParallelComm(int port) : port_(port) {}

ParallelComm::~ParallelComm() { close(); }

std::string ParallelComm::str() const { return port_ == PORT_LPT2 ? "LPT2" : "LPT1"; }

bool ParallelComm::equals(const Comm& other) const
{
    auto* p = dynamic_cast<const ParallelComm*>(&other);
    return p && p->port_ == port_;
}

// A failed open leaves parport_ empty and the port closed, and the caller gets CommException.
void ParallelComm::connect()
{
    try {
        parport_ = platform::openParallelPort(port_);
        open_ = true;
    } catch (const std::exception& e) {
        parport_.reset();
        open_ = false;
        util::logException(e, "Paralel port hatası");
        throw CommException();
    }
}

void ParallelComm::close()
{
    open_ = false;
    parport_.reset();
}

// Checks the printer about once per millisecond, for up to timeout * 1000 checks. A time-out of
// 1.0 allows about 1000. With 0 or less, a busy printer fails on the first check.
void ParallelComm::control(double timeout)
{
    if (!open_)
        connect();
    long long counter = std::llround(timeout * 1000);
    try {
        for (;;) {
            // The order sets which exception is reported: not selected comes first, then the error
            // line, where paper-out is reported apart from other errors. Busy is checked last.
            if (!parport_->selected())
                throw SelectedException();
            if (!parport_->error()) {
                if (parport_->paperOut())
                    throw PaperOutException();
                throw CommException();
            }
            if (!parport_->busy())
                return;
            if (--counter <= 0) {
                logDebug("Paralel port meşgul");
                throw CommException();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    } catch (const platform::ParallelPortError& e) {
        util::logException(e, "Paralel port hatası");
        throw CommException();
    }
}

// Sets the data lines, then drives the strobe line through true, false, true with 10 microseconds
// between changes. The line is left true after each byte.
void ParallelComm::strobe(unsigned char byte)
{
    using std::chrono::microseconds;
    try {
        parport_->setData(byte);
        parport_->setStrobe(true);
        std::this_thread::sleep_for(microseconds(10));
        parport_->setStrobe(false);
        std::this_thread::sleep_for(microseconds(10));
        parport_->setStrobe(true);
    } catch (const platform::ParallelPortError& e) {
        util::logException(e, "Paralel port hatası");
        throw CommException();
    }
}

// Each byte first waits for the printer through control, so a printer that goes busy, errs or runs
// out of paper stops the write in the middle. Bytes already strobed are not repeated.
void ParallelComm::write(std::string_view data, double timeout)
{
    for (char c : data) {
        control(timeout);
        strobe(static_cast<unsigned char>(c));
    }
}

}  // namespace zozere
