// The indicator search against simulated indicators on pseudo-terminals.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "dalmora/presenter/indikatorarama.h"
#include "indicator_sim.h"
#include "kur_fake.h"
#include "model/comm.h"
#include "model/indikator_baykon.h"
#include "model/indikator_fexa.h"
#include "model/indikator_leon.h"

namespace zozere::test {
namespace {

using namespace std::chrono_literals;
using sim::Aile;

// Runs IndikatorArama::indikatorAra against simulated indicators on pseudo-terminals, with
// sim::PortMap making the port names below lead to the simulators' paths for as long as the map
// lives. Each test passes one AramaView as both constructor arguments and calls the search, which
// returns only when it has ended. The test then compares the rows the view's list received with
// the drivers indikatorList returns. The fixture's destructor clears the settings source and the
// family list after every test, and hicbirPortTutulmuyor checks that no SerialComm is still
// acquired. PORT_A and PORT_B are the names the search sees, not the simulators' own paths.
const std::string PORT_A = "/dev/ttyUSB3";
const std::string PORT_B = "/dev/ttyUSB4";

class KurArama : public ::testing::Test {
protected:
    // Runs after each test body, so a test that sets the settings source or the family list
    // through these static setters does not carry them into the next test.
    ~KurArama() override
    {
        setIndikatorAramaAyarlariKaynagi({});
        IndikatorArama::setAileler({});
    }
    // No serial port may be left held by anybody.
    static void hicbirPortTutulmuyor()
    {
        // Covers every SerialComm registered in the process, not only the ones these tests mapped,
        // and puts the port name into each failure message.
        for (SerialComm* c : SerialComm::getAllComm())
            EXPECT_FALSE(c->acquired()) << c->port();
    }
    // Column 0 holds the indicator's name and column 1 its port, so each entry reads as name@port.
    std::vector<std::string> adlar() const
    {
        std::vector<std::string> out;
        for (const auto& r : view.liste.satirlar())
            out.push_back(r[0] + "@" + r[1]);
        return out;
    }
    // One view per test, passed twice to IndikatorArama, so every report of the search lands here.
    AramaView view;
};

// Two simulators of one family give two rows in port order, one driver each, and exactly one
// waiting message for the whole search.
TEST_F(KurArama, TwoOfOneFamilyOnTwoPorts)
{
    sim::Simulator a(Aile::R310), b(Aile::R310);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, a.path()}, {PORT_B, b.path()}});
    IndikatorArama arama(view, view);
    arama.indikatorAra();
    EXPECT_EQ(adlar(), (std::vector<std::string>{"FEXA R310@" + PORT_A, "FEXA R310@" + PORT_B}));
    ASSERT_EQ(arama.indikatorList().size(), 2u);
    EXPECT_FALSE(arama.indikatorAraniyor());
    EXPECT_EQ(view.liste.beklemeMesajlari, std::vector<std::string>{"Searching indicators. Please wait..."});
    hicbirPortTutulmuyor();
}

// Four families on four ports: the rows follow the order of the family list rather than the port
// order, so ttyS4 comes first and ttyS1 last.
TEST_F(KurArama, OneOfEachFamilyInFamilyOrder)
{
    sim::Simulator leon(Aile::Leon), baykon(Aile::BaykonSurekli), q5(Aile::Q5), r310(Aile::R310);
    sim::PortMap map(sim::PortMap::Ports{{"/dev/ttyS1", leon.path()},
                      {"/dev/ttyS2", baykon.path()},
                      {"/dev/ttyS3", q5.path()},
                      {"/dev/ttyS4", r310.path()}});
    IndikatorArama arama(view, view);
    arama.indikatorAra();
    auto rows = view.liste.satirlar();
    ASSERT_EQ(rows.size(), 4u);
    auto list = arama.indikatorList();
    ASSERT_EQ(list.size(), 4u);
    // Brand, a blank and the model the device reported.
    EXPECT_EQ(adlar(), (std::vector<std::string>{"FEXA R310@/dev/ttyS4", "FEXA " + list[1]->model() + "@/dev/ttyS3",
                                                 "Baykon@/dev/ttyS2", "Leon@/dev/ttyS1"}));
    // list[0] is checked by its row name above; these casts check that the other three drivers
    // have the expected classes in the same order.
    EXPECT_NE(dynamic_cast<FEXAQ5Indikator*>(list[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<BaykonIndikator*>(list[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<LeonIndikator*>(list[3].get()), nullptr);
    // The row shows what the driver reported.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i][2], list[i]->seriNo());
        // Columns 4 and 3 are empty strings when the driver reports no value.
        EXPECT_EQ(rows[i][4], list[i]->taksimat() ? list[i]->taksimat()->str() : "");
        EXPECT_EQ(rows[i][3], list[i]->ceker() ? list[i]->ceker()->str() : "");
    }
    hicbirPortTutulmuyor();
}

TEST_F(KurArama, NothingAttachedGivesAnEmptyList)
{
    sim::PortMap map(sim::PortMap::Ports{});
    IndikatorArama arama(view, view);
    auto t0 = std::chrono::steady_clock::now();
    arama.indikatorAra();
    // With nothing mapped, the search must give up on each port quickly rather than waiting out
    // long timeouts.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 10s);
    EXPECT_TRUE(view.liste.satirlar().empty());
    EXPECT_TRUE(arama.indikatorList().empty());
    hicbirPortTutulmuyor();
}

TEST_F(KurArama, ExcludedPortIsNeverOpened)
{
    sim::Simulator a(Aile::R310);
    sim::Pty haric;
    const int once = haric.baud();
    // A driver that opened the port at 9600 would leave a pty already at 9600 unchanged, and the
    // check below could not tell.
    ASSERT_NE(once, 9600);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, a.path()}, {PORT_B, haric.path()}});
    setIndikatorAramaAyarlariKaynagi([] {
        IndikatorAramaAyarlari s;
        s.aranmayacakAdresler = {PORT_B};
        return s;
    });
    // One family only, so the search has just one driver to try on the ports it does open.
    IndikatorArama::setAileler({[] { return std::make_shared<FEXAR310Indikator>(); }});
    IndikatorArama arama(view, view);
    arama.indikatorAra();
    EXPECT_EQ(adlar(), std::vector<std::string>{"FEXA R310@" + PORT_A});
    EXPECT_EQ(haric.baud(), once);
    // An empty read means no byte was ever written to the excluded port.
    EXPECT_EQ(haric.read(10), "");
}

TEST_F(KurArama, CancelAtRandomMomentsKeepsTheRowsFoundAndLeavesNothingBehind)
{
    sim::Simulator a(Aile::R310), b(Aile::BaykonSurekli);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, a.path()}, {PORT_B, b.path()}});
    // A fixed seed gives the same eight delays on every run, so a failing round can be repeated.
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> gecikme(0, 400);
    for (int tur = 0; tur < 8; ++tur) {
        SCOPED_TRACE(tur);
        AramaView v;
        IndikatorArama arama(v, v);
        std::thread iptalci;
        std::chrono::steady_clock::time_point iptalAni;
        const int ms = gecikme(rng);
        // The search calls onWait with its cancel function when the waiting dialog would appear,
        // and the cancel comes from a second thread, as a button press would.
        v.liste.onWait = [&](std::function<void()> cancel) {
            // The Cancel button runs on the GUI thread: here, after a pause.
            iptalci = std::thread([&, cancel, ms] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                iptalAni = std::chrono::steady_clock::now();
                cancel();
            });
        };
        arama.indikatorAra();
        auto kapandi = std::chrono::steady_clock::now();
        // The join must come before iptalAni is read, because the canceller thread writes it.
        iptalci.join();
        // The bound applies only when the cancel came before the search returned; if the search
        // had already finished, the cancel had nothing to stop.
        if (iptalAni < kapandi) {
            EXPECT_LT(kapandi - iptalAni, 1s);
        }
        EXPECT_FALSE(arama.indikatorAraniyor());
        // Every row stands for a driver found, in the same order.
        auto rows = v.liste.satirlar();
        auto list = arama.indikatorList();
        ASSERT_EQ(rows.size(), list.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i][0], IndikatorArama::indikatorAdi(*list[i]));
        hicbirPortTutulmuyor();
    }
}

TEST_F(KurArama, FoundDriverKeepsItsPortSoTheNextFamilyNeverProbesIt)
{
    // One R310 and nothing else: the Baykon driver must not see the R310's port.
    sim::Simulator a(Aile::R310);
    sim::PortMap map(sim::PortMap::Ports{{PORT_A, a.path()}});
    std::atomic<int> baykonDenemesi{0};
    // Counts how often its probe starts while PORT_A is registered but not acquired, then probes
    // as a normal driver would.
    class BaykonSayan : public BaykonIndikator {
    public:
        explicit BaykonSayan(std::atomic<int>& n) : n_(n) {}
        bool ara() override
        {
            for (SerialComm* c : SerialComm::getAllComm())
                if (c->port() == PORT_A && !c->acquired())
                    ++n_;
            return BaykonIndikator::ara();
        }

    private:
        std::atomic<int>& n_;
    };
    IndikatorArama::setAileler({[] { return std::make_shared<FEXAR310Indikator>(); },
                                [&] { return std::make_shared<BaykonSayan>(baykonDenemesi); }});
    IndikatorArama arama(view, view);
    arama.indikatorAra();
    EXPECT_EQ(adlar(), std::vector<std::string>{"FEXA R310@" + PORT_A});
    // Zero means PORT_A stayed acquired by the driver found first for the whole time the second
    // family searched.
    EXPECT_EQ(baykonDenemesi.load(), 0);
    hicbirPortTutulmuyor();
}

}  // namespace
}  // namespace zozere::test
