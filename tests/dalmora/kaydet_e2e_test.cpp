// The real administration program under Xvfb: the save of a large import with
// Ctrl-S, while another station reads and writes the same file.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "dalmora/buyuk_kaynak.h"
#include "dalmora/kurulum.h"
#include "e2e/harness.h"
#include "model/database_fixture.h"
#include "testenv.h"

namespace zozere::test {
namespace {

using namespace zozere::e2e;
namespace fs = std::filesystem;

constexpr const char* PENCERE = "FEXA Truck Scale Admin";
constexpr const char* IMPORT = "Import Information From Another Database";
constexpr const char* BEKLE = "Please wait...";
constexpr const char* ISTASYON_PLAKASI = "99 IST 001";

// An operator station on the same file: one connection with SQLite's own 5 s
// busy wait, a read transaction and a write transaction per round.
class Istasyon {
public:
    explicit Istasyon(const fs::path& dosya)
    {
        if (sqlite3_open_v2(dosya.c_str(), &h_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + dosya.string());
        sqlite3_busy_timeout(h_, 5000);
    }
    ~Istasyon() { sqlite3_close(h_); }
    Istasyon(const Istasyon&) = delete;
    Istasyon& operator=(const Istasyon&) = delete;

    // "" when the statements ran, else SQLite's message.
    std::string calistir(const std::string& sql)
    {
        char* hata = nullptr;
        const int rc = sqlite3_exec(h_, sql.c_str(), nullptr, nullptr, &hata);
        std::string mesaj = rc == SQLITE_OK ? "" : std::string(sqlite3_errstr(rc)) + ": " + (hata ? hata : "");
        sqlite3_free(hata);
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(h_))
            sqlite3_exec(h_, "ROLLBACK", nullptr, nullptr, nullptr);
        return mesaj;
    }

private:
    sqlite3* h_ = nullptr;
};

class DalmoraKaydet : public ::testing::Test {
protected:
    void SetUp() override { dalmoraKurulumuYap(root.path()); }

    fs::path dosya() const { return root.path() / "data" / "veritabani.dat"; }

    TempDir root;
};

// Ctrl-S after a large import: the save runs behind the please-wait dialog, and
// a station that begins a read and a write while it is up gets both within its
// busy wait. Afterwards every imported plate is there once, beside the one the
// station stored.
TEST_F(DalmoraKaydet, TheSaveOfALargeImportLeavesTheFileToAnotherStationWhileItRuns)
{
    // Large enough to be seen at work, small enough that even a sanitizer
    // build's save ends well inside a station's busy wait.
    constexpr int PLAKA = 60000, DARA = 12000, KOD = 5000;
    TempDir baska;
    const fs::path kaynak = buyukKaynakYap(baska.path() / "buyuk.dat", PLAKA, DARA, KOD);
    const std::string ortakPlaka = rawScalar(kaynak, "SELECT ad FROM plaka WHERE id = 7");

    // The please-wait dialog at once, however quick the save.
    Session s(programPath("Dalmora"),
              {.root = root.path(), .args = {"-l", "en"}, .env = {{"ZOZERE_WAIT_AFTER_MS", "0"}}});
    s.trace().waitFor({{"ev", "window"}, {"title", "Admin Login"}, {"shown", "true"}});
    s.waitForFocus("Admin Login");
    keys::type(YONETICI_SIFRESI);
    const Mark giris = s.trace().mark();
    keys::send({"Return"});
    s.trace().waitForAll({{{"ev", "window"}, {"title", PENCERE}, {"shown", "true"}},
                          {{"ev", "page"}, {"index", "0"}},
                          {{"ev", "ready"}}},
                         giris);
    s.waitForFocus(PENCERE);

    // Page 13 down the tree, its first button, the source's path and OK.
    for (int i = 0; i < 13; ++i)
        keys::send({"Down"});
    s.trace().waitFor({{"ev", "page"}, {"index", "13"}, {"title", "Information Import/Export"}});
    keys::send({"Tab", "space"});
    s.trace().waitFor({{"ev", "window"}, {"title", IMPORT}, {"shown", "true"}});
    s.waitForFocus(IMPORT);
    keys::type(kaynak.string());
    keys::send({"Return"});
    s.trace().waitFor({{"ev", "dialog"}, {"kind", "info"}, {"text", "Information has been imported successfully."}},
                      60s);
    s.waitForFocus("Info");
    keys::send({"Return"});
    s.trace().waitFor({{"ev", "answer"}, {"value", "ok"}});
    s.waitForFocus(PENCERE);

    const Mark kaydet = s.trace().mark();
    keys::send({"ctrl+s"});
    const Event bekleme = s.trace().waitFor({{"ev", "dialog"}, {"kind", "waiting"}}, kaydet, 30s);
    EXPECT_EQ(bekleme.str("text"), "Saving. Please wait...");

    // While the dialog is up the station reads, then stores one of the imported
    // plates and one of its own, each within its busy wait.
    const Match kapandi{{"ev", "window"}, {"title", BEKLE}, {"shown", "false"}};
    auto acik = [&] {
        const std::vector<Event>& e = s.trace().events();
        return std::none_of(e.begin() + static_cast<std::ptrdiff_t>(kaydet.index), e.end(),
                            [&](const Event& x) { return matches(x, kapandi); });
    };
    ASSERT_TRUE(acik()) << "the save ended before the station could try it\n" << s.trace().dump();
    Istasyon istasyon(dosya());
    using sn = std::chrono::duration<double>;
    auto bas = std::chrono::steady_clock::now();
    EXPECT_EQ(istasyon.calistir("BEGIN; SELECT COUNT(*) FROM plaka; SELECT siradaki_fis_no FROM database_bilgi; "
                                "COMMIT;"),
              "")
        << "read after " << sn(std::chrono::steady_clock::now() - bas).count() << " s";
    bas = std::chrono::steady_clock::now();
    EXPECT_EQ(istasyon.calistir("BEGIN IMMEDIATE; INSERT OR IGNORE INTO plaka (ad) VALUES ('" + ortakPlaka +
                                "'); INSERT INTO plaka (ad) VALUES ('" + ISTASYON_PLAKASI + "'); COMMIT;"),
              "")
        << "write after " << sn(std::chrono::steady_clock::now() - bas).count() << " s";
    s.trace().waitFor(kapandi, kaydet, 60s);

    // Saved: Exit asks nothing.
    s.waitForFocus(PENCERE);
    keys::send({"ctrl+q"});
    EXPECT_EQ(s.waitExit(), 0);
    EXPECT_TRUE(s.trace().all({{"ev", "dialog"}, {"kind", "yesnocancel"}}).empty()) << s.trace().dump();
    EXPECT_TRUE(s.trace().all({{"ev", "dialog"}, {"kind", "error"}}).empty()) << s.trace().dump();

    // The imported plates once each, and the station's own.
    EXPECT_EQ(rawScalar(dosya(), "SELECT COUNT(*) FROM plaka"), std::to_string(PLAKA + 1));
    EXPECT_EQ(rawScalar(dosya(), "SELECT COUNT(*) FROM (SELECT ad FROM plaka GROUP BY ad HAVING COUNT(*) > 1)"), "0");
    EXPECT_EQ(rawScalar(dosya(), std::string("SELECT COUNT(*) FROM plaka WHERE ad = '") + ISTASYON_PLAKASI + "'"),
              "1");
    EXPECT_EQ(rawScalar(dosya(), "SELECT COUNT(*) FROM plaka WHERE ad = '" + ortakPlaka + "'"), "1");
    EXPECT_EQ(rawScalar(dosya(), "ATTACH '" + kaynak.string() +
                                     "' AS k; SELECT COUNT(*) FROM plaka WHERE ad IN (SELECT ad FROM k.plaka)"),
              std::to_string(PLAKA));
    EXPECT_EQ(rawScalar(dosya(), "SELECT COUNT(*) FROM kod"), std::to_string(KOD));
    EXPECT_EQ(rawScalar(dosya(), "SELECT COUNT(*) FROM sabit_dara"), std::to_string(DARA));
}

}  // namespace
}  // namespace zozere::test
