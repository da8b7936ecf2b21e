// Serial ports over pseudo-terminals and parallel ports over the fake printer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "comm.h"
#include "indicator_sim.h"
#include "parallelport.h"
#include "zozereexception.h"

namespace zozere {
namespace {

using clock_type = std::chrono::steady_clock;
// The fixture maps this name onto a pseudo-terminal, so the tests need no real device.
const std::string PORT = "/dev/ttyUSB3";

// Elapsed wall time in seconds, used for the timing bounds below.
double secondsSince(clock_type::time_point t)
{
    return std::chrono::duration<double>(clock_type::now() - t).count();
}

// One serial port on a pseudo-terminal, released after the test.
class SerialCommTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the pseudo-terminal exists before its path is
    // mapped. port_ refers to the shared port table entry and is not owned by the fixture.
    SerialCommTest() : map_(sim::PortMap::Ports{{PORT, pty_.path()}}), port_(*SerialComm::getComm(PORT)) {}
    // Releasing here returns the shared port to its defaults before the next test uses it.
    ~SerialCommTest() override { port_.release(); }

    sim::Pty pty_;
    sim::PortMap map_;
    SerialComm& port_;
};

TEST(SerialCommTable, OneObjectPerNameInPortsOrder)
{
    const auto& all = SerialComm::getAllComm();
    // The table holds exactly twenty names. For each name getComm returns the same object as the
    // table, and an unknown name gives nullptr.
    ASSERT_EQ(all.size(), 20u);
    ASSERT_EQ(SerialComm::PORTS().size(), 20u);
    EXPECT_EQ(SerialComm::PORTS().front(), "/dev/ttyS0");
    EXPECT_EQ(SerialComm::PORTS()[10], "/dev/ttyUSB0");
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->port(), SerialComm::PORTS()[i]);
        EXPECT_EQ(all[i], SerialComm::getComm(SerialComm::PORTS()[i]));
        EXPECT_EQ(all[i]->str(), SerialComm::PORTS()[i]);
    }
    // The table is one static list: every call returns the same address.
    EXPECT_EQ(&all, &SerialComm::getAllComm());
    EXPECT_EQ(SerialComm::getComm("COM3"), nullptr);
    EXPECT_TRUE(*all[0] == *SerialComm::getComm("/dev/ttyS0"));
    EXPECT_TRUE(*all[0] != *all[1]);
    // Two default-built parallel ports are equal, and a serial port never equals a parallel one,
    // checked in both directions.
    ParallelComm lpt1, lpt1b, lpt2(ParallelComm::PORT_LPT2);
    EXPECT_TRUE(lpt1 == lpt1b);
    EXPECT_TRUE(lpt1 != lpt2);
    EXPECT_TRUE(*all[0] != lpt1);
    EXPECT_TRUE(lpt1 != *all[0]);
}

TEST(SerialCommTable, PortMapNamesOtherDevices)
{
    // While the map lives, devicePath gives the mapped path. A name missing from the map does not
    // resolve to itself either.
    sim::PortMap map(sim::PortMap::Ports{{"/dev/ttyUSB0", "/tmp/x/pty-a"}});
    EXPECT_EQ(SerialComm::devicePath("/dev/ttyUSB0"), "/tmp/x/pty-a");
    EXPECT_NE(SerialComm::devicePath("/dev/ttyS0"), "/dev/ttyS0");
}

TEST_F(SerialCommTest, AcquireIsExclusiveAndReleaseRestoresDefaults)
{
    int owner = 0;
    // Once the port is held, acquire fails for any caller, the same owner included.
    ASSERT_TRUE(port_.acquire(&owner));
    EXPECT_FALSE(port_.acquire(&owner));
    EXPECT_FALSE(port_.acquire());
    EXPECT_EQ(port_.owner(), &owner);
    port_.setBaudrate(19200);
    port_.setRtscts(true);
    port_.setXonxoff(true);
    port_.setWriteTimeout(1.0);
    // connect applies the configured rate to the line, which the pseudo-terminal reports.
    port_.connect();
    EXPECT_EQ(pty_.baud(), 19200);
    port_.release();
    EXPECT_FALSE(port_.isOpen());
    EXPECT_FALSE(port_.acquired());
    EXPECT_EQ(port_.owner(), nullptr);
    // release restores 9600 baud, 8 data bits, no parity, one stop bit, no flow control and no
    // write timeout.
    EXPECT_EQ(port_.baudrate(), 9600);
    EXPECT_EQ(port_.bytesize(), 8);
    EXPECT_EQ(port_.parity(), 'N');
    EXPECT_EQ(port_.stopbits(), 1);
    EXPECT_FALSE(port_.rtscts());
    EXPECT_FALSE(port_.xonxoff());
    EXPECT_FALSE(port_.writeTimeout());
    EXPECT_TRUE(port_.acquire());
}

TEST_F(SerialCommTest, ReadCountsAttemptsOnASilentLine)
{
    port_.connect();
    auto t = clock_type::now();
    // On a silent line the read returns empty after roughly its whole 0.3 s budget, not earlier
    // and not much later.
    EXPECT_EQ(port_.read(14, 0.3), "");
    double took = secondsSince(t);
    EXPECT_GE(took, 0.28);
    EXPECT_LT(took, 0.6);
    t = clock_type::now();
    // Per the attempts table below, 0.05 s is six attempts.
    EXPECT_EQ(port_.read(1, 0.05), "");
    EXPECT_LT(secondsSince(t), 0.1);
    EXPECT_GE(secondsSince(t), 0.055);  // six attempts
}

TEST_F(SerialCommTest, ReadAndReadlineStopWhereAsked)
{
    port_.connect();
    pty_.write("abc\r\nxyz");
    // readline stops after the line end and leaves the rest. read(2) then takes exactly two bytes,
    // and read(5) gives the one byte left once its budget runs out.
    EXPECT_EQ(port_.readline(1), "abc\r\n");
    EXPECT_EQ(port_.read(2, 0.1), "xy");
    EXPECT_EQ(port_.read(5, 0.05), "z");
    port_.write("hello");
    EXPECT_EQ(pty_.read(), "hello");
}

TEST_F(SerialCommTest, ConnectDiscardsPendingInput)
{
    port_.connect();
    pty_.write("stale");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The sleep lets the stale bytes reach the port first, so flushInput has something to drop.
    port_.flushInput();
    pty_.write("new");
    EXPECT_EQ(port_.read(5, 0.1), "new");
}

TEST_F(SerialCommTest, InterruptEndsAReadWithinAnAttempt)
{
    port_.connect();
    // The stopper interrupts 50 ms into a 3 s read, which must then throw well within 0.2 s.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        port_.interrupt();
    });
    auto t = clock_type::now();
    EXPECT_THROW(port_.read(1, 3), InterruptException);
    stopper.join();
    EXPECT_LT(secondsSince(t), 0.2);
    EXPECT_TRUE(port_.interrupted());
    port_.release();  // the flag survives a release
    EXPECT_TRUE(port_.interrupted());
    // A new connect clears the interrupted flag, and reads work again.
    port_.connect();
    EXPECT_FALSE(port_.interrupted());
    pty_.write("k");
    EXPECT_EQ(port_.read(1, 0.1), "k");
}

TEST_F(SerialCommTest, PortThatIsNotOpenFails)
{
    EXPECT_THROW(port_.read(1, 0.05), CommException);
    EXPECT_THROW(port_.write("x"), CommException);
    // Closing a port that was never opened does not throw.
    port_.close();  // never opened: only logged
    port_.connect();
    port_.close();
    // After close, reads fail just as they did before the connect.
    EXPECT_THROW(port_.read(1, 0.05), CommException);
}

TEST_F(SerialCommTest, ReadByteGivesEveryByteValueAndFailsLikeRead)
{
    EXPECT_THROW(port_.readByte(0.05), CommException);  // not open
    port_.connect();
    pty_.write(std::string("\xff\x00" "A", 3));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // readByte returns an int, so 0xff and 0 come back as values and -1 alone means nothing came.
    EXPECT_EQ(port_.readByte(0.05), 0xff);  // not taken for "nothing came"
    EXPECT_EQ(port_.readByte(0.05), 0);
    // A negative budget means zero attempts, so nothing is consumed.
    EXPECT_EQ(port_.readByte(-1), -1);      // no attempt: the byte stays
    EXPECT_EQ(port_.readByte(0.05), 'A');
    auto t = clock_type::now();
    EXPECT_EQ(port_.readByte(0.05), -1);
    // A missing byte costs roughly the full budget.
    EXPECT_GE(secondsSince(t), 0.045);
    // A pending interrupt makes the next readByte throw.
    port_.interrupt();
    EXPECT_THROW(port_.readByte(0.05), InterruptException);
}

// A flush drops what the port's own buffer still holds as well as what waits
// in the device.
TEST_F(SerialCommTest, FlushInputDropsBufferedAndWaitingBytes)
{
    struct Case {
        const char* name;
        std::size_t firstRead;  // bytes of "abc" read before the flush
        const char* later;      // written after that read, before the flush
    } cases[] = {
        {"bytes left in the port's buffer", 1, ""},
        {"bytes that came after the line was emptied", 3, "stale"},
        {"bytes that came after the connect", 0, "stale"},
    };
    // Each case reconnects and leaves bytes in the port's buffer, in the device, or both, then
    // expects to read only what is written after the flush.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        port_.connect();
        if (c.firstRead > 0) {
            pty_.write("abc");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // std::string("abc", n) keeps the first n bytes, e.g. "a" for 1.
            EXPECT_EQ(port_.read(c.firstRead, 0.1), std::string("abc", c.firstRead));
        }
        if (*c.later) {
            pty_.write(c.later);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        port_.flushInput();
        pty_.write("new");
        EXPECT_EQ(port_.read(5, 0.1), "new");
    }
    // A released port is closed, so flushInput throws.
    port_.release();
    EXPECT_THROW(port_.flushInput(), CommException);
}

TEST_F(SerialCommTest, OpenFailuresLeaveThePortClosed)
{
    // Another program holds the line.
    int other = ::open(pty_.path().c_str(), O_RDWR | O_NOCTTY);
    // An exclusive flock on another descriptor makes connect fail and leaves the port closed. Once
    // that descriptor is closed, connect succeeds.
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    EXPECT_THROW(port_.connect(), CommException);
    EXPECT_FALSE(port_.isOpen());
    ::close(other);
    port_.connect();
    EXPECT_TRUE(port_.isOpen());

    // This name is not in the fixture's map, so connecting to it fails.
    SerialComm& missing = *SerialComm::getComm("/dev/ttyUSB4");
    EXPECT_THROW(missing.connect(), CommException);
    EXPECT_FALSE(missing.isOpen());

    // A setting the line rejects.
    port_.close();
    // 12345 is not a standard rate, so the line rejects the setting and the open fails.
    port_.setBaudrate(12345);
    EXPECT_THROW(port_.connect(), CommException);
    EXPECT_FALSE(port_.isOpen());
    port_.setBaudrate(9600);
    // control opens a closed port, as isOpen shows afterwards.
    port_.control();
    EXPECT_TRUE(port_.isOpen());
}

TEST_F(SerialCommTest, HangUpAndCloseFromAnotherThreadFailTheRead)
{
    port_.connect();
    // A close from another thread during a 1 s read makes that read throw CommException.
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        port_.close();
    });
    EXPECT_THROW(port_.read(1, 1), CommException);
    closer.join();

    port_.connect();
    // A hang-up on the pseudo-terminal side also fails the read.
    pty_.hangUp();
    EXPECT_THROW(port_.read(1, 1), CommException);
}

// Voluntary context switches of the calling thread: how often it went to sleep.
long wakeUps()
{
    // Reads the status file of the calling thread and returns -1 if the field is missing.
    std::ifstream f("/proc/thread-self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

TEST(SerialCommAttempts, CountsOfTheDriversTimeOuts)
{
    struct {
        double timeout;
        int attempts;
    } cases[] = {{0.05, 6}, {0.3, 30}, {0.4, 40}, {0.6, 60}, {1, 100}, {3, 301}, {0, 1}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(SerialComm::attempts(c.timeout), c.attempts) << c.timeout;
}

TEST_F(SerialCommTest, AnIdleLineIsWaitedOnInOneSleep)
{
    port_.connect();
    // Counting voluntary context switches shows whether an idle read sleeps once for the budget
    // rather than waking for each attempt.
    long before = wakeUps();
    auto t = clock_type::now();
    EXPECT_EQ(port_.read(1, 0.3), "");
    EXPECT_GE(secondsSince(t), 0.28);
    EXPECT_LE(wakeUps() - before, 3) << "one wait for the whole budget, not one per attempt";

    // A byte that comes late ends the wait at once.
    std::thread late([&] {
        // The byte arrives 120 ms into a 3 s budget, and the read must return it within 0.5 s with
        // few wake-ups.
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
        pty_.write("q");
    });
    before = wakeUps();
    t = clock_type::now();
    EXPECT_EQ(port_.read(1, 3), "q");
    late.join();
    EXPECT_LT(secondsSince(t), 0.5);
    EXPECT_LE(wakeUps() - before, 3);
}

TEST_F(SerialCommTest, BufferedBytesKeepTheOneByteAttempts)
{
    port_.connect();
    // A whole frame at once: taken in one read, handed out a byte an attempt.
    pty_.write("N S P    1250 kg\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The 18-byte frame arrives in one write, and 18 one-byte reads, each with a 0.05 s budget,
    // hand it out in full.
    std::string frame;
    for (int i = 0; i < 18; ++i)
        frame += port_.read(1, 0.05);
    EXPECT_EQ(frame, "N S P    1250 kg\r\n");

    // What is buffered goes with flushInput.
    pty_.write("stale bytes");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // One byte comes from what the port buffered, and flushInput must drop the remaining "tale
    // bytes".
    EXPECT_EQ(port_.read(1, 0.05), "s");
    port_.flushInput();
    pty_.write("ok");
    EXPECT_EQ(port_.read(5, 0.05), "ok");

    // Bytes that trickle in do not stretch the budget: 0.1 s is 11 attempts.
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        while (!done) {
            pty_.write("t");
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    });
    auto t = clock_type::now();
    std::string got = port_.read(100, 0.1);
    double took = secondsSince(t);
    done = true;
    trickle.join();
    // At one byte per 25 ms, a 0.1 s budget should gather about two to six bytes and end well
    // before 0.2 s.
    EXPECT_GE(got.size(), 2u);
    EXPECT_LE(got.size(), 6u);
    EXPECT_LT(took, 0.2);
}

TEST_F(SerialCommTest, AStalledCloseHoldsUpNeitherOtherPortsNorTheNextOwner)
{
    // The first close of this port takes 1.5 s, as a kernel close that waits
    // for output a stalled printer does not take.
    auto slowOnce = std::make_shared<std::atomic<bool>>(true);
    // The hook gets each closed port's name. Only the first close of PORT sleeps 1.5 s, because
    // exchange clears the flag.
    SerialComm::setCloseHook([slowOnce](const std::string& name) {
        if (name == PORT && slowOnce->exchange(false))
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    });
    // Restore clears the hook when the test ends, including on an early return from a failed
    // assertion.
    struct Restore {
        ~Restore() { SerialComm::setCloseHook({}); }
    } restore;
    ASSERT_TRUE(port_.acquire());
    port_.setRtscts(true);
    port_.connect();
    port_.write("pending");
    // release runs on its own thread and stalls inside the hooked close.
    std::thread releaser([&] { port_.release(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    auto t = clock_type::now();
    // Another port must acquire and release within 0.3 s while that close is still sleeping.
    SerialComm& other = *SerialComm::getComm("/dev/ttyUSB4");
    EXPECT_TRUE(other.acquire());
    other.release();
    EXPECT_LT(secondsSince(t), 0.3) << "another port waited for the close";

    // The port itself is free, at its defaults, and opens for the next owner.
    t = clock_type::now();
    // The stalled port is already free and back at its defaults with rtscts off, and it must
    // connect quickly for the new owner.
    bool next = port_.acquire();
    EXPECT_TRUE(next);
    EXPECT_FALSE(port_.rtscts());
    EXPECT_NO_THROW(port_.connect());
    EXPECT_LT(secondsSince(t), 0.3);
    pty_.write("next");
    EXPECT_EQ(port_.read(4, 0.2), "next");
    releaser.join();
    // A cleared flag shows the slow close did run.
    EXPECT_FALSE(slowOnce->load()) << "the close ran";
}

// ---- parallel -------------------------------------------------------------------

class ParallelCommTest : public ::testing::Test {
protected:
    // Installs a fake printer as the opener for parallel ports, and the destructor resets the
    // opener to the default.
    ParallelCommTest() : printer_(platform::installFakeParallelPort()) {}
    ~ParallelCommTest() override { platform::setParallelPortOpener({}); }
    std::shared_ptr<platform::FakeParallelPrinter> printer_;
};

TEST_F(ParallelCommTest, StatusLinesGiveTheirErrors)
{
    struct Case {
        bool selected, error, paperOut, busy;
        const char* expected;
    } cases[] = {
        {true, true, false, false, nullptr},
        {false, true, false, false, "SelectedException"},
        {true, false, true, false, "PaperOutException"},
        {true, false, false, false, "CommException"},
        {true, true, false, true, "CommException"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : "ready");
        {
            // The status fields are set under the printer's mutex.
            std::lock_guard l(printer_->mutex);
            printer_->selected = c.selected;
            printer_->error = c.error;
            printer_->paperOut = c.paperOut;
            printer_->busyForever = c.busy;
        }
        // Per the table, ready needs selected and error both true, no paper-out and not busy.
        // Deselected gives SelectedException, paper-out gives PaperOutException, and error false
        // or busy gives a plain CommException.
        ParallelComm lpt(ParallelComm::PORT_LPT2);
        auto t = clock_type::now();
        if (!c.expected) {
            EXPECT_NO_THROW(lpt.control());
        } else {
            try {
                lpt.control();
                ADD_FAILURE() << "no exception";
            } catch (const CommException& e) {
                // className tells the subclasses apart when they are caught through CommException.
                EXPECT_STREQ(e.className(), c.expected);
            }
        }
        EXPECT_LT(secondsSince(t), 0.05);  // time-out 0: at once
        EXPECT_TRUE(lpt.isOpen());
        // The fake records the number it was opened with, and LPT2 gives 1.
        EXPECT_EQ(printer_->lastNumber, 1);
    }
}

TEST_F(ParallelCommTest, WriteStrobesEachByteAfterWaitingWhileBusy)
{
    // The fake stays busy for 20 polls, so four bytes take 24 polls: 20 busy ones plus one per
    // byte.
    printer_->busyPolls = 20;
    ParallelComm lpt;
    // Escape and zero bytes pass through unchanged.
    lpt.write(std::string("AB\x1b\x00", 4));
    EXPECT_EQ(printer_->printedBytes(), std::string("AB\x1b\x00", 4));
    EXPECT_EQ(printer_->statusPolls, 24);

    printer_->busyForever = true;
    auto t = clock_type::now();
    // With the printer always busy, a write with a 0.05 s timeout throws after about that long and
    // prints nothing more.
    EXPECT_THROW(lpt.write("C", 0.05), CommException);
    EXPECT_GE(secondsSince(t), 0.04);
    EXPECT_EQ(printer_->printedBytes().size(), 4u);
}

TEST_F(ParallelCommTest, LibraryFailuresAreCommExceptions)
{
    // failOpen makes connect throw and leave the port closed, and failIo makes write throw.
    printer_->failOpen = true;
    ParallelComm lpt;
    EXPECT_THROW(lpt.connect(), CommException);
    EXPECT_FALSE(lpt.isOpen());
    printer_->failOpen = false;
    lpt.connect();
    printer_->failIo = true;
    EXPECT_THROW(lpt.write("x"), CommException);
    printer_->failIo = false;
    lpt.close();
    EXPECT_FALSE(lpt.isOpen());
}

TEST(ParallelCommDevice, MissingPpdevFailsToConnect)
{
    // When no real port is present, control fails because the device cannot be opened.
    if (std::filesystem::exists("/dev/parport0"))
        GTEST_SKIP() << "a real parallel port is present";
    ParallelComm lpt;
    EXPECT_THROW(lpt.control(), CommException);
}

}  // namespace
}  // namespace zozere
