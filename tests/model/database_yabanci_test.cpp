// Databases chosen from outside (imports, takeover): read-only, defensive,
// refused when damaged or when they carry SQL of their own; never changed.
#include <sys/stat.h>

#include "database_baglanti.h"
#include "database_fixture.h"

namespace zozere::test {
namespace {

namespace fs = std::filesystem;

// Snapshot of a file's bytes and last write time; the defaulted equality compares both, so any
// write or touch of the file between two snapshots makes them unequal.
struct Damga {
    std::string bytes;
    fs::file_time_type zaman;
    bool operator==(const Damga&) const = default;
};

Damga damga(const fs::path& p) { return {readFile(p), fs::last_write_time(p)}; }

class ForeignDatabase : public DatabaseTest {
protected:
    // The fixture database gets one finished double weighing and one pending first weighing, then
    // is copied to kaynak; tests open only that copy as foreign, so db's own file is never the one
    // checked.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
        birinciTarti("06 A 1234", 9000, "2024-01-02 10:00:00");
        kaynak = dir / "baska/veritabani.dat";
        fs::create_directories(kaynak.parent_path());
        fs::copy_file(db.path(), kaynak);
    }

    fs::path kaynak;
};

TEST_F(ForeignDatabase, IsReadLikeAnyOtherAndNeverChanged)
{
    Damga once = damga(kaynak);
    SQLiteDatabase d(kaynak, Database::Kip::Yabanci);
    EXPECT_EQ(d.kip(), Database::Kip::Yabanci);
    d.connect();
    EXPECT_FALSE(d.eski());
    EXPECT_EQ(d.getAll_Plaka().size(), 2u);
    EXPECT_EQ(d.get_DatabaseBilgi().siradakiFisNo(), 3);
    EXPECT_EQ(d.bekleyenCiftTartilariGetir().size(), 1u);
    d.startTransaction();  // a transaction on it only reads
    EXPECT_EQ(d.getAll_KOperator().size(), 1u);
    EXPECT_THROW(d.insert_Plaka(Plaka("35 B 1")), DatabaseException);
    d.rollbackTransaction();
    EXPECT_THROW(d.insert_Plaka(Plaka("35 B 1")), DatabaseException);
    EXPECT_THROW(d.update_DatabaseBilgi(d.get_DatabaseBilgi()), DatabaseException);
    d.close();
    RaporVerisi r = d.raporVer();
    ASSERT_EQ(r.say, 1);
    EXPECT_EQ(r.ciftTartilar->at(0).net()->deger(), 7500);
    EXPECT_EQ(d.bekleyenCiftTartilarRaporuVer().ciftTartilar->at(0).plaka()->ad(), "06 A 1234");
    EXPECT_EQ(d.enSonCiftTartilariGetir().size(), 2u);
    // Maintenance, upgrade, creation and deletion leave it alone.
    EXPECT_THROW(d.tumTartilariSil(), DatabaseException);
    EXPECT_THROW(d.kodSil(Kod(KodAlan(1, "Firma"), "ACME")), DatabaseException);
    // The raw query makes the copy look old so the upgrade path is tried; the stamp is retaken
    // afterwards so the later comparisons measure only what d does.
    rawQuery(kaynak, "UPDATE database_bilgi SET version = '1.0.3'");
    once = damga(kaynak);
    EXPECT_THROW(d.enSonSurumeDonustur(), DatabaseException);
    EXPECT_THROW(d.create(), DatabaseException);
    // sil is not expected to throw here, yet the stamp check below shows the file is still there
    // and unchanged.
    d.sil();
    EXPECT_EQ(damga(kaynak), once);
    EXPECT_FALSE(fs::exists(kaynak.string() + "-journal"));
    // A copy of it (the import's upgraded temporary copy) is an ordinary file.
    fs::path kopya = dir / "kopya.dat";
    // The backup is opened without Kip::Yabanci, so it upgrades like an ordinary file while kaynak
    // keeps its stamp.
    d.yedekle(kopya);
    SQLiteDatabase k(kopya);
    k.enSonSurumeDonustur();
    k.connect();
    EXPECT_FALSE(k.eski());
    k.close();
    EXPECT_EQ(damga(kaynak), once);
}

TEST_F(ForeignDatabase, RefusesFilesThatCarrySqlOrFailTheCheck)
{
    const std::string iyi = readFile(kaynak);
    std::string bozuk = iyi;
    // Damage the b-tree page headers of the pages after the first.
    for (std::size_t i = 4096; i + 12 < bozuk.size(); i += 4096)
        for (std::size_t j = i; j < i + 12; ++j)
            bozuk[j] = static_cast<char>(0xA5);
    struct Case {
        const char* name;
        std::string bytes;
        const char* sql;
    };
    const std::vector<Case> cases = {
        {"trigger", iyi,
         "CREATE TRIGGER t AFTER INSERT ON plaka BEGIN DELETE FROM cift_tarti; END"},
        {"view", iyi, "CREATE VIEW v AS SELECT * FROM plaka"},
        {"damaged pages", bozuk, nullptr},
        {"not a database", "[genel]\ndil = tr\n", nullptr},
        {"empty", "", nullptr},
    };
    // Each case writes its bytes, adds its SQL, and only then takes the stamp, so the comparison
    // covers just the refused opening.
    for (const auto& c : cases) {
        writeFile(kaynak, c.bytes);
        if (c.sql)
            rawQuery(kaynak, c.sql);
        Damga once = damga(kaynak);
        SQLiteDatabase d(kaynak, Database::Kip::Yabanci);
        // The throw may come from either connect or the first read; both count as a refusal.
        EXPECT_THROW(
            {
                d.connect();
                d.getAll_Plaka();
            },
            DatabaseException)
            << c.name;
        d.close();
        // Once a foreign file has been refused, a report from it is refused too.
        EXPECT_THROW(d.raporVer(), DatabaseException) << c.name;
        EXPECT_EQ(damga(kaynak), once) << c.name;
    }
    // The same file opened as the installation's own is not checked at connect.
    writeFile(kaynak, iyi);
    rawQuery(kaynak, "CREATE VIEW v AS SELECT * FROM plaka");
    SQLiteDatabase kendi(kaynak);
    EXPECT_NO_THROW(kendi.connect());
    EXPECT_EQ(kendi.getAll_Plaka().size(), 2u);
    kendi.close();
}

TEST_F(ForeignDatabase, ConnectionsRunInDefensiveModeWithAnUntrustedSchema)
{
    db::Baglanti b(kaynak, db::Acilis::Yabanci);
    int defensive = -1, trusted = -1;
    // A value of -1 only queries the setting without changing it, so these calls read what
    // Baglanti set for a foreign opening.
    sqlite3_db_config(b.handle(), SQLITE_DBCONFIG_DEFENSIVE, -1, &defensive);
    sqlite3_db_config(b.handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, -1, &trusted);
    EXPECT_EQ(defensive, 1);
    EXPECT_EQ(trusted, 0);
    EXPECT_EQ(sqlite3_db_readonly(b.handle(), "main"), 1);
    // With defensive mode on and a read-only connection, rewriting the schema through
    // writable_schema must fail.
    EXPECT_THROW(b.exec("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = ''"), std::exception);
}

}  // namespace
}  // namespace zozere::test
