// Indicator sessions against simulated devices on pseudo-terminals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include <thread>

#include "indicator_sim.h"
#include "indikator_baykon.h"
#include "indikator_fexa.h"
#include "indikator_leon.h"

namespace zozere {
namespace {

using namespace std::chrono_literals;
using sim::Aile;
using clock_type = std::chrono::steady_clock;

// The drivers see only these two names. Each test's PortMap points them at a simulator's
// pseudo-terminal, so comm()->port() reports PORT_A or PORT_B and never the simulator path.
const std::string PORT_A = "/dev/ttyUSB5";
const std::string PORT_B = "/dev/ttyUSB6";

// Counts every listener callback under the one mutex m and wakes all waiters after each change.
// Tests either read the counters through get() or hold m themselves, because the callbacks arrive
// on the indicator's own thread.
class Recorder : public IndikatorListener {
public:
    void onIndikatorAraniyor(Indikator&) override { bump(araniyor); }
    void onIndikatorBulundu(Indikator&) override { bump(bulundu); }
    void onIndikatorBulunamadi(Indikator&) override { bump(bulunamadi); }
    // Keeps the latest status and counts it. Waiters can then match on the content of the last
    // reading as well as on how many readings arrived.
    void onIndikatorStatus(Indikator&, const IndikatorStatus& s) override
    {
        std::lock_guard l(m);
        last = s;
        ++status;
        cv.notify_all();
    }
    // The hook runs before koptu rises and without m held. A test that waits for koptu == 1
    // therefore sees the hook's effect already done, and the hook may call into the simulator
    // without holding the recorder lock.
    void onIndikatorBaglantisiKoptu(Indikator&) override
    {
        if (onKoptu)
            onKoptu();
        bump(koptu);
    }
    void onIndikatorBaglantisiDurdu(Indikator&) override { bump(durdu); }

    // Runs pred with m held, so a predicate may read the counters and last directly. Returns the
    // predicate's value when the wait ends, which is false if the limit ran out first.
    bool waitFor(const std::function<bool()>& pred, std::chrono::milliseconds limit = 3000ms)
    {
        std::unique_lock l(m);
        return cv.wait_for(l, limit, pred);
    }
    // Takes the counter by reference so the read itself happens under the lock. A by-value
    // parameter would copy the member before the lock was taken.
    int get(const int& counter)
    {
        std::lock_guard l(m);
        return counter;
    }

    // Shared by waitFor, get and every callback. Tests also lock it directly to read last and the
    // counters together.
    std::mutex m;
    std::condition_variable cv;
    int araniyor = 0, bulundu = 0, bulunamadi = 0, koptu = 0, durdu = 0, status = 0;
    std::optional<IndikatorStatus> last;
    std::function<void()> onKoptu;

private:
    // Every plain callback goes through here, so each counter change is made under m and followed
    // by a wake-up.
    void bump(int& c)
    {
        std::lock_guard l(m);
        ++c;
        cv.notify_all();
    }
};

// The search settings the options would give.
class IndikatorSessionTest : public ::testing::Test {
protected:
    // Installs a settings source that hands back a copy of ayarlar_ taken under ayarMutex_. A
    // later ayarla() therefore affects every settings lookup made after it, including lookups from
    // a running indicator thread.
    IndikatorSessionTest()
    {
        setIndikatorAramaAyarlariKaynagi([this] {
            std::lock_guard l(ayarMutex_);
            return ayarlar_;
        });
    }
    // Clears the source with an empty function, so no lookup after this fixture is destroyed can
    // reach the dead ayarlar_ or ayarMutex_.
    ~IndikatorSessionTest() override { setIndikatorAramaAyarlariKaynagi({}); }
    void ayarla(const IndikatorAramaAyarlari& a)
    {
        std::lock_guard l(ayarMutex_);
        ayarlar_ = a;
    }

    std::mutex ayarMutex_;
    IndikatorAramaAyarlari ayarlar_;
};

// Both Baykon simulator families map to the one BaykonIndikator. That driver must tell continuous
// output from polled output by itself, which the tests check through surekliModda(). A value
// outside the switch yields nullptr.
std::unique_ptr<Indikator> driverFor(Aile a)
{
    switch (a) {
    case Aile::R310: return std::make_unique<FEXAR310Indikator>();
    case Aile::Q5: return std::make_unique<FEXAQ5Indikator>();
    case Aile::BaykonSurekli:
    case Aile::BaykonSorgu: return std::make_unique<BaykonIndikator>();
    case Aile::Leon: return std::make_unique<LeonIndikator>();
    }
    return nullptr;
}

// For each family, ara() must pick up the device at its own rate on the mapped name. It must
// report the rate and mode of that device and deliver a stable, weighable reading of 1250. After
// stop(), the driver must hold no comm and the port it held must be released.
TEST_F(IndikatorSessionTest, SearchFindsEachFamilyOnItsMappedPort)
{
    struct Case {
        Aile aile;
        int baud;
        // The mode the driver is expected to settle in. Only the polled Baykon, at 38400, is not
        // continuous.
        bool surekli;
        std::int64_t deger;
    } cases[] = {
        {Aile::R310, 9600, true, 1250},         {Aile::Q5, 9600, true, 1250},
        {Aile::BaykonSurekli, 19200, true, 1250}, {Aile::BaykonSorgu, 38400, false, 1250},
        {Aile::Leon, 2400, true, 1250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.aile));
        sim::Simulator device(c.aile, c.baud);
        device.setPeriod(20ms);
        sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
        auto ind = driverFor(c.aile);
        ASSERT_TRUE(ind->ara());
        ASSERT_NE(ind->comm(), nullptr);
        EXPECT_EQ(ind->comm()->port(), PORT_A);
        EXPECT_EQ(ind->comm()->baudrate(), c.baud);
        EXPECT_TRUE(ind->comm()->acquired());
        EXPECT_EQ(ind->surekliModda(), c.surekli);
        IndikatorStatus s = ind->getStatus();
        ASSERT_TRUE(s.agirlik);
        EXPECT_EQ(s.agirlik->deger(), c.deger);
        EXPECT_TRUE(s.stability);
        EXPECT_TRUE(s.tartiYapilabilir);
        // The pointer is kept because stop() clears comm(), and the release can only be checked on
        // the object that was held.
        SerialComm* held = ind->comm();
        ind->stop();
        EXPECT_EQ(ind->comm(), nullptr);
        EXPECT_FALSE(held->acquired());
    }
}

// The same simulator family that is found at 2400 in the test above is run here at 9600. A failed
// search must leave no comm and must not keep PORT_A acquired. getComm still yields an object for
// the name afterwards.
TEST_F(IndikatorSessionTest, SearchAtAWrongBaudRateFindsNothing)
{
    sim::Simulator leon(Aile::Leon, 9600);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, leon.path()}});
    LeonIndikator ind;
    EXPECT_FALSE(ind.ara());
    EXPECT_EQ(ind.comm(), nullptr);
    EXPECT_FALSE(SerialComm::getComm(PORT_A)->acquired());
}

// The second start() must not launch another search: araniyor and bulundu stay at 1 after three
// readings. stop() from a foreign thread must end the thread within 1 s, report durdu once and
// koptu never, release the port and clear taksimat().
TEST_F(IndikatorSessionTest, ThreadReportsStatusAndStopsFromAnotherThread)
{
    sim::Simulator device(Aile::R310);
    device.setPeriod(20ms);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
    Recorder r;
    FEXAR310Indikator ind;
    ind.setListener(&r);
    ind.setAktif(true);
    ind.start();
    ind.start();  // no second thread
    ASSERT_TRUE(r.waitFor([&] { return r.status >= 3; }));
    {
        std::lock_guard l(r.m);
        EXPECT_EQ(r.last->agirlik, Agirlik::withoutDivision(1250, "kg", 0));
        EXPECT_TRUE(r.last->tartiYapilabilir);
        EXPECT_EQ(r.araniyor, 1);
        EXPECT_EQ(r.bulundu, 1);
    }
    EXPECT_EQ(ind.taksimat(), Agirlik::withoutDivision(1, "kg", 0));
    IndikatorKayit k = ind.kaydet();
    EXPECT_EQ(k.agirlik, Agirlik::withoutDivision(1250, "kg", 0));
    // A record taken straight from the driver carries no kayitNo but points back at its indicator.
    EXPECT_FALSE(k.kayitNo);
    EXPECT_EQ(k.indikator, &ind);

    auto t = clock_type::now();
    // The stop is issued from a separate thread that is joined at once, so the time check also
    // covers stop() waiting for the indicator thread to end.
    std::thread([&] { ind.stop(); }).join();
    EXPECT_LT(clock_type::now() - t, 1s);
    EXPECT_FALSE(ind.running());
    EXPECT_EQ(r.get(r.durdu), 1);
    EXPECT_EQ(r.get(r.koptu), 0);
    EXPECT_FALSE(SerialComm::getComm(PORT_A)->acquired());
    EXPECT_FALSE(ind.taksimat());
}

// Runs once for continuous and once for polled output. The commands are sent while the thread
// keeps reading. The sequence is daraAl, daraSil, daraAl, sifirla, so the device must count two
// tares, one tare clear and one zeroing.
TEST_F(IndikatorSessionTest, CommandsReachTheDeviceWhilePollingGoesOn)
{
    for (Aile aile : {Aile::BaykonSurekli, Aile::BaykonSorgu}) {
        SCOPED_TRACE(static_cast<int>(aile));
        util::setTaksimat(Agirlik::withoutDivision(1, "kg", 0));  // polled readings use it
        sim::Simulator device(aile);
        device.setPeriod(20ms);
        // A gross of 800 gives the tare commands something to act on. Later readings must carry
        // net with weight 0.
        device.set(sim::Gosterge{.brut = 800});
        sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
        Recorder r;
        BaykonIndikator ind;
        ind.setListener(&r);
        ind.setAktif(true);
        ind.start();
        ASSERT_TRUE(r.waitFor([&] { return r.status >= 2; }, 5000ms));
        ind.daraAl();
        ind.daraSil();
        ind.daraAl();
        ind.sifirla();
        // A command returns once sent; the device has it within the pause that follows.
        for (auto son = clock_type::now() + 1s; device.sifirlamalar() < 1 && clock_type::now() < son;)
            std::this_thread::sleep_for(5ms);
        // sifirla was sent last. Once the loop has seen it counted, the three earlier commands are
        // checked against the device's counters.
        EXPECT_EQ(device.sifirlamalar(), 1);
        EXPECT_EQ(device.daraAlmalar(), 2);
        EXPECT_EQ(device.daraSilmeler(), 1);
        int before = r.get(r.status);
        // Three further readings make sure the readings now reflect the commands and are not ones
        // that were already in flight.
        ASSERT_TRUE(r.waitFor([&] { return r.status >= before + 3 && r.last->net; }));
        {
            std::lock_guard l(r.m);
            EXPECT_EQ(r.last->agirlik->deger(), 0);
            EXPECT_FALSE(r.last->tartiYapilabilir);
        }
        // A reading that is not weighable makes kaydet() throw rather than produce a record.
        EXPECT_THROW(ind.kaydet(), TartiYapmayaElverisliDegilException);
        ind.stop();
        // The division is process-wide, so it is reset before the next case or test.
        util::setTaksimat(std::nullopt);
        EXPECT_EQ(r.get(r.koptu), 0);
    }
}

// With surekliAra off, a hang-up must end the thread after one lost-connection report. After that
// there is no last status, kaydet() throws, and a later stop() still releases the port.
TEST_F(IndikatorSessionTest, HangUpGivesLostConnectionAndTheThreadEnds)
{
    IndikatorAramaAyarlari once;
    once.surekliAra = false;
    ayarla(once);
    sim::Simulator device(Aile::Q5);
    device.setPeriod(20ms);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
    Recorder r;
    FEXAQ5Indikator ind;
    ind.setListener(&r);
    ind.setAktif(true);
    ind.start();
    ASSERT_TRUE(r.waitFor([&] { return r.status >= 2; }));
    device.hangUp();
    // durdu is awaited rather than koptu, so the check covers the thread actually ending and not
    // just the report of the loss.
    ASSERT_TRUE(r.waitFor([&] { return r.durdu == 1; }, 4000ms));
    EXPECT_EQ(r.get(r.koptu), 1);
    EXPECT_FALSE(ind.lastStatus());
    EXPECT_THROW(ind.kaydet(), TartiYapmayaElverisliDegilException);
    ind.stop();
    EXPECT_FALSE(ind.running());
    EXPECT_FALSE(SerialComm::getComm(PORT_A)->acquired());
}

// A listener that raises from its status callback loses the connection, whatever it raises.
class RaisingRecorder : public Recorder {
public:
    // standard selects whether the throw is a std::exception or a bare int. The test needs both to
    // end the session the same way.
    explicit RaisingRecorder(bool standard) : standard_(standard) {}
    void onIndikatorStatus(Indikator& i, const IndikatorStatus& s) override
    {
        Recorder::onIndikatorStatus(i, s);
        // The base callback has already released m by this point, so get() can lock it again. The
        // throw comes only on the second reading.
        if (get(status) == 2) {
            if (standard_)
                throw std::runtime_error("listener failed");
            throw 42;
        }
    }

private:
    bool standard_;
};

// Whatever the listener throws, the session must report one lost connection and stop. No third
// reading may arrive, because surekliAra is off and no new search follows.
TEST_F(IndikatorSessionTest, ARaisingListenerCountsAsALostConnection)
{
    IndikatorAramaAyarlari once;
    once.surekliAra = false;
    ayarla(once);
    for (bool standard : {true, false}) {
        SCOPED_TRACE(standard ? "std::exception" : "other");
        sim::Simulator device(Aile::Q5);
        device.setPeriod(20ms);
        sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
        RaisingRecorder r(standard);
        FEXAQ5Indikator ind;
        ind.setListener(&r);
        ind.setAktif(true);
        ind.start();
        ASSERT_TRUE(r.waitFor([&] { return r.durdu == 1; }, 6000ms));
        EXPECT_EQ(r.get(r.koptu), 1);
        EXPECT_EQ(r.get(r.status), 2);
        ind.stop();
        EXPECT_FALSE(ind.running());
        EXPECT_FALSE(SerialComm::getComm(PORT_A)->acquired());
    }
}

// The hook makes the device speak again at the moment the loss is reported, so recovery can
// succeed. The test expects a second araniyor but still only one bulundu.
TEST_F(IndikatorSessionTest, LostConnectionRecoversThroughTheHeldPort)
{
    sim::Simulator device(Aile::R310);
    device.setPeriod(20ms);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
    Recorder r;
    r.onKoptu = [&] { device.setSilent(false); };
    FEXAR310Indikator ind;
    ind.setListener(&r);
    ind.setAktif(true);
    ind.start();
    ASSERT_TRUE(r.waitFor([&] { return r.status >= 1; }));
    device.setSilent(true);
    ASSERT_TRUE(r.waitFor([&] { return r.koptu == 1; }));
    int before = r.get(r.status);
    // More than two new readings after the loss show that readings resumed, not just one stray
    // frame.
    ASSERT_TRUE(r.waitFor([&] { return r.status > before + 2; }));
    EXPECT_EQ(r.get(r.bulundu), 1);
    EXPECT_EQ(r.get(r.araniyor), 2);
    ind.stop();
}

// Two R310 drivers search at the same time. Each must take a different port. The weights are
// summed because either driver may end up on either device.
TEST_F(IndikatorSessionTest, TwoIndicatorsOnTwoPortsAtOnce)
{
    sim::Simulator a(Aile::R310), b(Aile::R310);
    b.set(sim::Gosterge{.brut = 777});
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, a.path()}, {PORT_B, b.path()}});
    FEXAR310Indikator first, second;
    std::thread t([&] { EXPECT_TRUE(first.ara()); });
    EXPECT_TRUE(second.ara());
    t.join();
    ASSERT_TRUE(first.comm() && second.comm());
    EXPECT_NE(first.comm(), second.comm());
    std::int64_t sum = first.getStatus().agirlik->deger() + second.getStatus().agirlik->deger();
    EXPECT_EQ(sum, 1250 + 777);
    first.stop();
    second.stop();
    EXPECT_FALSE(SerialComm::getComm(PORT_A)->acquired());
    EXPECT_FALSE(SerialComm::getComm(PORT_B)->acquired());
}

// An R310 and a Baykon search at once, each on its own thread; either may be
// missing. Whoever is attached is found within one pass over the ports, though
// the other's search keeps probing its line.
TEST_F(IndikatorSessionTest, TwoFamiliesSearchingAtOnceFindWhatIsAttached)
{
    // Each case says which devices answer. A silent simulator stands for a device that is not
    // attached.
    struct Case {
        const char* name;
        bool r310, baykon;
    } cases[] = {
        {"only the R310", true, false},
        {"only the Baykon", false, true},
        {"both", true, true},
    };
    // Set once for all cases and reset after the loops.
    util::setTaksimat(Agirlik::withoutDivision(1, "kg", 0));
    for (const auto& c : cases) {
        // Three rounds per case. Odd rounds start the R310 first and even rounds start the Baykon
        // first, so both start orders are covered.
        for (int tekrar = 0; tekrar < 3; ++tekrar) {
            SCOPED_TRACE(std::string(c.name) + " #" + std::to_string(tekrar));
            sim::Simulator r310Cihaz(Aile::R310), baykonCihaz(Aile::BaykonSorgu);
            // A 50 ms period means the R310 keeps sending while the Baykon search probes its line.
            r310Cihaz.setPeriod(50ms);
            r310Cihaz.setSilent(!c.r310);
            baykonCihaz.setSilent(!c.baykon);
            sim::PortMap map(sim::PortMap::Ports{{PORT_A, r310Cihaz.path()}, {PORT_B, baykonCihaz.path()}});
            Recorder r310Olaylar, baykonOlaylar;
            FEXAR310Indikator r310;
            BaykonIndikator baykon;
            r310.setListener(&r310Olaylar);
            baykon.setListener(&baykonOlaylar);
            // either starts first
            if (tekrar % 2) {
                r310.start();
                baykon.start();
            } else {
                baykon.start();
                r310.start();
            }
            // a Baykon pass probes each line in both modes at three rates
            const auto pass = 4000ms;
            // Only attached devices are awaited. The driver whose device is silent is still
            // searching when stop() is called below.
            if (c.r310) {
                EXPECT_TRUE(r310Olaylar.waitFor([&] { return r310Olaylar.bulundu > 0; }, pass));
                EXPECT_EQ(r310.comm(), SerialComm::getComm(PORT_A));
            }
            if (c.baykon) {
                EXPECT_TRUE(baykonOlaylar.waitFor([&] { return baykonOlaylar.bulundu > 0; }, pass));
                EXPECT_EQ(baykon.comm(), SerialComm::getComm(PORT_B));
            }
            // Both stop() calls must release both names, including a port that was held only by
            // the other driver's probing.
            r310.stop();
            baykon.stop();
            EXPECT_FALSE(SerialComm::getComm(PORT_A)->acquired());
            EXPECT_FALSE(SerialComm::getComm(PORT_B)->acquired());
        }
    }
    util::setTaksimat(std::nullopt);
}

// The silent Q5 makes every probe wait. A stop() after 100 ms must make ara() return false well
// within 1 s and leave the port released.
TEST_F(IndikatorSessionTest, StopCancelsADirectSearch)
{
    sim::Simulator q5(Aile::Q5);
    q5.setSilent(true);  // every probe would wait 3 s
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, q5.path()}});
    FEXAQ5Indikator ind;
    // Starts as true, so the false check proves that ara() returned false rather than never
    // assigning.
    bool found = true;
    auto t = clock_type::now();
    std::thread worker([&] { found = ind.ara(); });
    std::this_thread::sleep_for(100ms);
    ind.stop();
    worker.join();
    EXPECT_FALSE(found);
    EXPECT_LT(clock_type::now() - t, 1s);
    EXPECT_FALSE(SerialComm::getComm(PORT_A)->acquired());

    // A stop before the search begins is not lost.
    FEXAQ5Indikator early;
    early.stop();
    t = clock_type::now();
    // The earlier stop() must still be in effect, so ara() returns false almost at once instead of
    // searching.
    EXPECT_FALSE(early.ara());
    EXPECT_LT(clock_type::now() - t, 100ms);
}

// Both names point at one working R310, yet one name is excluded and the other is listed as a
// printer port. The search must find nothing. It still takes at least 0.9 s, and it must not
// acquire PORT_A.
TEST_F(IndikatorSessionTest, ExcludedAndPrinterPortsAreNeverProbed)
{
    sim::Simulator device(Aile::R310);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}, {PORT_B, device.path()}});
    // Designated initializers: fields that are not named keep their defaults.
    ayarla({.surekliAra = true, .aranmayacakAdresler = {PORT_A}, .yaziciPortlari = {PORT_B}});
    FEXAR310Indikator ind;
    auto t = clock_type::now();
    EXPECT_FALSE(ind.ara());
    EXPECT_GE(clock_type::now() - t, 900ms);  // a pass that opened nothing pauses 1 s
    EXPECT_FALSE(SerialComm::getComm(PORT_A)->acquired());
}

// Before any search, sifirla() fails with "Communication Error" and kaydet() fails too. Once the
// R310 is found, each of the three commands must be refused with a message that mentions
// continuous output mode. Q5 and Leon refuse all three as not supported, even though they were
// never found.
TEST_F(IndikatorSessionTest, CommandsTheDriverRefuses)
{
    sim::Simulator device(Aile::R310);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
    FEXAR310Indikator r310;
    try {
        r310.sifirla();
        ADD_FAILURE();
    } catch (const IndikatorException& e) {
        EXPECT_EQ(e.message(), "Communication Error");  // not found yet
    }
    EXPECT_THROW(r310.kaydet(), IndikatorException);
    ASSERT_TRUE(r310.ara());
    // Pointers to Indikator's members, called on the R310 object, exercise the same three commands
    // in one loop.
    for (auto cmd : {&Indikator::sifirla, &Indikator::daraAl, &Indikator::daraSil}) {
        try {
            (r310.*cmd)();
            ADD_FAILURE();
        } catch (const IndikatorException& e) {
            EXPECT_NE(e.message().find("continuous output mode"), std::string::npos);
        }
    }
    r310.stop();
    FEXAQ5Indikator q5;
    LeonIndikator leon;
    for (Indikator* i : {static_cast<Indikator*>(&q5), static_cast<Indikator*>(&leon)}) {
        EXPECT_THROW(i->sifirla(), NotSupportedException);
        EXPECT_THROW(i->daraAl(), NotSupportedException);
        EXPECT_THROW(i->daraSil(), NotSupportedException);
    }
}

// Three blocks, each with its own simulator and mapping. Every block ends with stop() before the
// next block maps PORT_A again.
TEST_F(IndikatorSessionTest, FaultyStreams)
{
    // Baykon: noise and cut frames are skipped; bad checksums fail the exchange.
    {
        sim::Simulator device(Aile::BaykonSurekli);
        device.setPeriod(15ms);
        // Noise and cut frames together must still yield five correct readings. A bad checksum
        // makes the next getStatus() throw.
        device.setNoise(true);
        device.setTruncated(true);
        sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
        BaykonIndikator ind;
        ASSERT_TRUE(ind.ara());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(ind.getStatus().agirlik->deger(), 1250);
        device.setTruncated(false);
        device.setNoise(false);
        device.setBadChecksum(true);
        EXPECT_THROW(ind.getStatus(), IndikatorException);
        ind.stop();
    }
    // Gapless: the stream never pauses, reads start anywhere in a frame.
    {
        sim::Simulator device(Aile::BaykonSurekli);
        // With no pause between frames, 18 readings in a row must each decode to 1250.
        device.setGapless(true);
        sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
        BaykonIndikator ind;
        ASSERT_TRUE(ind.ara());
        for (int i = 0; i < 18; ++i)
            EXPECT_EQ(ind.getStatus().agirlik->deger(), 1250);
        ind.stop();
    }
    // Leon: one undecodable frame, then a good one.
    {
        sim::Simulator device(Aile::Leon);
        device.setPeriod(15ms);
        sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
        LeonIndikator ind;
        ASSERT_TRUE(ind.ara());
        // The driver must skip the first frame of the pair and use the second. When both frames of
        // the pair fail, getStatus() throws.
        device.setRawFrame("\x10+ 12a50\r\x10+ 12.50\r");
        EXPECT_EQ(ind.getStatus().agirlik->deger(), 1250);
        device.setRawFrame("\x10+ 12a50\r\x10+ 1x.50\r");
        EXPECT_THROW(ind.getStatus(), IndikatorException);
        ind.stop();
    }
}

// A polled Baykon goes silent and speaks again at the moment the loss is reported. Recovery must
// stay in polled mode: a watcher thread samples surekliModda() every millisecond after the loss.
// Readings must resume within 300 ms, with no new bulundu.
TEST_F(IndikatorSessionTest, APolledBaykonRecoversInPolledModeOnly)
{
    util::setTaksimat(Agirlik::withoutDivision(1, "kg", 0));
    sim::Simulator device(Aile::BaykonSorgu);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
    Recorder r;
    // Atomic because the watcher thread and the indicator's callback thread touch these flags
    // alongside the test thread.
    std::atomic<bool> watching{false}, sawContinuous{false};
    BaykonIndikator ind;
    r.onKoptu = [&] {
        watching = true;
        device.setSilent(false);
    };
    ind.setListener(&r);
    ind.setAktif(true);
    ind.start();
    ASSERT_TRUE(r.waitFor([&] { return r.status >= 2; }, 5000ms));
    ASSERT_FALSE(ind.surekliModda());
    std::atomic<bool> done{false};
    std::thread watcher([&] {
        while (!done) {
            if (watching && ind.surekliModda())
                sawContinuous = true;
            std::this_thread::sleep_for(1ms);
        }
    });
    device.setSilent(true);
    // lost and resumed are stored rather than asserted here. An ASSERT returns from the test, and
    // it must not do so before the watcher, which captures locals by reference, has been joined.
    bool lost = r.waitFor([&] { return r.koptu == 1; }, 3000ms);
    int before = r.get(r.status);
    auto t = clock_type::now();
    // Short-circuit: if the loss never came, there is no second 3 s wait.
    bool resumed = lost && r.waitFor([&] { return r.status > before; }, 3000ms);
    auto recovery = clock_type::now() - t;
    done = true;
    watcher.join();
    ASSERT_TRUE(lost);
    ASSERT_TRUE(resumed);
    EXPECT_FALSE(sawContinuous) << "the held port was read for continuous output";
    EXPECT_LT(recovery, 300ms) << "a continuous read of 0.3 s came first";
    EXPECT_EQ(r.get(r.bulundu), 1);
    EXPECT_FALSE(ind.surekliModda());
    ind.stop();
    util::setTaksimat(std::nullopt);
}

// After setKeepGoing(false), start() must wait for the ending thread, which shows durdu already at
// 1 when start() returns. It must then run a fresh search, so araniyor and bulundu both reach 2
// and the readings continue.
TEST_F(IndikatorSessionTest, AStartWhileTheThreadIsEndingStartsAnew)
{
    sim::Simulator device(Aile::R310);
    device.setPeriod(20ms);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
    Recorder r;
    FEXAR310Indikator ind;
    ind.setListener(&r);
    ind.setAktif(true);
    ind.start();
    ASSERT_TRUE(r.waitFor([&] { return r.status >= 2; }));
    ind.setKeepGoing(false);
    ind.start();
    EXPECT_EQ(r.get(r.durdu), 1) << "the old thread ended before the new one began";
    int before = r.get(r.status);
    ASSERT_TRUE(r.waitFor([&] { return r.status >= before + 3; })) << "the restart was lost";
    EXPECT_TRUE(ind.running());
    EXPECT_EQ(r.get(r.araniyor), 2);
    EXPECT_EQ(r.get(r.bulundu), 2);
    ind.stop();
    EXPECT_EQ(r.get(r.durdu), 2);
    EXPECT_FALSE(SerialComm::getComm(PORT_A)->acquired());
}

// A driver whose search raises something that is not a std::exception.
class RaisingSearch : public Indikator {
public:
    RaisingSearch() : Indikator("Test") {}
    // stop() in the destructor ends the thread before the members it uses go away.
    ~RaisingSearch() override { stop(); }
    // Counts each call before throwing an int. The test uses the count to prove that only one
    // search ran.
    bool ara() override
    {
        ++searches;
        throw 42;
    }
    std::atomic<int> searches{0};

protected:
    std::unique_ptr<Indikator> yeni() const override { return std::make_unique<RaisingSearch>(); }
};

// With surekliAra off, a search that throws something other than a std::exception must end the
// thread once, just as a search that finds nothing would, after exactly one call.
TEST_F(IndikatorSessionTest, ASearchThatRaisesAnythingEndsLikeANotFound)
{
    IndikatorAramaAyarlari once;
    once.surekliAra = false;
    ayarla(once);
    Recorder r;
    RaisingSearch ind;
    ind.setListener(&r);
    ind.start();
    ASSERT_TRUE(r.waitFor([&] { return r.durdu == 1; }));
    EXPECT_EQ(ind.searches, 1);
    ind.stop();
    EXPECT_FALSE(ind.running());
}

// Voluntary context switches of one thread of this process.
long wakeUps(pid_t tid)
{
    // Reads the Linux per-thread status file. rfind at position 0 is a prefix test for the
    // counter's line. The result is -1 if the file or the line cannot be read.
    std::ifstream f("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

// Records the id of the thread delivering readings, so the test can read that thread's switch
// count.
class ThreadRecorder : public Recorder {
public:
    void onIndikatorStatus(Indikator& i, const IndikatorStatus& s) override
    {
        tid = static_cast<pid_t>(::gettid());
        Recorder::onIndikatorStatus(i, s);
    }
    std::atomic<pid_t> tid{0};
};

// With a 100 ms period, a one-second window must bring at least 8 readings. The thread may sleep
// at most three times per reading plus 5. For example, 10 readings allow 35 wake-ups.
TEST_F(IndikatorSessionTest, FollowingAContinuousIndicatorSleepsOncePerFrame)
{
    sim::Simulator device(Aile::R310);
    device.setPeriod(100ms);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
    ThreadRecorder r;
    FEXAR310Indikator ind;
    ind.setListener(&r);
    ind.setAktif(true);
    ind.start();
    ASSERT_TRUE(r.waitFor([&] { return r.status >= 2; }));
    // tid is set by the status callbacks, and waitFor has already seen two of them, so it names
    // the indikator thread here.
    long before = wakeUps(r.tid);
    int statuses = r.get(r.status);
    std::this_thread::sleep_for(1s);
    long wakes = wakeUps(r.tid) - before;
    statuses = r.get(r.status) - statuses;
    ind.stop();
    EXPECT_GE(statuses, 8);
    // about one wake-up per frame, where one per byte and per idle 10 ms made 260
    EXPECT_LE(wakes, 3 * statuses + 5);
}

// A steady display repeats its frame; every change of it must still come
// through, also back to a frame seen before.
TEST_F(IndikatorSessionTest, EveryChangeOfTheDisplayReachesTheListener)
{
    sim::Simulator device(Aile::R310);
    device.setPeriod(20ms);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
    Recorder r;
    FEXAR310Indikator ind;
    ind.setListener(&r);
    ind.setAktif(true);
    // weight and division are what the driver must report for each display. weighable is what the
    // reading's tartiYapilabilir must say.
    struct Step {
        sim::Gosterge shown;
        Agirlik weight, division;
        bool weighable;
    } steps[] = {
        {{.brut = 1250}, Agirlik::withoutDivision(1250, "kg", 0), Agirlik::withoutDivision(1, "kg", 0), true},
        {{.brut = 1300, .stable = false}, Agirlik::withoutDivision(1300, "kg", 0), Agirlik::withoutDivision(1, "kg", 0), false},
        {{.brut = 1234, .nokta = 2}, Agirlik::withoutDivision(1234, "kg", 2), Agirlik::withoutDivision(1, "kg", 2), true},
        {{.brut = 1250}, Agirlik::withoutDivision(1250, "kg", 0), Agirlik::withoutDivision(1, "kg", 0), true},
    };
    ind.start();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.weight.str());
        device.set(step.shown);
        // Matching on both weight and stability is needed because the second step differs from the
        // first in both. Matching on weight alone would not show that stability came through.
        ASSERT_TRUE(r.waitFor([&] {
            return r.last && r.last->agirlik == step.weight && r.last->stability == step.shown.stable;
        }));
        {
            std::lock_guard l(r.m);
            EXPECT_EQ(r.last->tartiYapilabilir, step.weighable);
            EXPECT_EQ(r.last->indikator, &ind);
        }
        EXPECT_EQ(ind.taksimat(), step.division);
        auto last = ind.lastStatus();
        ASSERT_TRUE(last);
        EXPECT_EQ(last->agirlik, step.weight);
    }
    // a division cleared meanwhile (as a lost connection clears it) comes back
    // with the same frame
    ind.setTaksimat(std::nullopt);
    int seen = r.get(r.status);
    ASSERT_TRUE(r.waitFor([&] { return r.status > seen + 1; }));
    EXPECT_EQ(ind.taksimat(), Agirlik::withoutDivision(1, "kg", 0));
    ind.stop();
}

// What the indicator's texts are made of changes its identity version: a new
// nickname, the found port and serial number, the lost connection. Readings
// leave it, and no two indicators share one.
TEST_F(IndikatorSessionTest, TheIdentityVersionFollowsWhatItsTextsShow)
{
    sim::Simulator device(Aile::R310);
    device.setPeriod(20ms);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
    FEXAR310Indikator ind, baska;
    EXPECT_NE(ind.kimlikSurumu(), baska.kimlikSurumu());
    auto degisir = [&](const char* ne, auto&& f, bool beklenen) {
        const auto once = ind.kimlikSurumu();
        f();
        EXPECT_EQ(ind.kimlikSurumu() != once, beklenen) << ne;
    };
    degisir("nickname", [&] { ind.setTakmaIsim("KANTAR"); }, true);
    // An ASSERT inside the lambda returns only from the lambda, so degisir still compares the
    // versions after a failed search.
    degisir("found", [&] { ASSERT_TRUE(ind.ara()); }, true);
    degisir("reading", [&] { ind.getStatus(); }, false);
    degisir("released", [&] { ind.releaseConnection(); }, true);
    degisir("found again", [&] { ASSERT_TRUE(ind.ara()); }, true);
    degisir("stopped", [&] { ind.stop(); }, true);
    EXPECT_NE(ind.kimlikSurumu(), baska.kimlikSurumu());
}

// str() gives a fixed text per driver until a nickname replaces it. kopyala() keeps the dynamic
// type and the nickname. A fresh Baykon copy is not in continuous mode, while a Q5 copy is. The
// class default division is 1 kg.
TEST(IndikatorIdentity, TextFormAndCopies)
{
    FEXAR310Indikator r310;
    FEXAQ5Indikator q5;
    BaykonIndikator baykon;
    LeonIndikator leon;
    EXPECT_EQ(r310.str(), "FEXA R310");
    EXPECT_EQ(q5.str(), "FEXA Q7");
    EXPECT_EQ(baykon.str(), "Baykon");
    EXPECT_EQ(leon.str(), "Leon");
    baykon.setTakmaIsim("Kantar 1");
    EXPECT_EQ(baykon.str(), "Kantar 1");
    auto copy = baykon.kopyala();
    EXPECT_NE(dynamic_cast<BaykonIndikator*>(copy.get()), nullptr);
    EXPECT_EQ(copy->str(), "Kantar 1");
    EXPECT_FALSE(copy->surekliModda());
    EXPECT_TRUE(q5.kopyala()->surekliModda());
    EXPECT_EQ(Indikator::DEFAULT_TAKSIMAT(), Agirlik::withoutDivision(1, "kg", 0));
    // Stopping an indicator that never started returns at once.
    auto t = clock_type::now();
    r310.stop();
    EXPECT_LT(clock_type::now() - t, 50ms);
}


// A long pause shows where it goes: between exchanges, never between a reading
// and its delivery to the listener.
class YavasBaykon : public BaykonIndikator {
protected:
    // A 0.6 s pause between polls, long enough to tell where the driver waits.
    double sorguAraligi() const override { return 0.6; }
};

// Logs the weight and time of each reading and the thread's switch count at that moment, all under
// m. With yavas set, every seventh logged reading sleeps while holding m. The base callback then
// locks m again only after the inner scope has released it.
class ZamanliRecorder : public Recorder {
public:
    void onIndikatorStatus(Indikator& i, const IndikatorStatus& s) override
    {
        {
            std::lock_guard l(m);
            tid = static_cast<long>(::gettid());
            if (s.agirlik)
                teslimler.emplace_back(s.agirlik->deger(), clock_type::now());
            uyanmalar.push_back(gonulluGecisler(tid));
            // Only readings that carry a weight are logged, so the seventh, fourteenth and later
            // logged readings are the slow ones.
            if (yavas && teslimler.size() % 7 == 0)
                std::this_thread::sleep_for(yavas.value());
        }
        Recorder::onIndikatorStatus(i, s);
    }
    // The thread's voluntary context switches: how often it went to sleep.
    static long gonulluGecisler(long tid)
    {
        std::ifstream f("/proc/self/task/" + std::to_string(tid) + "/status");
        std::string line;
        while (std::getline(f, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                return std::stol(line.substr(line.find(':') + 1));
        return -1;
    }
    std::vector<std::pair<long long, clock_type::time_point>> teslimler;
    std::vector<long> uyanmalar;  // at each reading
    long tid = 0;
    // every seventh reading takes this long, longer than a frame
    std::optional<std::chrono::milliseconds> yavas;
};

// Every frame and every reply carries a weight of its own, one above the last;
// the moment each starts is kept by weight.
struct NumaraliCerceveler {
    // At each frame start, the hook stores the time under the weight the frame carries and then
    // raises the shown gross by one. Every frame or reply can therefore be traced back to when it
    // began. A weight shown twice would overwrite its time.
    explicit NumaraliCerceveler(sim::Simulator& d) : device(d)
    {
        device.onFrameStart([this](clock_type::time_point t) {
            sim::Gosterge g = device.gosterge();
            {
                std::lock_guard l(m);
                baslangiclar[g.brut] = t;
            }
            ++g.brut;
            device.set(g);
        });
    }
    // The hook captures this, so it is removed before the object goes away. The simulator,
    // declared earlier, outlives it.
    ~NumaraliCerceveler() { device.onFrameStart({}); }
    sim::Simulator& device;
    std::mutex m;
    std::map<long long, clock_type::time_point> baslangiclar;
};

// Each reading after the first must reach the listener within 300 ms of its frame starting, yet
// consecutive readings stay at least 550 ms apart. Both together show that the 0.6 s pause falls
// between exchanges, not between a reply and its delivery.
TEST_F(IndikatorSessionTest, AReadingIsDeliveredBeforeThePause)
{
    util::setTaksimat(Agirlik::withoutDivision(1, "kg", 0));
    sim::Simulator device(Aile::BaykonSorgu);
    NumaraliCerceveler cerceveler(device);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
    ZamanliRecorder r;
    YavasBaykon ind;
    ind.setListener(&r);
    ind.setAktif(true);
    ind.start();
    ASSERT_TRUE(r.waitFor([&] { return r.status >= 4; }, 8000ms));
    EXPECT_EQ(ind.interval(), 0.6);
    ind.stop();
    // The hook is removed before the log is read, so no further frame changes the map.
    device.onFrameStart({});
    std::vector<std::pair<long long, clock_type::time_point>> teslimler;
    {
        std::lock_guard l(r.m);
        teslimler = r.teslimler;
    }
    ASSERT_GE(teslimler.size(), 4u);
    // cerceveler.m is held while the map is read, matching the hook's own locking.
    std::lock_guard l(cerceveler.m);
    for (std::size_t k = 1; k < teslimler.size(); ++k) {
        const auto& [agirlik, zaman] = teslimler[k];
        ASSERT_TRUE(cerceveler.baslangiclar.count(agirlik)) << agirlik;
        // The reply is read in well under the pause; delivery follows at once.
        EXPECT_LT(zaman - cerceveler.baslangiclar.at(agirlik), 300ms) << "reading " << k;
        // Exchanges still keep the pause apart.
        EXPECT_GE(zaman - teslimler[k - 1].second, 550ms) << "reading " << k;
    }
    util::setTaksimat(std::nullopt);
}

// The pause is one wait, not a sleep in steps, and a stop still ends it at once.
TEST_F(IndikatorSessionTest, ThePauseSleepsOnceAndAStopEndsIt)
{
    // With readings at index 1 onward, the average number of sleeps per exchange must stay at or
    // below 12. A stop issued 200 ms into a pause must return within 200 ms.
    util::setTaksimat(Agirlik::withoutDivision(1, "kg", 0));
    sim::Simulator device(Aile::BaykonSorgu);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
    ZamanliRecorder r;
    YavasBaykon ind;
    ind.setListener(&r);
    ind.setAktif(true);
    ind.start();
    ASSERT_TRUE(r.waitFor([&] { return r.status >= 5; }, 10000ms));
    std::vector<long> uyanmalar;
    {
        std::lock_guard l(r.m);
        uyanmalar = r.uyanmalar;
    }
    ASSERT_GE(uyanmalar.size(), 5u);
    // A negative value means the status file could not be read, and the count would be
    // meaningless.
    ASSERT_GE(uyanmalar[1], 0);
    // Each exchange: two requests answered and one pause of 0.6 s. In steps of
    // 10 ms the pause alone would sleep some sixty times.
    const double ortalama = static_cast<double>(uyanmalar.back() - uyanmalar[1]) /
                            static_cast<double>(uyanmalar.size() - 2);
    // Counts from index 1 to the last give size minus 2 intervals. For example, values of 10 at
    // index 1 and 40 at index 4 give 30 / 3 = 10.
    EXPECT_LE(ortalama, 12.0);
    // Stopped in the middle of a pause.
    std::this_thread::sleep_for(200ms);
    auto t = clock_type::now();
    ind.stop();
    EXPECT_LT(clock_type::now() - t, 200ms);
    util::setTaksimat(std::nullopt);
}

// Read back to back, a continuous output gives every frame, in order, also when
// a reading now and then keeps the listener longer than a frame.
TEST_F(IndikatorSessionTest, ContinuousDriversReadEveryFrameInOrder)
{
    // Each continuous family starts at a gross of 100 and numbers its frames upward. At least 40
    // readings must follow one another by exactly one, with interval() at 0 and the driver still
    // in continuous mode.
    for (Aile aile : {Aile::BaykonSurekli, Aile::R310, Aile::Leon, Aile::Q5}) {
        SCOPED_TRACE(static_cast<int>(aile));
        sim::Simulator device(aile);
        device.setPeriod(20ms);
        sim::Gosterge g;
        g.brut = 100;
        device.set(g);
        NumaraliCerceveler cerceveler(device);
        sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
        ZamanliRecorder r;
        // 30 ms is longer than the 20 ms frame period. Each seventh reading therefore holds the
        // thread across a frame, which still must not be lost or reordered.
        r.yavas = 30ms;
        auto ind = driverFor(aile);
        ind->setListener(&r);
        ind->setAktif(true);
        ind->start();
        ASSERT_TRUE(r.waitFor([&] { return r.status >= 40; }, 10000ms));
        ind->stop();
        EXPECT_TRUE(ind->surekliModda());
        EXPECT_EQ(ind->interval(), 0);
        std::lock_guard l(r.m);
        ASSERT_GE(r.teslimler.size(), 40u);
        // the first reading after the search may follow the probe's frame by more than one
        for (std::size_t k = 2; k < r.teslimler.size(); ++k)
            ASSERT_EQ(r.teslimler[k].first, r.teslimler[k - 1].first + 1) << "reading " << k;
    }
}

// Before any search, interval() gives SORGU_ARALIGI. After ara(), it drops to 0 for continuous
// output and stays at SORGU_ARALIGI for polled output.
TEST_F(IndikatorSessionTest, APolledBaykonPausesAContinuousOneDoesNot)
{
    util::setTaksimat(Agirlik::withoutDivision(1, "kg", 0));
    for (Aile aile : {Aile::BaykonSurekli, Aile::BaykonSorgu}) {
        SCOPED_TRACE(static_cast<int>(aile));
        sim::Simulator device(aile);
        device.setPeriod(20ms);
        sim::PortMap map(sim::PortMap::Ports{{PORT_A, device.path()}});
        BaykonIndikator ind;
        EXPECT_EQ(ind.interval(), BaykonIndikator::SORGU_ARALIGI);
        ASSERT_TRUE(ind.ara());
        EXPECT_EQ(ind.surekliModda(), aile == Aile::BaykonSurekli);
        EXPECT_EQ(ind.interval(), aile == Aile::BaykonSurekli ? 0 : BaykonIndikator::SORGU_ARALIGI);
        ind.stop();
    }
    util::setTaksimat(std::nullopt);
}

}  // namespace
}  // namespace zozere
