// A ticket printed through the spooler layer into a private cupsd: its own
// configuration in a temporary folder, a raw queue as the default destination
// and a capture backend that keeps each job in a file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "agirlik.h"
#include "cifttarti.h"
#include "comm.h"
#include "fisbaslik.h"
#include "fisformat.h"
#include "parallelport.h"
#include "printer.h"
#include "testenv.h"

namespace fs = std::filesystem;

namespace zozere {
namespace {

// The scheduler binary; the test is skipped when it is absent.
constexpr const char* CUPSD = "/usr/sbin/cupsd";

// Runs argv[0], found on PATH, waits for it and returns its exit status: 127 if exec failed, or -1
// if it did not exit normally.
int run(const std::vector<std::string>& argv)
{
    pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> a;
        for (const auto& s : argv)
            a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        ::execvp(a[0], a.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PrivateCupsd {
public:
    PrivateCupsd()
    {
        // The folder is opened to 0755 just below so the lp user named in cups-files.conf can
        // enter it; out and tmp get wider modes so jobs running as lp can write there.
        fs::path d = dir_.path();
        ::chmod(d.c_str(), 0755);
        for (const char* sub : {"bin/backend", "bin/filter", "cache", "state", "spool", "tmp", "out", "ppd"})
            fs::create_directories(d / sub);
        ::chmod((d / "out").c_str(), 0777);
        // the scheduler starts backends through its cups-exec helper
        std::error_code ec;
        // Any error goes into ec and is ignored; the link puts /usr/lib/cups/daemon under
        // ServerBin.
        fs::create_directory_symlink("/usr/lib/cups/daemon", d / "bin/daemon", ec);
        ::chmod((d / "tmp").c_str(), 01777);
        // cupsd listens on this Unix socket inside the temporary folder, and lpstat, lpadmin and
        // CUPS_SERVER all point at it.
        socket_ = (d / "cups.sock").string();
        // Allows every request without authentication, so lpadmin can add the queue without a
        // password.
        test::writeFile(d / "cupsd.conf",
                        "Listen " + socket_ + "\nLogLevel debug\nBrowsing Off\nWebInterface No\n"
                        "DefaultAuthType None\n"
                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                        "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        test::writeFile(d / "cups-files.conf",
                        "ServerRoot " + d.string() + "\nServerBin " + (d / "bin").string() +
                            "\nDataDir /usr/share/cups\nCacheDir " + (d / "cache").string() + "\nStateDir " +
                            (d / "state").string() + "\nRequestRoot " + (d / "spool").string() + "\nTempDir " +
                            (d / "tmp").string() + "\nErrorLog " + (d / "error_log").string() + "\nAccessLog " +
                            (d / "access_log").string() + "\nPageLog " + (d / "page_log").string() +
                            "\nPrintcap " + (d / "printcap").string() + "\nUser lp\nGroup lp\nSystemGroup root\n");
        fs::path backend = d / "bin/backend/capture";
        // Called with no arguments, the backend lists its one device. Otherwise it writes the job,
        // from the file in $6 or else from standard input, to job-<id>.tmp and renames it to .bin,
        // so job() never reads a half-written file.
        test::writeFile(backend, "#!/bin/sh\n"
                                 "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
                                 "out=" + (d / "out").string() + "/job-$1\n"
                                 "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.tmp\"; else cat > \"$out.tmp\"; fi\n"
                                 "mv \"$out.tmp\" \"$out.bin\"\n");
        ::chmod(backend.c_str(), 0755);
        for (const char* f : {"cupsd.conf", "cups-files.conf"})
            ::chmod((d / f).c_str(), 0644);

        // -f keeps cupsd in the foreground, so pid_ is the scheduler itself and the destructor can
        // stop it with SIGTERM.
        pid_ = ::fork();
        if (pid_ == 0) {
            std::string c = (d / "cupsd.conf").string(), s = (d / "cups-files.conf").string();
            ::execl(CUPSD, CUPSD, "-f", "-c", c.c_str(), "-s", s.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // CUPS client code in this process, including the spooler printer below, then talks to the
        // private scheduler.
        setenv("CUPS_SERVER", socket_.c_str(), 1);
        // Polls up to 100 times at 100 ms, about 10 s; the test checks up() again afterwards.
        for (int i = 0; i < 100 && !up(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~PrivateCupsd()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    bool up()
    {
        int status;
        // A child that has already exited is reaped here and pid_ is set to -1, so up() keeps
        // returning false and the destructor sends no signal.
        if (pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        // lpstat -r exits 0 only when the scheduler reports that it is running.
        return fs::exists(socket_) && run({"lpstat", "-h", socket_, "-r"}) == 0;
    }
    bool addRawQueue()
    {
        // -m raw queues the bytes unfiltered, so the backend gets exactly what the program sent;
        // the second call makes the queue the default destination.
        return run({"lpadmin", "-h", socket_, "-p", "zozere_raw", "-E", "-v", "capture:/job", "-m", "raw"}) == 0 &&
               run({"lpadmin", "-h", socket_, "-d", "zozere_raw"}) == 0;
    }
    std::string log() const
    {
        fs::path f = dir_.path() / "error_log";
        if (!fs::exists(f))
            return "(no log)";
        std::string s = test::readFile(f);
        // Only the last 3000 characters are kept, enough to show why a start or a job failed.
        return s.size() > 3000 ? s.substr(s.size() - 3000) : s;
    }
    std::optional<std::string> job(int seconds)
    {
        // Polls seconds*10 times at 100 ms and returns the first .bin file found, or nullopt once
        // the time runs out.
        for (int i = 0; i < seconds * 10; ++i) {
            for (const auto& e : fs::directory_iterator(dir_.path() / "out"))
                if (e.path().extension() == ".bin")
                    return test::readFile(e.path());
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::nullopt;
    }

private:
    test::TempDir dir_;
    std::string socket_;
    pid_t pid_ = -1;
};

CiftTarti ornekTarti()
{
    auto kg = [](std::int64_t v) { return Agirlik::withoutDivision(v, "kg", 0); };
    TekTarti t1(kg(15200), DateTime{2026, 3, 5, 8, 15, 0}, std::nullopt, KOperator("ŞENAY"));
    TekTarti t2(kg(6100), DateTime{2026, 3, 5, 9, 40, 0}, std::nullopt, KOperator("ŞENAY"));
    // The net of 9100 is the first weighing of 15200 less the second of 6100; the Turkish names
    // put letters outside ASCII on the ticket.
    return CiftTarti(7, 321, Plaka("35 İZ 99"), std::vector<Kod>{Kod(KodAlan(1, "Firma"), "Öz Gıda")}, t1, t2,
                     kg(9100), CiftTarti::FLAG_NORMAL);
}

TEST(CupsdTest, SpoolerTicketEqualsTheDirectPortBytes)
{
    if (!fs::exists(CUPSD))
        GTEST_SKIP() << "cupsd is not installed: the spooler is not tried against CUPS";
    if (::geteuid() != 0)
        GTEST_SKIP() << "cupsd with User lp needs root here: the spooler is not tried against CUPS";
    PrivateCupsd cupsd;
    if (!cupsd.up())
        GTEST_SKIP() << "the private cupsd did not start:\n" << cupsd.log();
    ASSERT_TRUE(cupsd.addRawQueue()) << cupsd.log();

    test::useLanguage("tr");
    FisFormat::setInstance(std::make_shared<FisFormat>());
    FisBaslik::setInstance(std::make_shared<FisBaslik>(std::vector<Satir>{Satir("FEXA KANTAR", true)}));

    SistemESCPPrinter spooler("5.5");
    auto job = spooler.cikisTartiFisi(ornekTarti());
    // Steps until the job reports that it has finished; the spooled bytes reach the capture
    // backend later, hence the wait of up to 30 s.
    while (job->step()) {
    }
    auto got = cupsd.job(30);
    ASSERT_TRUE(got) << "no job reached the capture backend:\n" << cupsd.log();

    // The same ticket goes through the direct printer into a fake LPT1, and its bytes must equal
    // the spooled job's.
    auto fake = platform::installFakeParallelPort();
    EpsonUyumluPrinter direct(std::make_unique<ParallelComm>(ParallelComm::PORT_LPT1), "5.5");
    auto job2 = direct.cikisTartiFisi(ornekTarti());
    while (job2->step()) {
    }
    // Empties the parallel port opener that the fake replaced.
    platform::setParallelPortOpener({});
    EXPECT_EQ(*got, fake->printedBytes());
    EXPECT_NE(got->find("\x9e"), std::string::npos) << "CP857 letters";
    test::useLanguage("en");
}

}  // namespace
}  // namespace zozere
