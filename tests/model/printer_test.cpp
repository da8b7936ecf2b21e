/*
 * Tests printers at the byte level: text encoding and %(0x..)s escapes, paper-length commands, and
 * golden tickets in English and Turkish. They also cover user variables and the PrintJob protocol,
 * through HookPrinter, which records each hook it runs. The spooler printer's call order and
 * failures are checked through the recording spooler. The direct-port printer is run on a fake
 * parallel port, on SlowComm and on a serial port backed by a pty. The spooler printer's bytes are
 * the reference that each direct-port ticket must equal. Worker steps a job on its own thread, so
 * the tests can check retries and cancelling while a job waits.
 */
#include "printer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "comm.h"
#include "indicator_sim.h"
#include "launcher.h"
#include "log.h"
#include "parallelport.h"
#include "printer_fixture.h"
#include "zozereexception.h"

namespace zozere {
namespace {

using test::FormatScope;
using test::SpoolerScope;

// Only a ZozereException is caught; any other exception goes on to the test.
std::string message(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ZozereException& e) {
        return e.message();
    }
    return "no exception";
}

// The bytes of a job on the spooler printer.
std::string spoolerBytes(const std::function<std::unique_ptr<PrintJob>(Printer&)>& make, const char* kagit = "4")
{
    SpoolerScope spooler;
    SistemESCPPrinter p(kagit);
    auto job = make(p);
    test::runAll(*job);
    return spooler.kayit.data;
}

CiftTarti turkceTarti(bool cikis)
{
    CiftTarti c = cikis ? test::cikisTarti("06 ÇĞ 123", "ŞÜKRÜ İĞDE") : test::girisTarti("06 ÇĞ 123", "ŞÜKRÜ İĞDE");
    // Three code values mix dotted and dotless i with the other Turkish letters.
    c.setKodlar(test::kodlar({{"Firma", "doğan iş"}, {"Mal Cinsi", "çakıl"}, {"Geliş Yeri", "ığdır"}}));
    return c;
}

// ---------------------------------------------------------------------------
// Encoding, escapes, paper length

TEST(ESCPPrinterTest, EncodingAndByteEscapes)
{
    struct {
        const char* text;
        const char* encoding;
        std::string bytes;
    } cases[] = {
        {"aş", "CP819", "a?"},
        {"şİğĞıç", "CP857", "\x9f\x98\xa7\xa6\x8d\x87"},
        {"çü€", "CP819", "\xe7\xfc?"},
        {"%(0x1B)s%(0x40)s", "CP857", "\x1b\x40"},
        {"%(0x00)s|%(0xFF)s", "CP819", std::string("\0|\xff", 3)},
        {"%%|100%|%(0x1b)s|%(0x1", "CP819", "%|100%|%(0x1b)s|%(0x1"},
        {"ş%(0x25)s", "UTF-8", "\xc5\x9f%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ESCPPrinter::kacislariCoz(ESCPPrinter::kodla(c.text, c.encoding)), c.bytes);
    }
    EXPECT_EQ(SistemESCPPrinter().encoding(), "CP819");
    test::LanguageScope tr("tr");
    // The spooler printer uses CP819 in English and CP857 in Turkish; the HTML printer uses UTF-8
    // in either language.
    EXPECT_EQ(SistemESCPPrinter().encoding(), "CP857");
    EXPECT_EQ(HTMLPrinter().encoding(), "UTF-8");
}

TEST(ESCPPrinterTest, PaperLengths)
{
    // The keys are sorted as strings, so "11" comes before "3".
    EXPECT_EQ(EpsonBasePrinter::KAGIT_BOYLARI(),
              (std::vector<std::string>{"11", "12", "14", "17", "3", "3.5", "4", "5.5", "6", "7", "70/6", "8", "8.5"}));
    struct {
        const char* key;
        int lines;
    } cases[] = {{"4", 24}, {"70/6", 70}, {"17", 102}, {"3", 18}};
    for (const auto& c : cases)
        EXPECT_EQ(EpsonBasePrinter(c.key).kagitBoyuAyarlamaString(),
                  std::string("\x1b\x32\x1b\x43") + static_cast<char>(c.lines));
}

// ---------------------------------------------------------------------------
// Golden tickets

struct GoldenCase {
    const char* file;
    // The language that is active while the ticket is printed.
    const char* dil;
    bool cikis;
    // Passed as fis's second argument; only the kopya case sets it.
    bool tekrar;
    // Selects the Turkish sample data, which can be printed in either language.
    bool turkce;
};

TEST(ESCPPrinterTest, GoldenTickets)
{
    const GoldenCase cases[] = {
        {"giris_en.bin", "en", false, false, false},
        {"cikis_en.bin", "en", true, false, false},
        {"giris_tr.bin", "tr", false, false, true},
        {"cikis_tr_kopya.bin", "tr", true, true, true},
        {"giris_en_turkce_veri.bin", "en", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        test::LanguageScope dil(c.dil);
        FormatScope scope(FisFormat(), {Satir("FEXA KANTAR", true, false), Satir("İzmir", false, false),
                                        Satir("tel 123", false, true)});
        CiftTarti t = c.turkce ? turkceTarti(c.cikis) : (c.cikis ? test::cikisTarti() : test::girisTarti());
        // Each case compares its own golden file; the header gives one line in each of the three
        // forms.
        test::expectGolden(c.file, spoolerBytes([&](Printer& p) { return p.fis(t, c.tekrar); }));
    }
}

TEST(ESCPPrinterTest, GoldenUserVariableAndEscapes)
{
    // FIRMA is a user variable whose text holds other variables. A1 is padded to 8 characters, and
    // START, FF and the 0x escapes appear in one format.
    FisFormat f("%(START)s%(FIRMA)s%(0x1B)s%(0x40)s\n%(A1)-8s|%(CODE_FIELD_1_VALUE)s%(FF)s", "",
                {TextDegisken("FIRMA", "%(TICKET_NR)s/%(LICENSE_PLATE)s ")});
    FormatScope scope(f);
    CiftTarti t = test::girisTarti();
    // This code value looks like an escape, to check that values are never decoded.
    t.setKodlar(test::kodlar({{"Firma", "%50 %(0x41)s"}}));
    std::string b = spoolerBytes([&](Printer& p) { return p.girisTartiFisi(t); });
    test::expectGolden("kullanici_degiskeni.bin", b);
    // a percent sign in a code value prints as it is, never as an escape
    EXPECT_NE(b.find("%50 %(0X41)S"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Job protocol

class HookPrinter : public EpsonBasePrinter {
public:
    std::vector<std::string> hooks;
    // _yaz's Yazim returns true this many times and then false, so pauses = 3 gives four "adim"
    // hooks.
    int pauses = 3;
    void _basla() override { hooks.push_back("basla"); }
    std::unique_ptr<Yazim> _yaz(std::string text) override
    {
        struct Y : Yazim {
            int n;
            HookPrinter& p;
            Y(int n, HookPrinter& p) : n(n), p(p) {}
            bool devam() override
            {
                p.hooks.push_back("adim");
                return n-- > 0;
            }
        };
        // Records only whether the text is empty, not its bytes.
        hooks.push_back("yaz " + std::to_string(text.size() > 0));
        return std::make_unique<Y>(pauses, *this);
    }
    void _bitir() override { hooks.push_back("bitir"); }
    void _sonlandir() noexcept override { hooks.push_back("sonlandir"); }
};

TEST(PrintJobTest, HooksOnSuccessFailureAndCancel)
{
    FormatScope scope;
    {
        HookPrinter p;
        auto job = p.girisTartiFisi(test::girisTarti());
        EXPECT_TRUE(p.hooks.empty()) << "making a job does no work";
        // Three steps return true and the fourth returns false. The first step runs basla, _yaz
        // and the first devam, and the fourth runs the last devam and bitir.
        EXPECT_EQ(test::runAll(*job), 4);
        job->close();
        EXPECT_FALSE(job->step());
        // sonlandir runs once, after the other hooks.
        EXPECT_EQ(p.hooks, (std::vector<std::string>{"basla", "yaz 1", "adim", "adim", "adim", "adim", "bitir",
                                                     "sonlandir"}));
    }
    {
        HookPrinter p;
        auto job = p.girisTartiFisi(test::girisTarti());
        EXPECT_TRUE(job->step());
        job->cancel();
        EXPECT_FALSE(job->step());
        job->close();
        // Cancelling skips the remaining devam calls and bitir, but sonlandir still runs.
        EXPECT_EQ(p.hooks, (std::vector<std::string>{"basla", "yaz 1", "adim", "sonlandir"}));
    }
    {
        HookPrinter p;
        auto job = p.girisTartiFisi(test::girisTarti());
        job->step();
        job->close();
        job->close();
        // A second close runs sonlandir no second time.
        EXPECT_EQ(p.hooks, (std::vector<std::string>{"basla", "yaz 1", "adim", "sonlandir"}));
    }
    {
        HookPrinter p;
        p.girisTartiFisi(test::girisTarti())->close();
        { auto unused = p.cikisTartiFisi(test::cikisTarti()); }
        // A job that was never stepped runs no hook at all, whether closed or only destroyed.
        EXPECT_TRUE(p.hooks.empty()) << "a job never stepped runs no hook";
    }
    {
        // Replaces the format that FormatScope installed; the unknown variable fails in the first
        // step, after basla and before _yaz.
        FisFormat::setInstance(std::make_shared<FisFormat>("%(NOPE)s", ""));
        HookPrinter p;
        auto job = p.girisTartiFisi(test::girisTarti());
        EXPECT_EQ(message([&] { job->step(); }), "Ticket format is not valid.");
        // After the failure the job has ended: the next step returns false, and only sonlandir is
        // added.
        EXPECT_FALSE(job->step());
        EXPECT_EQ(p.hooks, (std::vector<std::string>{"basla", "sonlandir"}));
    }
}

TEST(PrintJobTest, BaseAndFisChoice)
{
    FormatScope scope;
    Printer base;
    // The base Printer is never ready, builds no ticket job and has no default format.
    EXPECT_EQ(message([&] { base.isReady(); }), "Printer Error");
    EXPECT_EQ(base.fis(test::girisTarti()), nullptr);
    EXPECT_EQ(base.getDefaultGirisTartiFisFormati(), "");
    SistemESCPPrinter s;
    // The spooler printer returns the shared default exit format for the "A5" type too.
    EXPECT_EQ(s.getDefaultCikisTartiFisFormati("A5"), FisFormat::DEFAULT_CIKIS_TARTI_FISI_FORMATI());
    // fis: exit ticket for a finished weighing, entry ticket otherwise
    std::string giris = spoolerBytes([](Printer& p) { return p.fis(test::girisTarti()); });
    std::string cikis = spoolerBytes([](Printer& p) { return p.fis(test::cikisTarti()); });
    // fis chooses the entry ticket for the waiting weighing and the exit ticket for the finished
    // one.
    EXPECT_NE(giris.find("1. WEIGHING"), std::string::npos);
    EXPECT_NE(cikis.find("GROSS"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Spooler printer

TEST(SistemESCPPrinterTest, CallOrderAndFailures)
{
    FormatScope scope;
    // The document name is empty and the type is RAW.
    const std::vector<std::string> all{"getDefaultPrinter", "openPrinter Yazici", "startDocPrinter '' RAW",
                                       "writePrinter",      "endDocPrinter",      "closePrinter"};
    struct {
        const char* failAt;
        std::vector<std::string> calls;
    } cases[] = {
        {"", all},
        {"getDefaultPrinter", {all[0]}},
        {"openPrinter", {all[0], all[1]}},
        {"startDocPrinter", {all[0], all[1], all[2], all[5]}},
        {"writePrinter", {all[0], all[1], all[2], all[3], all[4], all[5]}},
        {"endDocPrinter", {all[0], all[1], all[2], all[3], all[4], all[5]}},
        {"closePrinter", all},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failAt);
        SpoolerScope spooler;
        spooler.kayit.failAt = c.failAt;
        SistemESCPPrinter p;
        EXPECT_NO_THROW(p.isReady());
        auto job = p.girisTartiFisi(test::girisTarti());
        EXPECT_TRUE(job->step());
        // All six calls are made in the last step; the first step makes none.
        EXPECT_TRUE(spooler.kayit.calls.empty()) << "nothing is sent before the last step";
        if (*c.failAt)
            EXPECT_EQ(message([&] { job->step(); }), "Printer Error");
        else
            EXPECT_FALSE(job->step());
        EXPECT_EQ(spooler.kayit.calls, c.calls);
    }
}

TEST(SistemESCPPrinterTest, ClosedBeforeItsLastStepSendsNothing)
{
    FormatScope scope;
    SpoolerScope spooler;
    SistemESCPPrinter p;
    auto job = p.girisTartiFisi(test::girisTarti());
    EXPECT_TRUE(job->step());
    job->close();
    EXPECT_FALSE(job->step());
    // A job closed before its last step sends nothing, and later steps return false.
    EXPECT_TRUE(spooler.kayit.calls.empty());
}

// ---------------------------------------------------------------------------
// Direct port

class ParallelPrinterTest : public ::testing::Test {
protected:
    // A fresh fake port for each test; the destructor removes the opener again.
    std::shared_ptr<platform::FakeParallelPrinter> fake = platform::installFakeParallelPort();
    ~ParallelPrinterTest() override { platform::setParallelPortOpener({}); }
};

TEST_F(ParallelPrinterTest, WritesTheSpoolerBytesOneByteAStep)
{
    FormatScope scope;
    EpsonUyumluPrinter p(std::make_unique<ParallelComm>(ParallelComm::PORT_LPT1), "4");
    EXPECT_NO_THROW(p.isReady());
    auto job = p.girisTartiFisi(test::girisTarti());
    int steps = test::runAll(*job);
    std::string spooled = spoolerBytes([](Printer& s) { return s.girisTartiFisi(test::girisTarti()); });
    EXPECT_EQ(fake->printedBytes(), spooled);
    // One byte per step: true is returned once per byte and false once at the end.
    EXPECT_EQ(steps, static_cast<int>(spooled.size()) + 1);
}

// A header line is the user's text: its percent signs print as typed on every
// kind of printer, and the variables it names are still filled in.
TEST_F(ParallelPrinterTest, HeaderLinesPrintTheirPercentSignsAsTyped)
{
    // WOFF is built with an explicit length because it contains a NUL byte.
    const std::string WON = "\x1bW\x01", WOFF("\x1bW\x00", 3);
    struct Durum {
        Satir satir;
        std::string escp, html;
    };
    const std::vector<Durum> durumlar = {
        {Satir("%50 INDIRIM KANTAR"), "%50 INDIRIM KANTAR", "%50 INDIRIM KANTAR"},
        {Satir("KANTAR %50 INDIRIM"), "KANTAR %50 INDIRIM", "KANTAR %50 INDIRIM"},
        {Satir("KANTAR 100%", true, false), WON + "KANTAR 100%" + WOFF, "<h1>KANTAR 100%</h1>"},
        {Satir("%", false, true), "\x1b\x0f%\x12", "<h3>%</h3>"},
        {Satir("%% %s %d %(x %(BILINMEYEN)s %(FIS_NO)d"), "%% %s %d %(x %(BILINMEYEN)s %(FIS_NO)d",
         "%% %s %d %(x %(BILINMEYEN)s %(FIS_NO)d"},
        {Satir("%(0x41)s %(FF)s%(TICKET_NR)s 100%"), "A \f 100%", "A \f 100%"},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.satir.text());
        // The exit format names the header as BAŞLIK and the entry format as HEADER; both give the
        // same text.
        FormatScope scope(FisFormat("%(HEADER)s|%(TICKET_NR)s", "%(BAŞLIK)s|%(NET)s"), {d.satir});
        const std::string ticket = spoolerBytes([](Printer& p) { return p.girisTartiFisi(test::girisTarti()); });
        EXPECT_EQ(ticket, d.escp + "|1234");
        EXPECT_EQ(spoolerBytes([](Printer& p) { return p.cikisTartiFisi(test::cikisTarti()); }), d.escp + "|7780");

        EpsonUyumluPrinter direkt(std::make_unique<ParallelComm>(ParallelComm::PORT_LPT1), "4");
        auto job = direkt.girisTartiFisi(test::girisTarti());
        test::runAll(*job);
        // The direct port must print exactly the spooler's bytes.
        EXPECT_EQ(fake->printedBytes(), ticket);
        {
            std::lock_guard l(fake->mutex);
            // Cleared under the fake's mutex, so the next case starts from an empty record.
            fake->printed.clear();
        }

        std::vector<std::string> sayfalar;
        auto eski = platform::setLauncher([&](const std::string&, const std::vector<std::string>& a) {
            sayfalar.push_back(test::readFile(a.at(0)));
            std::filesystem::remove(a.at(0));
        });
        HTMLPrinter html;
        auto hjob = html.girisTartiFisi(test::girisTarti());
        test::runAll(*hjob);
        platform::setLauncher(eski);
        ASSERT_EQ(sayfalar.size(), 1u);
        EXPECT_EQ(sayfalar[0], d.html + "|1234");
    }
}

TEST_F(ParallelPrinterTest, NotReadyStates)
{
    // LPT2 with the default paper length.
    EpsonUyumluPrinter p(std::make_unique<ParallelComm>(ParallelComm::PORT_LPT2));
    struct {
        std::function<void(platform::FakeParallelPrinter&)> set;
        const char* text;
    } cases[] = {
        {[](auto& f) { f.paperOut = true, f.error = false; }, "Printer is out of paper."},
        {[](auto& f) { f.selected = false; }, "Printer is turned off."},
        {[](auto& f) { f.error = false; }, "Communication Error"},
        {[](auto& f) { f.failOpen = true; }, "Communication Error"},
    };
    for (const auto& c : cases) {
        {
            std::lock_guard l(fake->mutex);
            // Each case starts from the same baseline state before its own change.
            fake->selected = fake->error = true;
            fake->paperOut = fake->failOpen = false;
        }
        // Closed between cases so each isReady starts again with the new state.
        p.close();
        {
            std::lock_guard l(fake->mutex);
            c.set(*fake);
        }
        EXPECT_EQ(message([&] { p.isReady(); }), c.text);
    }
}

TEST_F(ParallelPrinterTest, RetriesAByteUntilTakenOrCancelled)
{
    FormatScope scope;
    EpsonUyumluPrinter p(std::make_unique<ParallelComm>(ParallelComm::PORT_LPT1));
    auto job = p.girisTartiFisi(test::girisTarti());
    EXPECT_TRUE(job->step());
    EXPECT_TRUE(job->step());
    // The first step writes no byte; the second writes the first byte.
    EXPECT_EQ(fake->printedBytes().size(), 1u);
    {
        std::lock_guard l(fake->mutex);
        fake->failIo = true;
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(job->step());
    EXPECT_EQ(fake->printedBytes().size(), 1u);
    {
        std::lock_guard l(fake->mutex);
        fake->failIo = false;
    }
    EXPECT_TRUE(job->step());
    // After recovery the held byte goes out, followed by the next one: the first two bytes of the
    // paper-length command.
    EXPECT_EQ(fake->printedBytes(), "\x1b\x32");
    job->cancel();
    EXPECT_FALSE(job->step());
    // After cancel, no further byte is written.
    EXPECT_EQ(fake->printedBytes(), "\x1b\x32");
}

// Steps a job on a worker thread, as the print-progress dialog does.
class Worker {
public:
    explicit Worker(PrintJob& job)
        : job_(job), thread_([this, &job] {
              try {
                  while (job.step()) {
                  }
              } catch (const std::exception&) {
                  failed = true;
              }
              // close runs after any end, failure included, and done is set only after it.
              job.close();
              done = true;
          })
    {
    }
    ~Worker()
    {
        job_.cancel();  // a job that is still retrying ends at its next step
        thread_.join();
    }
    bool waitDone(std::chrono::milliseconds limit)
    {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done;
    }
    std::atomic<bool> done{false}, failed{false};

private:
    PrintJob& job_;
    std::thread thread_;
};

// Records of the debug log (a record may take several lines).
int recordCount(const std::filesystem::path& file)
{
    // A record begins with a timestamp; continuation lines do not match and are not counted.
    static const std::regex start(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3}:)");
    std::ifstream f(file);
    int n = 0;
    for (std::string line; std::getline(f, line);)
        n += std::regex_search(line, start);
    return n;
}

TEST_F(ParallelPrinterTest, ASwitchedOffPrinterIsRetriedCalmly)
{
    FormatScope scope;
    test::TempDir dir;
    std::filesystem::path log = dir.path() / "yazici.log";
    logOpen(log.string(), LogLevel::Debug);
    {
        std::lock_guard l(fake->mutex);
        fake->selected = false;
    }
    EpsonUyumluPrinter p(std::make_unique<ParallelComm>(ParallelComm::PORT_LPT1));
    auto job = p.girisTartiFisi(test::girisTarti());
    int logBefore = 0;
    {
        Worker w(*job);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        int tries;
        {
            std::lock_guard l(fake->mutex);
            tries = fake->selectedPolls;
            fake->selected = true;  // switched on: the job goes on with the same byte
        }
        // In 300 ms the off printer is asked at least 3 and at most 40 times: retried, with a
        // pause between tries.
        EXPECT_GE(tries, 3) << "the byte is retried";
        EXPECT_LE(tries, 40) << "tries without a pause";
        logBefore = recordCount(log);
        // At most 5 log records for all those tries.
        EXPECT_LE(logBefore, 5) << "a log record per try";
        ASSERT_TRUE(w.waitDone(std::chrono::seconds(5)));
        EXPECT_FALSE(w.failed);
    }
    std::string spooled = spoolerBytes([](Printer& s) { return s.girisTartiFisi(test::girisTarti()); });
    // Once switched on, the job goes on from the byte it held, and the whole ticket arrives.
    EXPECT_EQ(fake->printedBytes(), spooled);

    // Switched off again: cancel ends the job while it waits.
    {
        std::lock_guard l(fake->mutex);
        fake->selected = false;
        fake->printed.clear();
    }
    auto second = p.girisTartiFisi(test::girisTarti());
    {
        Worker w(*second);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        auto t = std::chrono::steady_clock::now();
        second->cancel();
        EXPECT_TRUE(w.waitDone(std::chrono::milliseconds(100)));
        // Cancel must end the job within 100 ms while it waits for the printer.
        EXPECT_LT(std::chrono::steady_clock::now() - t, std::chrono::milliseconds(100));
    }
    EXPECT_EQ(fake->printedBytes(), "");
    logClose();
    // The second job adds at most 10 log records.
    EXPECT_LE(recordCount(log), logBefore + 10);
}

// A port whose device still has output to send after the last byte.
class SlowComm : public Comm {
public:
    void write(std::string_view data) override
    {
        std::lock_guard l(m);
        written.append(data);
    }
    // Each check lowers the count by one before returning it, so 6 gives 5, 4, 3, 2, 1 and then 0.
    std::size_t outputPending() override
    {
        std::lock_guard l(m);
        if (pending > 0)
            --pending;
        return pending;
    }
    std::mutex m;
    std::string written;
    int pending = 0;
};

TEST(DirectPortPrinterTest, AFinishedTicketWaitsUntilThePortHasSentIt)
{
    FormatScope scope;
    auto owned = std::make_unique<SlowComm>();
    SlowComm& comm = *owned;
    EpsonUyumluPrinter p(std::move(owned));
    auto job = p.girisTartiFisi(test::girisTarti());
    std::string spooled = spoolerBytes([](Printer& s) { return s.girisTartiFisi(test::girisTarti()); });
    comm.pending = 6;  // asked only after the last byte: the device sends for five more checks
    int steps = 0;
    while (job->step())
        ++steps;
    EXPECT_EQ(comm.written, spooled);
    // The five checks that return non-zero each add a step, so steps = bytes + 5.
    EXPECT_EQ(steps, static_cast<int>(spooled.size()) + 5) << "one pause per check while output is pending";
    EXPECT_EQ(comm.pending, 0);

    // Cancelled while the device still sends: the job ends at the next step.
    auto second = p.girisTartiFisi(test::girisTarti());
    comm.pending = 1000;
    // With 1000 pending, every step after the last byte still returns true until cancel.
    for (std::size_t i = 0; i < spooled.size() + 3; ++i)
        ASSERT_TRUE(second->step());
    second->cancel();
    EXPECT_FALSE(second->step());
}

class SerialPrinterTest : public ::testing::Test {
protected:
    static constexpr const char* PORT = "/dev/ttyUSB9";
    sim::Pty pty;
    // Maps the port name to the pty; getComm returns the SerialComm kept for that name.
    sim::PortMap map{sim::PortMap::Ports{{PORT, pty.path()}}};
    SerialComm& port = *SerialComm::getComm(PORT);
};

TEST_F(SerialPrinterTest, TicketBytesReachTheLine)
{
    FormatScope scope;
    // The port is borrowed by pointer, not owned.
    EpsonUyumluPrinter p(&port, "70/6");
    EXPECT_NO_THROW(p.isReady());
    // isReady does not acquire the port; the first step does.
    EXPECT_FALSE(port.acquired());
    auto job = p.cikisTartiFisi(test::cikisTarti());
    EXPECT_TRUE(job->step());
    EXPECT_EQ(port.owner(), &p);
    EXPECT_TRUE(port.rtscts());
    // Owned by the printer, with RTS/CTS on at 9600 baud while the job runs.
    EXPECT_EQ(pty.baud(), 9600);
    while (job->step()) {
    }
    std::string got = pty.read(200);
    EXPECT_FALSE(port.acquired()) << "the end hook gives the port back";
    EXPECT_FALSE(port.rtscts());
    std::string spooled = spoolerBytes([](Printer& sp) { return sp.cikisTartiFisi(test::cikisTarti()); }, "70/6");
    // The line gets the same bytes as the spooler with the "70/6" paper length.
    EXPECT_EQ(got, spooled);
}

TEST_F(SerialPrinterTest, PortHeldByAnotherOwner)
{
    FormatScope scope;
    int indikator = 0;
    ASSERT_TRUE(port.acquire(&indikator));
    EpsonUyumluPrinter p(&port);
    EXPECT_EQ(message([&] { p.isReady(); }), "There is another device on address /dev/ttyUSB9.");
    auto job = p.girisTartiFisi(test::girisTarti());
    // Both isReady and the first step fail with the same message.
    EXPECT_EQ(message([&] { job->step(); }), "There is another device on address /dev/ttyUSB9.");
    p.close();
    // close leaves the other owner's hold in place, and no byte reaches the line.
    EXPECT_EQ(port.owner(), &indikator) << "the indicator keeps its port";
    EXPECT_EQ(pty.read(50), "");
    port.release();
}

TEST_F(SerialPrinterTest, CancelInTheFirstStepFreesThePort)
{
    FormatScope scope;
    EpsonUyumluPrinter p(&port);
    auto job = p.girisTartiFisi(test::girisTarti());
    job->cancel();
    // Cancelled before its first step, the job runs no step and never takes the port.
    EXPECT_FALSE(job->step()) << "a cancelled job runs no step";
    EXPECT_FALSE(port.acquired());
    auto second = p.girisTartiFisi(test::girisTarti());
    EXPECT_TRUE(second->step());
    EXPECT_TRUE(second->step());
    second->cancel();
    EXPECT_FALSE(second->step());
    EXPECT_FALSE(port.acquired());
    // Two steps took the port and wrote one byte, and cancel gave the port back.
    EXPECT_EQ(pty.read(100), "\x1b");
    {
        // destroyed while holding the port
        auto p2 = std::make_unique<EpsonUyumluPrinter>(&port);
        // _basla alone takes the port, and destroying the printer gives it back.
        p2->_basla();
        EXPECT_TRUE(port.acquired());
        p2.reset();
        EXPECT_FALSE(port.acquired());
    }
}

}  // namespace
}  // namespace zozere
