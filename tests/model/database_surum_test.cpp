// The upgrade chain over fixtures of every older layout.
#include "database_fixture.h"

namespace zozere::test {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

// Resolves a fixture name inside the database folder of the test data, so "v1.0.3.sql" is read
// from <test data>/database/v1.0.3.sql.
fs::path veri(const std::string& ad) { return fs::path(ZOZERE_TEST_DATA) / "database" / ad; }

// Builds an old file straight through sqlite3 and not through SQLiteDatabase, so the file holds
// exactly the older layout the script describes. sqlite3_exec runs every statement of the script
// in turn. The message is copied before sqlite3_free and the handle is closed before the
// assertion, because a failing ASSERT returns from this function at once.
void rawCreate(const fs::path& file, const std::string& sql)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &h), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &err);
    std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(h);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// Rows come in rowid order, so a dump taken before the upgrade and one taken after compare element
// by element.
Rows dump(const fs::path& file, const std::string& tablo) { return rawQuery(file, "SELECT * FROM " + tablo + " ORDER BY rowid"); }

// Column names in their declared order, joined by commas. The table name is pasted into the SQL,
// so only the fixed names of the lists below are passed.
std::string kolonlar(const fs::path& file, const std::string& tablo)
{
    return rawScalar(file, "SELECT group_concat(name, ',') FROM pragma_table_info('" + tablo + "')");
}

// Tables whose rows must come through the upgrade unchanged.
const std::vector<std::string> VERI_TABLOLARI = {"kod_alan", "plaka", "tek_tarti", "cift_tarti",
                                                  "cift_tarti_kod", "bekleyen", "sabit_dara"};
// All thirteen tables whose column lists must match those of a freshly created file.
const std::vector<std::string> TUM_TABLOLAR = {
    "database_bilgi", "fis_baslik", "kod_alan", "kod", "koperator", "plaka", "sabit_dara", "bekleyen",
    "tek_tarti", "cift_tarti", "cift_tarti_kod", "tarti_kacirma_kontrol", "tarti_kacirma"};

class Upgrade : public ::testing::Test {
protected:
    // The division is process-wide, so TearDown clears it and later tests start without one.
    void SetUp() override { util::setTaksimat(Agirlik::fromString("1 kg")); }
    void TearDown() override { util::setTaksimat(std::nullopt); }

    // Writes <katman>.dat from the layout script v<katman>.sql followed by the shared rows of
    // veriler.sql. The layout comes first so the inserts find their tables.
    fs::path eskiDosya(const std::string& katman)
    {
        fs::path file = dir / (katman + ".dat");
        rawCreate(file, readFile(veri("v" + katman + ".sql")) + readFile(veri("veriler.sql")));
        return file;
    }
    TempDir dir;
};

struct Katman {
    // The version, which names both the layout script and the file built from it.
    std::string ad;
    std::string taksimat;      // expected after the upgrade
    std::string kontrol;       // missed-weighing settings row
    std::string baslikDar;     // condensed flags of the two header lines
    std::string silebilir;     // the operators' new right
};

TEST_F(Upgrade, EveryOlderLayoutKeepsEveryRowAndId)
{
    // The reference file made by the current code. Each upgraded file must end with its column
    // lists.
    fs::path guncel = dir / "guncel.dat";
    SQLiteDatabase(guncel).create();
    // For example, 1.0.3 must end with the settings row "1|1|900", a dar flag only on the second
    // header line, and no deleting right for either operator.
    const std::vector<Katman> katmanlar = {
        {"1.0.0", "1 kg", "1|0|400", "0,0", "0,0"},
        {"1.0.2", "0.5 kg", "1|0|400", "0,0", "0,0"},
        {"1.0.3", "1 kg", "1|1|900", "0,1", "0,0"},
        {"1.0.5", "1 kg", "1|1|900", "0,1", "1,0"},
    };
    for (const auto& k : katmanlar) {
        SCOPED_TRACE(k.ad);
        fs::path file = eskiDosya(k.ad);
        // The data rows are taken before the upgrade so they can be compared with the same tables
        // afterwards.
        std::map<std::string, Rows> once;
        for (const auto& t : VERI_TABLOLARI)
            once[t] = dump(file, t);
        SQLiteDatabase db(file);
        db.connect();
        // Confirms the fixture really is older than the program. The connection is closed before
        // the upgrade runs on the file.
        EXPECT_TRUE(db.eski());
        db.close();
        db.enSonSurumeDonustur();

        for (const auto& t : TUM_TABLOLAR)
            EXPECT_EQ(kolonlar(file, t), kolonlar(guncel, t)) << t;
        for (const auto& t : VERI_TABLOLARI)
            EXPECT_EQ(dump(file, t), once[t]) << t;
        // Whatever the source layout, the version must end at 1.0.11 and the division at the value
        // this layout expects.
        EXPECT_EQ(rawQuery(file, "SELECT id, yonetici_sifresi, yaratilma_tarihi, siradaki_fis_no, version, taksimat "
                                 "FROM database_bilgi"),
                  (Rows{{"1", "admin-digest", "2009-04-30 12:00:00", "104", "1.0.11", k.taksimat}}));
        EXPECT_EQ(rawScalar(file, "SELECT id || '|' || aktif || '|' || belirleyici_agirlik FROM tarti_kacirma_kontrol"),
                  k.kontrol);
        EXPECT_EQ(rawQuery(file, "SELECT id, text, genis FROM fis_baslik ORDER BY id"),
                  (Rows{{"1", "FEXA KANTAR", "1"}, {"2", "ANKARA", "0"}}));
        EXPECT_EQ(rawScalar(file, "SELECT group_concat(dar) FROM fis_baslik"), k.baslikDar);
        EXPECT_EQ(rawQuery(file, "SELECT id, ad, sifre, silindi FROM koperator ORDER BY id"),
                  (Rows{{"3", "ALI", "digest-ali", "0"}, {"8", "VELI", "digest-veli", "1"}}));
        EXPECT_EQ(rawScalar(file, "SELECT group_concat(birinci_tarti_silebilir) FROM koperator"), k.silebilir);
        EXPECT_EQ(rawQuery(file, "SELECT id, ad, kod_alan_id, gorunur FROM kod ORDER BY id"),
                  (Rows{{"5", "ACME", "1", "1"}, {"7", "BETA", "1", "1"}, {"9", "ANKARA", "2", "1"}}));
        // kod must come out with two indexes.
        EXPECT_EQ(rawScalar(file, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'kod'"), "2");
        EXPECT_EQ(rawScalar(file, "PRAGMA integrity_check"), "ok");

        // The mapping reads the upgraded file.
        db.connect();
        // The same object reconnects and now finds the file current. Its mapping must read the
        // joined rows of weighing 21 through the new layout.
        EXPECT_FALSE(db.eski());
        auto c = db.get_CiftTarti(21);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->plaka(), Plaka("34 ABC 12"));
        EXPECT_EQ(c->kodlar(), (std::vector<Kod>{Kod(KodAlan(1, "Firma"), "ACME"), Kod(KodAlan(2, "Yer"), "ANKARA")}));
        EXPECT_EQ(c->tekTarti2()->tarihSaat(), DateTime::parse("2009-05-01 09:15:30"));
        EXPECT_EQ(c->tekTarti2()->kayitNo(), 77);
        EXPECT_EQ(db.bekleyenCiftTartilariGetir().size(), 1u);
        EXPECT_EQ(db.getAll_SabitDara().size(), 1u);
        db.close();
    }
}

// The trace of upgrading an older file, reading it from outside and storing its
// records again shows the statements, never a digest of the file.
TEST_F(Upgrade, TheTraceOfEveryLayoutsUpgradeHoldsNoDigest)
{
    // Digests stored in the fixture rows; none may appear in the trace.
    const std::vector<std::string> ozetler = {"admin-digest", "digest-ali", "digest-veli"};
    for (const std::string katman : {"1.0.0", "1.0.2", "1.0.3", "1.0.5"}) {
        SCOPED_TRACE(katman);
        fs::path file = eskiDosya(katman);
        // The trace produced while log lives is read back at the end through log.text().
        DebugLog log;
        SQLiteDatabase db(file);
        db.enSonSurumeDonustur();
        {
            // A second object in the Yabanci mode reads the upgraded file. Getting the digest back
            // through it shows the value is still stored, even though the trace must not show it.
            SQLiteDatabase dis(file, Database::Kip::Yabanci);
            dis.connect();
            EXPECT_EQ(dis.get_DatabaseBilgi().yoneticiSifresi(), std::optional<std::string>("admin-digest"));
            EXPECT_EQ(dis.getAll_KOperator().size(), 2u);
            dis.close();
        }
        db.connect();
        // Storing the information row and every operator again makes the trace carry UPDATE
        // statements whose values include the digests.
        db.startTransaction();
        DatabaseBilgi b = db.get_DatabaseBilgi();
        db.update_DatabaseBilgi(b);
        for (const KOperator& o : db.getAll_KOperator())
            db.update_KOperator(o);
        db.commitTransaction();
        db.close();
        const std::string t = log.text();
        EXPECT_NE(t.find("UPDATE koperator"), std::string::npos);
        EXPECT_NE(t.find("'VELI'"), std::string::npos);
        for (const std::string& o : ozetler)
            EXPECT_EQ(t.find(o), std::string::npos) << o;
    }
}

// A file already in the current layout is rewritten only in its version field.
TEST_F(Upgrade, CurrentLayoutsOnlyGetTheirVersionRewritten)
{
    fs::path file = dir / "v1.0.10.dat";
    SQLiteDatabase db(file);
    db.create();
    // Code 5 is hidden (gorunur 0) here. It must stay hidden, unlike the older files, where every
    // code comes out visible.
    rawQuery(file, readFile(veri("veriler.sql")) +
                       "INSERT INTO database_bilgi VALUES (1, 'd', '2020-01-01 00:00:00', 5, '1.0.10', '1 kg');"
                       "INSERT INTO koperator VALUES (3, 'ALI', 'x', 0, 1);"
                       "INSERT INTO kod VALUES (5, 'ACME', 1, 0), (7, 'BETA', 1, 1), (9, 'ANKARA', 2, 1);");
    std::map<std::string, Rows> once;
    for (const auto& t : TUM_TABLOLAR)
        once[t] = dump(file, t);
    db.enSonSurumeDonustur();
    // Row 0, column 4 of database_bilgi is the version, the only value the upgrade may change.
    once["database_bilgi"][0][4] = "1.0.11";
    for (const auto& t : TUM_TABLOLAR)
        EXPECT_EQ(dump(file, t), once[t]) << t;

    // For versions equal to or newer than the program's, the file bytes stay identical, so nothing
    // at all is written.
    for (const char* v : {"1.0.11", "1.0.12", "2.0.0"}) {
        rawQuery(file, std::string("UPDATE database_bilgi SET version = '") + v + "'");
        std::string bytes = readFile(file);
        db.enSonSurumeDonustur();
        EXPECT_EQ(readFile(file), bytes) << v;
    }
}

// Dropping kod makes a later step of the chain fail after earlier steps have already run inside
// it.
TEST_F(Upgrade, AFailureInTheMiddleLeavesTheOriginalBytes)
{
    fs::path file = eskiDosya("1.0.3");
    // Without its code table the chain fails after the operator step.
    rawQuery(file, "CREATE TABLE kod_yedek AS SELECT * FROM kod; DROP TABLE kod");
    std::string bytes = readFile(file);
    SQLiteDatabase db(file);
    EXPECT_THROW(db.enSonSurumeDonustur(), DatabaseException);
    // The bytes are unchanged and no rollback journal is left, so the whole chain ran as a single
    // action.
    EXPECT_EQ(readFile(file), bytes);
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    // Mended, the next start upgrades it from the start.
    rawQuery(file, "CREATE TABLE kod (id INTEGER PRIMARY KEY, ad TEXT, kod_alan_id INT); "
                   "INSERT INTO kod SELECT * FROM kod_yedek; DROP TABLE kod_yedek");
    db.enSonSurumeDonustur();
    EXPECT_EQ(rawScalar(file, "SELECT version FROM database_bilgi"), "1.0.11");
    // The "0,0" rights and the "1,1,1" visibility show that the chain ran again from its first
    // step.
    EXPECT_EQ(rawScalar(file, "SELECT group_concat(birinci_tarti_silebilir) FROM koperator"), "0,0");
    EXPECT_EQ(rawScalar(file, "SELECT group_concat(gorunur) FROM kod"), "1,1,1");
}

// A file with no row in database_bilgi must make the upgrade fail and keep its bytes.
TEST_F(Upgrade, AFileWithoutAnInformationRowFails)
{
    fs::path file = eskiDosya("1.0.0");
    rawQuery(file, "DELETE FROM database_bilgi");
    std::string bytes = readFile(file);
    EXPECT_THROW(SQLiteDatabase(file).enSonSurumeDonustur(), DatabaseException);
    EXPECT_EQ(readFile(file), bytes);
}

}  // namespace
}  // namespace zozere::test
