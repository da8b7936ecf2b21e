// A private installation root per test, the wizard's fake window installed,
// and makers of the files a wizard finds or imports.
#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dalmora/presenter/kur_dosya.h"
#include "dalmora/presenter/kur_presenter.h"
#include "kur_fake.h"
#include "model/database.h"
#include "model/fisformat.h"
#include "model/indikator_fexa.h"
#include "model/secenekler.h"
#include "model/translation.h"
#include "model/zozereapp.h"
#include "testenv.h"

namespace zozere::test {

namespace fs = std::filesystem;

inline fs::path veriDosyasi(const std::string& ad) { return fs::path(ZOZERE_TEST_DATA) / "database" / ad; }

// Runs a whole SQL script in one `sqlite3_exec` call. `sqlite3_open` creates the file if it is
// absent. The ASSERT macros end the test on a failed open or statement.
inline void sqlCalistir(const fs::path& file, const std::string& sql)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &h), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err);
    // The error text is copied before `sqlite3_free` releases it, so the failing assertion can
    // still print it.
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(h);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

inline std::string sqlDeger(const fs::path& file, const std::string& sql)
{
    sqlite3* h = nullptr;
    std::string out = "<none>";
    if (sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "NULL";
        }
        // `sqlite3_finalize` on a null statement does nothing, so a failed prepare needs no
        // separate branch.
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return out;
}

// A current database with an information row (division `taksimat`), one
// operator, two code fields with a code each, a plate and a header line.
inline void guncelVeritabani(const fs::path& file, const std::string& taksimat = "1 kg",
                             const std::string& sifre = "eski")
{
    fs::create_directories(file.parent_path());
    SQLiteDatabase db(file);
    db.create();
    DatabaseOturumu o(db);
    DatabaseIslemi i(db);
    db.insert_DatabaseBilgi(DatabaseBilgi(util::u_checksum(sifre), DateTime::parse("2020-02-03 04:05:06"), 42,
                                          ZozereApp::VERSION, Agirlik::fromString(taksimat)));
    db.insert_KodAlan(KodAlan(std::nullopt, "Firma"));
    db.insert_KodAlan(KodAlan(std::nullopt, "Yer"));
    // The codes refer to their fields by ids 1 and 2, which relies on the two fields just inserted
    // receiving those ids in the freshly created file.
    db.insert_Kod(Kod(KodAlan(1, "Firma"), std::string("ACME")));
    db.insert_Kod(Kod(KodAlan(2, "Yer"), std::string("ANKARA"), false));
    db.insert_KOperator(KOperator(std::string("VELI"), std::string("digest"), false, true));
    db.insert_Plaka(Plaka("34 ABC 12"));
    db.insert_FisBaslik(FisBaslik(std::vector<zozere::Satir>{zozere::Satir("BASLIK", true, false)}));
    db.insert_TartiKacirmaKontrol(TartiKacirmaKontrol(true, Agirlik(900)));
    i.commit();
}

// A database of an older layout with the shared fixture rows.
inline void eskiVeritabani(const fs::path& file, const std::string& katman = "1.0.0")
{
    fs::create_directories(file.parent_path());
    // The layout script runs first and then the shared rows. For example, katman "1.0.0" runs
    // v1.0.0.sql and then veriler.sql, both from the test data folder.
    sqlCalistir(file, readFile(veriDosyasi("v" + katman + ".sql")) + readFile(veriDosyasi("veriler.sql")));
}

// A valid options file with one R310 and the default printers.
inline void secenekDosyasi(const fs::path& file, const std::string& dil = "en")
{
    fs::create_directories(file.parent_path());
    ZozereConfig cfg(file);
    cfg.set("genel", "dil", dil);
    IndikatorSecenekleri ind({std::make_shared<FEXAR310Indikator>()});
    ind.cfgYeKaydet(cfg);
    YaziciSecenekleri().cfgYeKaydet(cfg);
    cfg.kaydet();
}

// The names are sorted so tests can compare listings regardless of directory order. Because of the
// error_code overload, a missing folder yields an empty list instead of throwing.
inline std::vector<std::string> klasorIcerigi(const fs::path& dir)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class KurFixture : public ::testing::Test {
public:
    KurFixture()
    {
        useInstallationRoot(kok);
        sifirla();
        // Each window the presenter asks for is kept in `views` and gets a copy of `script` as it
        // stands at that moment. The wizard's title is recorded in `programBasligi`.
        KurViewFactory::install([this](KurPresenter& p, const std::string& baslik) -> IKurView* {
            views.push_back(std::make_unique<FakeKurView>(p));
            FakeKurView* v = views.back().get();
            v->script = script;
            programBasligi = baslik;
            return v;
        });
    }
    // Removes the factory and the write-test hook and resets the singletons, so nothing carries
    // over into the next test.
    ~KurFixture() override
    {
        KurViewFactory::install({});
        KurPresenter::setYazmaSinamasi({});
        sifirla();
    }
    static void sifirla()
    {
        Database::resetInstance();
        ZozereConfig::resetInstance();
        FisFormat::setInstance(nullptr);
        IndikatorSecenekleri::setInstance(std::make_shared<IndikatorSecenekleri>());
        YaziciSecenekleri::setInstance(std::make_shared<YaziciSecenekleri>());
        util::setTaksimat(std::nullopt);
    }

    fs::path data() const { return kok / "data"; }

    // Points the installation at a new root for one case of a table.
    void kokDegistir(const fs::path& yeni)
    {
        kok = yeni;
        useInstallationRoot(kok);
        sifirla();
    }
    // Only valid after at least one wizard has created a window.
    FakeKurView& view() { return *views.back(); }

    // Runs a wizard whose window follows `s`.
    std::unique_ptr<KurPresenter> calistir(std::function<void(FakeKurView&)> s)
    {
        // The script must be stored before the presenter is constructed, because the factory
        // copies it when the window is made.
        script = std::move(s);
        return std::make_unique<KurPresenter>();
    }

    TempDir root;
    // `kok` is initialised from `root`, so `root` must stay declared above it.
    fs::path kok = root.path();
    std::vector<std::unique_ptr<FakeKurView>> views;
    std::function<void(FakeKurView&)> script;
    std::string programBasligi;
};

}  // namespace zozere::test
