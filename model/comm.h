// Ports: the serial ports shared by the indicators and the direct-port printer,
// and the parallel printer ports.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zozere {

namespace platform {
class ParallelPort;
}

// Abstract port: every operation does nothing.
class Comm {
public:
    Comm() = default;
    virtual ~Comm() = default;
    Comm(const Comm&) = delete;
    Comm& operator=(const Comm&) = delete;

    bool isOpen() const noexcept { return open_.load(); }

    virtual void connect() {}
    virtual void close() {}
    virtual void write(std::string_view /*data*/) {}
    virtual std::string read(std::size_t /*size*/, double /*timeout*/) { return {}; }
    virtual void flushInput() {}
    virtual void flushOutput() {}
    // Bytes written but not yet sent by the device.
    virtual std::size_t outputPending() { return 0; }
    // A port that is not arbitrated can always be used.
    virtual bool acquire(const void* /*owner*/ = nullptr) { return true; }
    virtual void release() {}
    virtual void interrupt() {}
    // Serial: connects when not open. Parallel: also polls the printer status
    // for up to `timeout` seconds.
    virtual void control(double /*timeout*/ = 0) {}
    virtual std::string str() const { return {}; }
    virtual bool equals(const Comm& other) const { return this == &other; }

    friend bool operator==(const Comm& a, const Comm& b) { return a.equals(b); }
    friend bool operator!=(const Comm& a, const Comm& b) { return !a.equals(b); }

protected:
    std::atomic<bool> open_{false};
};

// A serial port. One object per name of PORTS for the life of the process;
// owners take turns through acquire and release.
//
// For tests, ZOZERE_PORT_MAP ("NAME=PATH,NAME=PATH") opens another device path
// for a port name; the port keeps its own name everywhere else.
class SerialComm : public Comm {
public:
    static constexpr int BYTESIZE_EIGHTBITS = 8;
    static constexpr char PARITY_NONE = 'N';
    static constexpr int STOPBITS_ONE = 1;
    static constexpr int DEFAULT_BAUDRATE = 9600;
    static constexpr double TIMEOUT = 0.01;  // one one-byte read attempt

    static const std::vector<std::string>& PORTS();
    // The table's object for a name of PORTS; nullptr for any other name.
    static SerialComm* getComm(std::string_view port);
    // All ports in PORTS order; the same objects on every call.
    static const std::vector<SerialComm*>& getAllComm();

    ~SerialComm() override;

    void connect() override;
    void close() override;
    void write(std::string_view data) override;
    // Up to `size` bytes; every attempt (10 ms while the line is idle) counts
    // against `timeout`. InterruptException when interrupted, CommException on failure.
    // Each attempt hands out at most one byte; an idle line is waited on in one
    // poll for the whole remaining budget, and what the device has is taken in
    // one read into the port's input buffer.
    std::string read(std::size_t size, double timeout) override;
    // read(1, timeout) as a byte value 0-255, or -1 when none came; a byte
    // already in the input buffer is handed out without a string or a call.
    int readByte(double timeout)
    {
        if (timeout >= 0 && !interrupted_ && open_)
            if (int b = rxTake(); b >= 0)
                return b;
        return readByteWaiting(timeout);
    }
    // Like read, up to and including the first line feed (at most `maxSize` bytes).
    std::string readline(double timeout, std::size_t maxSize = 4096);
    void flush();
    // Also empties the port's input buffer.
    void flushInput() override;
    void flushOutput() override;
    std::size_t outputPending() override;
    // False when the port is already held, by anybody (not re-entrant).
    bool acquire(const void* owner = nullptr) override;
    // Frees and closes the port and restores 9600 8N1, no flow control, blocking writes.
    // Output still pending is discarded, and the device is closed outside every
    // lock, so a stalled device holds up neither the other ports nor the next owner.
    void release() override;
    void interrupt() override;
    void control(double timeout = 0) override;
    std::string str() const override { return port_; }
    bool equals(const Comm& other) const override;

    const std::string& port() const noexcept { return port_; }
    int baudrate() const noexcept { return baudrate_; }
    int bytesize() const noexcept { return bytesize_; }
    char parity() const noexcept { return parity_; }
    int stopbits() const noexcept { return stopbits_; }
    bool xonxoff() const noexcept { return xonxoff_; }
    bool rtscts() const noexcept { return rtscts_; }
    double timeout() const noexcept { return TIMEOUT; }
    std::optional<double> writeTimeout() const noexcept { return writeTimeout_; }
    bool acquired() const;
    const void* owner() const;
    bool interrupted() const noexcept { return interrupted_.load(); }

    // Settings take effect at the next connect.
    void setBaudrate(int b) noexcept { baudrate_ = b; }
    void setBytesize(int b) noexcept { bytesize_ = b; }
    void setParity(char p) noexcept { parity_ = p; }
    void setStopbits(int s) noexcept { stopbits_ = s; }
    void setXonxoff(bool x) noexcept { xonxoff_ = x; }
    void setRtscts(bool r) noexcept { rtscts_ = r; }
    void setWriteTimeout(std::optional<double> t) noexcept { writeTimeout_ = t; }

    // The device path that connect opens for a port name (ZOZERE_PORT_MAP applied).
    static std::string devicePath(const std::string& port);

    // The number of one-byte attempts a read with `timeout` makes.
    static int attempts(double timeout);

    // Runs before each descriptor of a serial port is closed (tests make it slow).
    using CloseHook = std::function<void(const std::string& port)>;
    static void setCloseHook(CloseHook hook);

private:
    explicit SerialComm(std::string port, int baudrate = DEFAULT_BAUDRATE,
                        int bytesize = BYTESIZE_EIGHTBITS, char parity = PARITY_NONE,
                        int stopbits = STOPBITS_ONE, bool xonxoff = false, bool rtscts = false);
    struct Table;
    static Table& table();

    void openDevice();
    // Takes the descriptor off the port (the caller closes it with closeFd).
    int detachDevice(bool discardOutput);
    void closeFd(int fd) const;
    void closeDevice();
    // Wakes a read waiting on the line: interrupt and close.
    void wake() noexcept;
    void drainWake() noexcept;
    // With io_ held and the buffer empty: waits on the line for at most `left`
    // attempts and fills the buffer. Returns the attempts spent idle.
    int waitInput(int left);
    template <typename Done>
    std::string readAttempts(double timeout, std::size_t maxSize, Done done);

    std::string port_;
    std::atomic<int> baudrate_;
    std::atomic<int> bytesize_;
    std::atomic<char> parity_;
    std::atomic<int> stopbits_;
    std::atomic<bool> xonxoff_;
    std::atomic<bool> rtscts_;
    std::optional<double> writeTimeout_;
    std::atomic<bool> interrupted_{false};

    // Guarded by the class-wide lock.
    bool acquired_ = false;
    const void* owner_ = nullptr;

    int readByteWaiting(double timeout);

    // The descriptor; io_ lets a close from another thread wait for a read attempt.
    mutable std::mutex io_;
    int fd_ = -1;
    // The input buffer: the bytes [rxPos_, rxEnd_) of rx_ are not yet handed
    // out. Only the holder fills it and takes from it; a close from another
    // thread only empties it, so a buffered byte is taken without the lock.
    // (The indexes come first: they sit with the other fields read per byte.)
    std::atomic<std::size_t> rxPos_{0}, rxEnd_{0};
    bool rxEmpty() const noexcept
    {
        return rxPos_.load(std::memory_order_relaxed) >= rxEnd_.load(std::memory_order_relaxed);
    }
    void rxClear() noexcept;
    // The next buffered byte (0-255), or -1.
    int rxTake() noexcept
    {
        std::size_t p = rxPos_.load(std::memory_order_relaxed);
        if (p >= rxEnd_.load(std::memory_order_relaxed))
            return -1;
        rxPos_.store(p + 1, std::memory_order_relaxed);
        return static_cast<unsigned char>(rx_[p]);
    }
    // eventfd signalled by interrupt and close; made at the first connect.
    std::atomic<int> wake_{-1};
    std::array<char, 4096> rx_{};
};

// A parallel printer port (LPT1 or LPT2), written byte by byte with a strobe.
class ParallelComm : public Comm {
public:
    static constexpr int PORT_LPT1 = 0;
    static constexpr int PORT_LPT2 = 1;
    static const std::vector<int>& PORTS();

    explicit ParallelComm(int port = PORT_LPT1);
    ~ParallelComm() override;

    void connect() override;
    void close() override;
    void write(std::string_view data) override { write(data, 1.0); }
    // Each byte waits up to `timeout` seconds for the printer to be ready.
    void write(std::string_view data, double timeout);
    // Ready, or SelectedException / PaperOutException / CommException.
    void control(double timeout = 0) override;
    std::string str() const override;
    bool equals(const Comm& other) const override;

    int port() const noexcept { return port_; }

private:
    void strobe(unsigned char byte);

    int port_;
    std::unique_ptr<platform::ParallelPort> parport_;
};

}  // namespace zozere
