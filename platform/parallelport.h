// Parallel printer port access: status lines, data lines and strobe.
// On Linux LPT1 and LPT2 are the kernel's ppdev devices /dev/parport0 and
// /dev/parport1; tests install a scriptable fake instead.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

namespace zozere::platform {

// Any failure of the port: opening, reading the status, writing the lines.
class ParallelPortError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ParallelPort {
public:
    virtual ~ParallelPort() = default;
    // Status inputs as logical levels: selected() false when the printer is off
    // line; error() false while the printer signals an error; busy() true while
    // it cannot take a byte.
    virtual bool selected() = 0;
    virtual bool error() = 0;
    virtual bool paperOut() = 0;
    virtual bool busy() = 0;
    virtual void setData(unsigned char byte) = 0;
    // Strobe output level: 1 idle, 0 during the pulse.
    virtual void setStrobe(bool level) = 0;
};

using ParallelPortOpener = std::function<std::unique_ptr<ParallelPort>(int number)>;

// Opens port 0 (LPT1) or 1 (LPT2); ParallelPortError when it cannot.
std::unique_ptr<ParallelPort> openParallelPort(int number);
// Replaces the opener (tests); an empty one restores the ppdev backend.
void setParallelPortOpener(ParallelPortOpener opener);

// A printer on a fake port. Tests set the lines and read what was printed;
// every opened fake port shares this state.
struct FakeParallelPrinter {
    mutable std::mutex mutex;
    bool selected = true;
    bool error = true;       // true: no error
    bool paperOut = false;
    int busyPolls = 0;       // the next polls of busy() that read true
    bool busyForever = false;
    bool failOpen = false;   // opening fails
    bool failIo = false;     // every line operation fails
    int opens = 0;
    int lastNumber = -1;
    int statusPolls = 0;     // reads of busy()
    int selectedPolls = 0;   // reads of selected(): one per try of a byte
    std::string printed;     // bytes latched by complete strobe pulses

    std::string printedBytes() const
    {
        std::lock_guard l(mutex);
        return printed;
    }
};

// Installs a fake opener for both port numbers and returns its printer.
std::shared_ptr<FakeParallelPrinter> installFakeParallelPort();

}  // namespace zozere::platform
