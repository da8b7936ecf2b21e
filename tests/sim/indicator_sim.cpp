/*
 * Plays a weight indicator on a pseudo-terminal: Simulator owns the master side and a thread
 * running run(), which reads what the program writes on the slave and, for continuous families,
 * sends a frame built by frame() from the display state each period. The display state, zero and
 * tare offsets, raw frame and callbacks sit under m_, while switches and counters are atomics set
 * from the test thread. The polled family answers each complete request through reply() instead of
 * sending frames. Pty is a bare master played by hand, and PortMap points port names at such
 * devices through an environment variable.
 */
#include "indicator_sim.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "comm.h"

namespace zozere::sim {

namespace {

// Leon runs at 2400 and every other family at 9600; the constructor uses this when given baud 0.
int defaultBaud(Aile a)
{
    switch (a) {
    case Aile::Leon: return 2400;
    default: return 9600;
    }
}

// Only these four rates map to a termios speed; any other throws.
speed_t speedOf(int baud)
{
    switch (baud) {
    case 2400: return B2400;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    default: throw std::runtime_error("baud");
    }
}

// Writes the magnitude of v with nokta decimals, zero-padded so a digit stays before the point: v
// 5 with nokta 2 becomes "005" and then "0.05"; v 1250 with nokta 1 gives "125.0". The caller adds
// any sign.
std::string number(long long v, int nokta)
{
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (nokta <= 0)
        return digits;
    if (static_cast<int>(digits.size()) <= nokta)
        digits = std::string(static_cast<std::size_t>(nokta) + 1 - digits.size(), '0') + digits;
    std::size_t point = digits.size() - static_cast<std::size_t>(nokta);
    return digits.substr(0, point) + "." + digits.substr(point);
}

std::string padLeft(std::string s, std::size_t n, char c = ' ')
{
    while (s.size() < n)
        s.insert(0, 1, c);
    return s;
}

const char* HEX = "0123456789ABCDEF";

std::string hex2(unsigned v) { return {HEX[(v >> 4) & 15], HEX[v & 15]}; }

// Sums the hex pairs as bytes and appends the two's complement of the sum as two hex digits,
// framed by '@' and '\r': "0003020002" sums to 7, so the result ends "F9\r". An odd trailing
// character is not summed.
std::string withLrc(const std::string& pairs)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        sum += static_cast<unsigned>(std::stoul(pairs.substr(i, 2), nullptr, 16));
    return "@" + pairs + hex2((256 - sum % 256) % 256) + "\r";
}

}  // namespace

std::string Simulator::frame(Aile aile, const Gosterge& g, long long v, bool net, bool zero)
{
    switch (aile) {
    case Aile::R310: {
        std::string f;
        f += net ? 'N' : ' ';
        f += g.stable ? 'S' : ' ';
        f += zero ? 'Z' : ' ';
        // Test mode wins; otherwise 'P' marks only a stable, positive, in-range weight.
        f += g.test ? 'T' : (g.stable && v > 0 && !g.over && !g.under ? 'P' : ' ');
        f += ' ';
        if (g.over)
            f += "HHHHHHHH";
        else if (g.under)
            f += "LLLLLLLL";
        else
            f += std::string(1, v < 0 ? '-' : ' ') + padLeft(number(v, g.nokta), 7);
        f += " kg\r\n";
        return f;
    }
    case Aile::Q5: {
        // 'E' marks out of range; A and B are stable, C and D moving, with B and D for net.
        char letter = g.over || g.under ? 'E' : (g.stable ? (net ? 'B' : 'A') : (net ? 'D' : 'C'));
        // A negative weight gets five digits so the minus keeps the field at six places: stable
        // gross -12 gives "A-00012\r". Decimals are not sent in this family.
        std::string digits = padLeft(std::to_string(v < 0 ? -v : v), v < 0 ? 5 : 6, '0');
        return std::string(1, letter) + (v < 0 ? "-" : "") + digits + "\r";
    }
    case Aile::BaykonSurekli: {
        int d = g.nokta + 2;
        std::string f;
        f += '\x02';
        // The low three bits carry nokta + 2 and the bits above them the increment code: nokta 0
        // and code 1 give 0x20 | 8 | 2, that is 0x2A.
        f += static_cast<char>(0x20 | (g.artisKodu << 3) | d);
        // Bits: 1 net, 2 negative, 4 over, 8 moving, 16 always set; under has no bit here.
        f += static_cast<char>(0x20 | (net ? 1 : 0) | (v < 0 ? 2 : 0) | (g.over ? 4 : 0) |
                               (g.stable ? 0 : 8) | 16);
        f += ' ';
        f += padLeft(std::to_string(v < 0 ? -v : v), 6, '0');
        f += "000000\r";
        // The last byte makes the sum of all bytes, STX included, a multiple of 256.
        unsigned sum = 0;
        for (unsigned char c : f)
            sum += c;
        f += static_cast<char>((256 - sum % 256) % 256);
        return f;
    }
    case Aile::Leon: {
        int s = 0x40;
        if (g.blank)
            s |= 1;
        if (net)
            s |= 2;
        if (zero)
            s |= 4;
        if (g.over || g.under)
            s |= 8;
        if (g.stable)
            s |= 16;
        std::string w = g.blank || g.over || g.under ? "      " : padLeft(number(v, g.nokta), 6);
        char pol = g.under || v < 0 ? '-' : '+';
        return std::string(1, static_cast<char>(s)) + pol + w + "\r";
    }
    case Aile::BaykonSorgu: return {};
    }
    return {};
}

Simulator::Simulator(Aile aile, int baud) : aile_(aile), baud_(baud ? baud : defaultBaud(aile))
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("pty");
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0)
        throw std::runtime_error("ptsname");
    path_ = name;
    // Started last, so run() sees master_ and path_ already set.
    thread_ = std::thread([this] { run(); });
}

Simulator::~Simulator()
{
    // Joined before the close, so run() never uses a closed descriptor; after hangUp() run() has
    // already closed it and set -1.
    stop_ = true;
    thread_.join();
    if (master_ >= 0)
        ::close(master_);
}

void Simulator::set(const Gosterge& g)
{
    std::lock_guard l(m_);
    g_ = g;
}

Gosterge Simulator::gosterge() const
{
    std::lock_guard l(m_);
    return g_;
}

long long Simulator::gosterilen() const
{
    std::lock_guard l(m_);
    return g_.brut - sifir_ - dara_;
}

void Simulator::setRawFrame(std::string f)
{
    std::lock_guard l(m_);
    raw_ = std::move(f);
}

void Simulator::hangUp() { hungUp_ = true; }

void Simulator::onFrame(std::function<void(std::chrono::steady_clock::time_point)> f)
{
    std::lock_guard l(m_);
    onFrame_ = std::move(f);
}

void Simulator::onFrameStart(std::function<void(std::chrono::steady_clock::time_point)> f)
{
    std::lock_guard l(m_);
    onFrameStart_ = std::move(f);
}

// Compares the output speed the program set on the line with baud_; fails when the attributes
// cannot be read, as after a hang-up.
bool Simulator::baudOk()
{
    termios t{};
    if (::tcgetattr(master_, &t) != 0)
        return false;
    return ::cfgetospeed(&t) == speedOf(baud_);
}

void Simulator::send(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size() && !stop_) {
        ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else
            return;  // nobody reads: the bytes are lost, as on a line
    }
}

// The two reads must match the whole request, LRC and '\r' included; commands match only their
// first 19 characters and a length of 22.
std::string Simulator::reply(const std::string& req)
{
    std::lock_guard l(m_);
    long long v = g_.brut - sifir_ - dara_;
    if (req == "@000300020001FA\r") {
        ++polls_;
        char range = g_.over ? '4' : (g_.under ? '5' : '0');
        // Bit 2 is always set, 4 means moving, 8 means a tare is held: stable with no tare gives
        // '2' and the reply "@0003020002F9\r".
        unsigned n = 2 | (g_.stable ? 0 : 4) | (dara_ != 0 ? 8 : 0);
        std::string r = withLrc(std::string("000302") + range + "00" + HEX[n]);
        // Swaps the first LRC digit between '0' and '1', any other digit becoming '0', so the LRC
        // no longer matches.
        if (badChecksum_)
            r[11] = r[11] == '0' ? '1' : '0';
        return r;
    }
    if (req == "@000300000002FB\r") {
        // Eight hex digits of the shown weight as a 32-bit two's-complement value: -1 gives
        // "FFFFFFFF".
        auto u = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
        std::string digits;
        for (int i = 7; i >= 0; --i)
            digits += HEX[(u >> (4 * i)) & 15];
        return withLrc("000304" + digits);
    }
    if (req.size() == 22 && req.compare(0, 19, "@001000080001020001") == 0) {
        ++zero_;
        sifir_ = g_.brut - dara_;
    } else if (req.size() == 22 && req.compare(0, 19, "@001000080001020002") == 0) {
        ++tare_;
        // Taring makes the shown weight 0: gross 1250 with no zero gives dara_ 1250, and a later
        // gross of 1300 shows 50.
        dara_ = g_.brut - sifir_;
    } else if (req.size() == 22 && req.compare(0, 19, "@001000080001020003") == 0) {
        ++clear_;
        dara_ = 0;
    } else {
        return {};
    }
    return withLrc("001000080001");
}

void Simulator::handleInput(const std::string& bytes)
{
    for (char c : bytes) {
        if (aile_ == Aile::BaykonSurekli) {
            std::lock_guard l(m_);
            if (c == 'Z') {
                ++zero_;
                sifir_ = g_.brut - dara_;
            } else if (c == 'T') {
                ++tare_;
                dara_ = g_.brut - sifir_;
            } else if (c == 'C') {
                ++clear_;
                dara_ = 0;
            }
        } else if (aile_ == Aile::BaykonSorgu) {
            // '@' drops any partial request, and 64 bytes without '\r' are dropped too, so noise
            // cannot grow the buffer.
            if (c == '@')
                input_.clear();
            input_ += c;
            if (input_.size() > 64)
                input_.clear();
            if (c == '\r') {
                std::string r = reply(input_);
                input_.clear();
                if (!r.empty() && !silent_) {
                    std::function<void(std::chrono::steady_clock::time_point)> startCb;
                    {
                        std::lock_guard l(m_);
                        // Copied under the lock and called outside it, so the callback may call
                        // set() or other locked members without deadlock.
                        startCb = onFrameStart_;
                    }
                    if (startCb)
                        startCb(std::chrono::steady_clock::now());
                    send(r);
                }
            }
        }
    }
}

void Simulator::run()
{
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    long long count = 0;
    std::string pending;  // gapless: bytes still to go out, one per ms
    while (!stop_) {
        if (hungUp_) {
            if (master_ >= 0) {
                ::close(master_);
                master_ = -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        pollfd p{master_, POLLIN, 0};
        int wait = gapless_ ? 1 : 2;
        if (::poll(&p, 1, wait) > 0) {
            char buf[256];
            ssize_t n = (p.revents & POLLIN) ? ::read(master_, buf, sizeof buf) : -1;
            if (n > 0 && baudOk())
                handleInput(std::string(buf, static_cast<std::size_t>(n)));
            else if (n <= 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(wait));  // no slave open
        }
        if (aile_ == Aile::BaykonSorgu || silent_ || !baudOk())
            continue;
        if (gapless_) {
            // A new frame is taken from the state only once the last has gone out, so a frame
            // stays whole if the state changes midway; noise, truncation, the checksum fault and
            // callbacks do not apply here.
            if (pending.empty()) {
                std::lock_guard l(m_);
                long long v = g_.brut - sifir_ - dara_;
                pending = raw_.empty() ? frame(aile_, g_, v, dara_ != 0, v == 0) : raw_;
            }
            send(pending.substr(0, 1));
            pending.erase(0, 1);
            if (pending.empty())
                ++frames_;
            continue;
        }
        if (clock::now() < next)
            continue;
        // The period runs from the start of each frame, not its end.
        next = clock::now() + std::chrono::milliseconds(periodMs_.load());
        std::string f;
        std::function<void(clock::time_point)> cb, startCb;
        {
            std::lock_guard l(m_);
            long long v = g_.brut - sifir_ - dara_;
            f = raw_.empty() ? frame(aile_, g_, v, dara_ != 0, v == 0) : raw_;
            cb = onFrame_;
            startCb = onFrameStart_;
        }
        if (badChecksum_ && aile_ == Aile::BaykonSurekli)
            f.back() = static_cast<char>(f.back() + 1);
        // The first, third and later frames keep the first half plus the last byte: an 18-byte
        // R310 frame becomes 9 bytes and '\n'. The checksum fault, applied first, survives in that
        // byte.
        if (truncated_ && (count % 2 == 0))
            f = f.substr(0, f.size() / 2) + f.back();
        if (noise_)
            f = "x#q" + f;
        if (startCb)
            startCb(clock::now());
        send(f);
        ++count;
        ++frames_;
        if (cb)
            cb(clock::now());
    }
}

Pty::Pty()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("pty");
    char name[128];
    if (::ptsname_r(master_, name, sizeof name) != 0)
        throw std::runtime_error("ptsname");
    path_ = name;
}

Pty::~Pty() { hangUp(); }

void Pty::hangUp()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

void Pty::write(const std::string& bytes)
{
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error("pty write");
}

std::string Pty::read(int ms)
{
    std::string out;
    pollfd p{master_, POLLIN, 0};
    // Waits up to ms for the first data, then reads on while more comes within 20 ms, so pieces
    // written close together return as one string; nothing within ms gives an empty string.
    while (::poll(&p, 1, out.empty() ? ms : 20) > 0 && (p.revents & POLLIN)) {
        char buf[256];
        ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

int Pty::baud() const
{
    termios t{};
    ::tcgetattr(master_, &t);
    switch (::cfgetospeed(&t)) {
    case B2400: return 2400;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    default: return 0;
    }
}

PortMap::PortMap(const Ports& ports)
{
    if (const char* o = std::getenv("ZOZERE_PORT_MAP")) {
        had_ = true;
        old_ = o;
    }
    std::string map;
    // Every known port name gets an entry and names in ports it lacks are ignored: with names X
    // and Y and ports {X: /dev/pts/3}, the map is "X=/dev/pts/3,Y=/nonexistent/zozere-port".
    for (const auto& name : SerialComm::PORTS()) {
        auto it = ports.find(name);
        if (!map.empty())
            map += ',';
        map += name + "=" + (it != ports.end() ? it->second : "/nonexistent/zozere-port");
    }
    ::setenv("ZOZERE_PORT_MAP", map.c_str(), 1);
}

PortMap::~PortMap()
{
    if (had_)
        ::setenv("ZOZERE_PORT_MAP", old_.c_str(), 1);
    else
        ::unsetenv("ZOZERE_PORT_MAP");
}

}  // namespace zozere::sim
