// Shared pieces of the ticket-format and printer tests: sample weighings, a
// recording spooler, golden byte files.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "agirlik.h"
#include "cifttarti.h"
#include "fisbaslik.h"
#include "fisformat.h"
#include "spooler.h"
#include "testenv.h"

namespace zozere::test {

// Every sample weight comes from here as a kilogram value made through Agirlik::withoutDivision,
// so the unit shown on every ticket and in every golden file follows from this one call.
inline Agirlik kg(std::int64_t v) { return Agirlik::withoutDivision(v, "kg", 0); }

// The year and month are fixed and seconds are always zero, so only the day, hour and minute vary;
// fixed values keep the printed dates and the golden bytes the same on every run.
inline DateTime zaman(int d, int h, int m) { return DateTime{2026, 3, d, h, m, 0}; }

// Numbers the fields from 1 in the order given. For example, {{"Firma","ACME"},{"Mal
// Cinsi","KUM"}} gives field 1 "Firma" with value ACME and field 2 "Mal Cinsi" with value KUM.
inline std::vector<Kod> kodlar(const std::vector<std::pair<std::string, std::string>>& v)
{
    std::vector<Kod> r;
    // Pre-incremented in the loop, so the first field gets number 1 and not 0.
    int no = 0;
    for (const auto& [alan, deger] : v)
        r.emplace_back(KodAlan(++no, alan), deger);
    return r;
}

// A waiting weighing: first weighing 12340 kg by indicator, record number 17.
inline CiftTarti girisTarti(const std::string& plaka = "34 ABC 12", const std::string& op = "AHMET")
{
    TekTarti t1(kg(12340), zaman(5, 7, 4), 17, KOperator(op));
    // 1234 is the ticket number that the reports print in their TICNR column. The second weighing
    // and the net are empty, and the flag marks the weighing as waiting.
    return CiftTarti(42, 1234, Plaka(plaka), kodlar({{"Firma", "ACME"}, {"Mal Cinsi", "KUM"}}), t1, std::nullopt,
                     std::nullopt, CiftTarti::FLAG_BEKLIYOR);
}

// The same vehicle leaving: second weighing 4560 kg typed by hand.
inline CiftTarti cikisTarti(const std::string& plaka = "34 ABC 12", const std::string& op = "AHMET")
{
    // Built on the entry weighing, so the plate, the codes, the ticket number and the first
    // weighing are the same as girisTarti's.
    CiftTarti c = girisTarti(plaka, op);
    // The second weighing has no record number and carries the manual flag, and its operator is
    // always MEHMET, whatever op is.
    c.setTekTarti2(TekTarti(kg(4560), zaman(5, 9, 30), std::nullopt, KOperator("MEHMET"), TekTarti::FLAG_MANUEL));
    // 12340 - 4560 = 7780, the net that the ticket, report and PDF tests look for.
    c.setNet(kg(12340 - 4560));
    c.setFlag(CiftTarti::FLAG_NORMAL);
    return c;
}

// Installs a ticket format and header for a test and puts back what was there.
class FormatScope {
public:
    explicit FormatScope(FisFormat f = FisFormat(), std::vector<Satir> baslik = {})
    {
        // The format is installed before the header, and the old header is saved before it is
        // replaced so that the destructor can put it back.
        FisFormat::setInstance(std::make_shared<FisFormat>(std::move(f)));
        oldBaslik_ = FisBaslik::getInstance();
        FisBaslik::setInstance(std::make_shared<FisBaslik>(std::move(baslik)));
        // Sets a 1 kg taksimat for the test; the destructor sets it back to nullopt.
        util::setTaksimat(kg(1));
    }
    ~FormatScope()
    {
        FisFormat::setInstance(nullptr);
        // The header saved by the constructor goes back; the format and the taksimat are reset
        // instead.
        FisBaslik::setInstance(oldBaslik_);
        util::setTaksimat(std::nullopt);
    }

private:
    std::shared_ptr<FisBaslik> oldBaslik_;
};

// The destructor always switches to "en", not to the language that was active before.
class LanguageScope {
public:
    explicit LanguageScope(const std::string& code) { useLanguage(code); }
    ~LanguageScope() { useLanguage("en"); }
};

// Records the spooler calls; `failAt` names the call that throws.
struct SpoolerKaydi {
    std::vector<std::string> calls;
    // The name returned by getDefaultPrinter, so it shows up as "openPrinter Yazici" in the
    // recorded calls.
    std::string printer = "Yazici";
    std::string data;
    // Matched as a prefix of the recorded call text. An empty value never fails; "openPrinter"
    // fails "openPrinter Yazici".
    std::string failAt;
};

class RecordingSpooler : public platform::Spooler {
public:
    explicit RecordingSpooler(SpoolerKaydi& k) : k_(k) {}
    std::string getDefaultPrinter() override
    {
        call("getDefaultPrinter");
        return k_.printer;
    }
    void openPrinter(const std::string& name) override { call("openPrinter " + name); }
    void startDocPrinter(const std::string& doc, const std::string& type) override
    {
        call("startDocPrinter '" + doc + "' " + type);
    }
    void writePrinter(std::string_view bytes) override
    {
        call("writePrinter");
        // Reached only when call did not throw, so a failing writePrinter is recorded in calls but
        // adds no bytes to data.
        k_.data.append(bytes);
    }
    void endDocPrinter() override { call("endDocPrinter"); }
    void closePrinter() override { call("closePrinter"); }

private:
    void call(const std::string& c)
    {
        k_.calls.push_back(c);
        // rfind with position 0 tests for a prefix. The call is pushed before the test, so the
        // failing call itself is still in calls.
        if (!k_.failAt.empty() && c.rfind(k_.failAt, 0) == 0)
            throw platform::SpoolerError("failure in " + c);
    }
    SpoolerKaydi& k_;
};

class SpoolerScope {
public:
    SpoolerScope()
    {
        // The factory captures this, so every spooler made while the scope lives writes into the
        // same kayit; the old factory comes back in the destructor.
        old_ = platform::setSpoolerFactory([this] { return std::make_unique<RecordingSpooler>(kayit); });
    }
    ~SpoolerScope() { platform::setSpoolerFactory(old_); }
    SpoolerKaydi kayit;

private:
    platform::SpoolerFactory old_;
};

// Runs a job to its end; returns the number of steps.
template <typename Job>
int runAll(Job& job)
{
    int n = 0;
    while (job.step())
        ++n;
    // step returns false on the final step, and that call is counted as well. For example, true,
    // true, false gives n = 2 and a result of 3.
    return n + 1;
}

inline std::string hexDump(const std::string& s, std::size_t from, std::size_t n)
{
    std::string r;
    char buf[8];
    // Stops at the end of the string, so a range past the end prints fewer bytes. Each byte
    // becomes "XX " in 3 characters plus a NUL, which fits in buf.
    for (std::size_t i = from; i < std::min(s.size(), from + n); ++i) {
        std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(s[i]));
        r += buf;
    }
    return r;
}

// Compares with tests/data/printer/<name>; ZOZERE_UPDATE_GOLDEN=1 rewrites it.
inline void expectGolden(const std::string& name, const std::string& bytes)
{
    std::filesystem::path file = std::filesystem::path(ZOZERE_TEST_DATA) / "printer" / name;
    // Only the presence of the variable is tested, so any value rewrites the golden file, "0"
    // included, and no comparison is made.
    if (std::getenv("ZOZERE_UPDATE_GOLDEN")) {
        writeFile(file, bytes);
        return;
    }
    // ASSERT_TRUE returns from this function when the file is missing, so nothing is compared.
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    std::string golden = readFile(file);
    if (golden == bytes)
        return;
    std::size_t i = 0;
    // Finds the first differing byte. When one string is a prefix of the other, i ends at the
    // shorter size.
    while (i < golden.size() && i < bytes.size() && golden[i] == bytes[i])
        ++i;
    // Shows 24 bytes starting up to 8 before the difference. A difference at byte 30 shows bytes
    // 22 to 45; a difference at byte 3 shows bytes 0 to 23.
    std::size_t from = i > 8 ? i - 8 : 0;
    ADD_FAILURE() << name << " differs at byte " << i << " (sizes " << golden.size() << " / " << bytes.size()
                  << ")\n golden: " << hexDump(golden, from, 24) << "\n actual: " << hexDump(bytes, from, 24);
}

}  // namespace zozere::test
