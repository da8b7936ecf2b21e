// A weight indicator on a pseudo-terminal, byte for byte, for the session tests
// and the benchmark. It answers only at the baud rate its family uses.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zozere::sim {

enum class Aile { R310, Q5, BaykonSurekli, BaykonSorgu, Leon };

// What the device shows.
struct Gosterge {
    long long brut = 1250;  // raw, in the last decimal
    int nokta = 0;          // decimals
    bool stable = true;
    bool over = false;
    bool under = false;
    bool blank = false;     // Leon: no weight on display
    bool test = false;      // R310 test mode
    int artisKodu = 1;      // Baykon increment code
};

class Simulator {
public:
    explicit Simulator(Aile aile, int baud = 0);  // 0: the family's rate
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // The slave device to map a port name to.
    const std::string& path() const { return path_; }
    int baud() const { return baud_; }

    void set(const Gosterge& g);
    Gosterge gosterge() const;
    long long gosterilen() const;  // shown weight after zero and tare

    // Pause between continuous frames.
    void setPeriod(std::chrono::milliseconds p) { periodMs_ = static_cast<int>(p.count()); }
    void setNoise(bool on) { noise_ = on; }              // garbage before each frame
    void setBadChecksum(bool on) { badChecksum_ = on; }  // Baykon checksum or LRC off by one
    void setTruncated(bool on) { truncated_ = on; }      // every other frame cut short
    void setGapless(bool on) { gapless_ = on; }          // one byte per ms, no idle time
    void setSilent(bool on) { silent_ = on; }
    // Sends this frame instead of the generated one (continuous families).
    void setRawFrame(std::string frame);
    // Closes the master side: the line is gone.
    void hangUp();

    int sifirlamalar() const { return zero_; }
    int daraAlmalar() const { return tare_; }
    int daraSilmeler() const { return clear_; }
    int sorgular() const { return polls_; }
    long long framesSent() const { return frames_; }
    // Called on the simulator's thread after the last byte of each frame.
    void onFrame(std::function<void(std::chrono::steady_clock::time_point)> f);
    // Called on the simulator's thread just before the first byte of each frame
    // (of each reply, when polled).
    void onFrameStart(std::function<void(std::chrono::steady_clock::time_point)> f);

    // Frame of the family for a display state (the shown weight `deger`).
    static std::string frame(Aile aile, const Gosterge& g, long long deger, bool net, bool zero);

private:
    void run();
    bool baudOk();
    void send(const std::string& bytes);
    void handleInput(const std::string& bytes);
    std::string reply(const std::string& request);

    Aile aile_;
    int baud_;
    int master_ = -1;
    std::string path_;
    mutable std::mutex m_;
    Gosterge g_;
    long long sifir_ = 0, dara_ = 0;
    std::string raw_;
    std::string input_;
    std::function<void(std::chrono::steady_clock::time_point)> onFrame_;
    std::function<void(std::chrono::steady_clock::time_point)> onFrameStart_;
    std::atomic<int> periodMs_{50};
    std::atomic<bool> noise_{false}, badChecksum_{false}, truncated_{false}, gapless_{false},
        silent_{false}, stop_{false}, hungUp_{false};
    std::atomic<int> zero_{0}, tare_{0}, clear_{0}, polls_{0};
    std::atomic<long long> frames_{0};
    std::thread thread_;
};

// A bare pseudo-terminal: the test plays the device by hand.
class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    const std::string& path() const { return path_; }
    void write(const std::string& bytes);
    // What the program wrote, waiting up to `ms` for the first byte.
    std::string read(int ms = 100);
    int baud() const;  // the speed the program set on the line
    void hangUp();

private:
    int master_ = -1;
    std::string path_;
};

// Maps the given port names to devices and every other port name to a path
// that does not exist, so nothing opens a real device. Restores on destruction.
class PortMap {
public:
    using Ports = std::map<std::string, std::string>;
    explicit PortMap(const Ports& ports);
    ~PortMap();
    PortMap(const PortMap&) = delete;
    PortMap& operator=(const PortMap&) = delete;

private:
    std::string old_;
    bool had_ = false;
};

}  // namespace zozere::sim
