// The database file: connections, nested transactions, creation, schema,
// version, backup, damaged files and the process-wide action lock.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "database_fixture.h"
#include "log.h"

namespace zozere::test {
namespace {

namespace fs = std::filesystem;

// The generic message every damaged or unreadable file must produce.
const char* const HASAR = "An error occurred while querying database. Database may be damaged.";

// After resetInstance, the next getInstance is built on the default path. Two calls return the
// same address, so there is a single shared object.
TEST(DatabaseFile, DefaultPathIsInTheDataFolder)
{
    EXPECT_EQ(Database::PATH(), ZozereApp::DIR() / "data" / "veritabani.dat");
    Database::resetInstance();
    EXPECT_EQ(Database::getInstance().path(), Database::PATH());
    EXPECT_EQ(&Database::getInstance(), &Database::getInstance());
}

// The handlers are tried in order, so a ConnectException fails the test before the
// DatabaseException handler is reached.
TEST(DatabaseFile, ConnectToAMissingFileFailsAndCreatesNothing)
{
    TempDir dir;
    SQLiteDatabase db(dir / "yok.dat");
    EXPECT_FALSE(db.exists());
    try {
        db.connect();
        FAIL() << "connect succeeded";
    } catch (const ConnectException&) {
        FAIL() << "a missing file is not a connection failure";
    } catch (const DatabaseException& e) {
        EXPECT_STREQ(e.what(), HASAR);
    }
    // Neither close nor a failed startTransaction on a file that never opened may create the file.
    db.close();
    EXPECT_FALSE(fs::exists(dir / "yok.dat"));
    EXPECT_THROW(db.startTransaction(), DatabaseException);
    EXPECT_FALSE(fs::exists(dir / "yok.dat"));
}

// create makes the missing folders "a/b" and, on a second call, starts an empty file in place of
// the old one.
TEST(DatabaseFile, CreateMakesTheFolderAndReplacesAnOldFile)
{
    TempDir dir;
    fs::path file = dir / "a/b/veritabani.dat";
    SQLiteDatabase db(file);
    db.create();
    ASSERT_TRUE(db.exists());
    rawQuery(file, "INSERT INTO plaka (ad) VALUES ('34 ABC 12')");
    // A leftover -journal beside the file must be removed by create, and the new file must use the
    // delete journal mode.
    writeFile(file.string() + "-journal", "stale journal of the old file");
    db.create();
    EXPECT_EQ(rawScalar(file, "SELECT COUNT(*) FROM plaka"), "0");
    EXPECT_FALSE(fs::exists(file.string() + "-journal"));
    EXPECT_EQ(rawScalar(file, "PRAGMA journal_mode"), "delete");
}

// A regular file stands where a folder would go. The error names the folder that could not be
// made, "dosya/alt".
TEST(DatabaseFile, CreateInAFolderThatCannotBeMadeNamesTheFolder)
{
    TempDir dir;
    writeFile(dir / "dosya", "x");
    SQLiteDatabase db(dir / "dosya/alt/veritabani.dat");
    try {
        db.create();
        FAIL() << "create succeeded";
    } catch (const DatabaseException& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Could not create directory '" + (dir / "dosya/alt").string() + "'.");
    }
}

// Every table with its columns in order, as the file must hold them.
TEST(DatabaseFile, SchemaHasEveryTableColumnAndIndex)
{
    // The expected layout: every table with its columns in declared order.
    TempDir dir;
    fs::path file = dir / "v.dat";
    SQLiteDatabase(file).create();
    const std::vector<std::pair<std::string, std::string>> tablolar = {
        {"database_bilgi", "id,yonetici_sifresi,yaratilma_tarihi,siradaki_fis_no,version,taksimat"},
        {"fis_baslik", "id,text,genis,dar"},
        {"kod_alan", "id,ad"},
        {"kod", "id,ad,kod_alan_id,gorunur"},
        {"koperator", "id,ad,sifre,silindi,birinci_tarti_silebilir"},
        {"plaka", "id,ad"},
        {"sabit_dara", "id,plaka_id,tek_tarti_id"},
        {"bekleyen", "id,cift_tarti_id"},
        {"tek_tarti", "id,agirlik,tarih_saat,kayit_no,k_operator_id,flag"},
        {"cift_tarti", "id,fis_no,plaka_id,tek_tarti1_id,tek_tarti2_id,net,flag"},
        {"cift_tarti_kod", "cift_tarti_id,kod_id"},
        {"tarti_kacirma_kontrol", "id,aktif,belirleyici_agirlik"},
        {"tarti_kacirma", "id,k_operator_id,tarih,durum,plaka_id,gozlenen_max_agirlik"},
    };
    // Exactly thirteen tables, so an extra table also fails the test.
    EXPECT_EQ(rawScalar(file, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), "13");
    for (const auto& [tablo, kolonlar] : tablolar) {
        auto rows = rawQuery(file, "SELECT group_concat(name, ',') FROM pragma_table_info('" + tablo + "')");
        EXPECT_EQ(rows.at(0).at(0), kolonlar) << tablo;
    }
    // Indexed columns: table.column of every index (unique constraints included).
    auto idx = rawQuery(file,
                        "SELECT m.tbl_name || '.' || i.name FROM sqlite_master m, pragma_index_info(m.name) i "
                        "WHERE m.type = 'index' ORDER BY 1");
    std::vector<std::string> got;
    for (auto& r : idx)
        got.push_back(r[0]);
    std::vector<std::string> want = {
        "bekleyen.cift_tarti_id", "cift_tarti.flag", "cift_tarti.plaka_id", "cift_tarti.tek_tarti1_id",
        "cift_tarti.tek_tarti2_id", "cift_tarti_kod.cift_tarti_id", "cift_tarti_kod.kod_id", "kod.ad",
        "kod.kod_alan_id", "kod_alan.ad", "koperator.ad", "plaka.ad", "sabit_dara.plaka_id",
        "tek_tarti.k_operator_id", "tek_tarti.tarih_saat"};
    EXPECT_EQ(got, want);
    // The two indexes on cift_tarti_kod must also carry these exact names.
    EXPECT_EQ(rawScalar(file, "SELECT COUNT(*) FROM sqlite_master WHERE name IN "
                              "('cift_tarti_id_index', 'kod_id_index') AND tbl_name = 'cift_tarti_kod'"),
              "2");
    // Unique columns refuse a second equal value.
    rawQuery(file, "INSERT INTO plaka (ad) VALUES ('X')");
    EXPECT_THROW(rawQuery(file, "INSERT INTO plaka (ad) VALUES ('X')"), std::runtime_error);
}

class Transactions : public DatabaseTest {
protected:
    // Counts through raw. The tests below rely on it seeing only committed rows, since it reads 0
    // while a transaction is still open.
    long long plakaSayisi() { return std::stoll(raw("SELECT COUNT(*) FROM plaka")); }
};

// Only the depth counter changes on an inner commit: from depth 2, one commit leaves depth 1 and
// nothing stored.
TEST_F(Transactions, OnlyTheOutermostCommitCommits)
{
    db.connect();
    db.startTransaction();
    db.startTransaction();
    db.insert_Plaka(Plaka("34 ABC 12"));
    db.commitTransaction();
    EXPECT_EQ(db.transactionDepth(), 1);
    EXPECT_EQ(plakaSayisi(), 0);
    db.insert_Plaka(Plaka("06 A 1234"));
    db.commitTransaction();
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(plakaSayisi(), 2);
}

// An inner rollback undoes the outer insert too. The outer level stays open only so its scope can
// be closed.
TEST_F(Transactions, InnerRollbackAbortsTheWholeAction)
{
    db.connect();
    db.startTransaction();
    db.insert_Plaka(Plaka("34 ABC 12"));
    db.startTransaction();
    db.insert_Plaka(Plaka("06 A 1234"));
    db.rollbackTransaction();
    EXPECT_EQ(db.transactionDepth(), 1);
    EXPECT_EQ(plakaSayisi(), 0);
    // Reads go on; writes and the outer commit refuse to store half an action.
    EXPECT_TRUE(db.getAll_Plaka().empty());
    // While the rolled-back action is still open, writes and the outer commit throw. The failed
    // commit still brings the depth to 0.
    EXPECT_THROW(db.insert_Plaka(Plaka("35 B 1")), DatabaseException);
    EXPECT_THROW(db.commitTransaction(), DatabaseException);
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(plakaSayisi(), 0);
    // The next action works again.
    db.startTransaction();
    db.insert_Plaka(Plaka("35 B 1"));
    db.commitTransaction();
    EXPECT_EQ(plakaSayisi(), 1);
}

// Closing with depth 1 rolls the insert back and clears the counter.
TEST_F(Transactions, CloseRollsBackATransactionLeftOpen)
{
    db.connect();
    db.startTransaction();
    db.insert_Plaka(Plaka("34 ABC 12"));
    db.close();
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(plakaSayisi(), 0);
}

// In autocommit the first insert is stored at once. The duplicate fails on the unique plate and
// leaves the count at 1.
TEST_F(Transactions, OutsideATransactionEachStatementIsStoredAtOnce)
{
    db.connect();
    db.insert_Plaka(Plaka("34 ABC 12"));
    EXPECT_EQ(plakaSayisi(), 1);
    EXPECT_THROW(db.insert_Plaka(Plaka("34 ABC 12")), DatabaseException);
    EXPECT_EQ(plakaSayisi(), 1);
}

TEST_F(Transactions, MappedOperationsNeedAConnection)
{
    EXPECT_THROW(db.getAll_Plaka(), DatabaseException);
}

// With the file removed under an open transaction, COMMIT fails. Putting the old bytes back shows
// none of the action reached them.
TEST_F(Transactions, CommitOfADeletedFileFailsAndStoresNothing)
{
    db.connect();
    db.startTransaction();
    db.insert_Plaka(Plaka("34 ABC 12"));
    fs::path file = db.path();
    std::string bytes = readFile(file);
    fs::remove(file);
    EXPECT_THROW(db.commitTransaction(), DatabaseException);
    db.rollbackTransaction();
    db.close();
    EXPECT_FALSE(fs::exists(file));
    // The same file put back holds nothing of the failed action.
    writeFile(file, bytes);
    EXPECT_EQ(plakaSayisi(), 0);
}

// The connection still holds the renamed original. The copy now at the path must make the commit
// fail rather than take the write.
TEST_F(Transactions, CommitIntoAReplacedFileFails)
{
    db.connect();
    db.startTransaction();
    db.insert_Plaka(Plaka("34 ABC 12"));
    fs::path file = db.path();
    fs::rename(file, file.string() + ".eski");
    fs::copy_file(file.string() + ".eski", file);
    EXPECT_THROW(db.commitTransaction(), DatabaseException);
    db.close();
    EXPECT_EQ(plakaSayisi(), 0);
}

// Another connection reads past the busy wait, so COMMIT cannot take the file.
// The failed action is rolled back at once; what follows is stored for real.
TEST_F(Transactions, AFailedCommitEndsTheTransaction)
{
    // BEGIN followed by a SELECT leaves this second connection holding a shared lock, so the
    // COMMIT cannot get the exclusive lock it needs.
    sqlite3* okuyucu = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().c_str(), &okuyucu), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(okuyucu, "BEGIN; SELECT COUNT(*) FROM plaka;", nullptr, nullptr, nullptr), SQLITE_OK);
    db.connect();
    {
        // The scope's failed commit rolls back at once, bringing the depth to 0 before the scope
        // ends. Its destructor must then not drop a level again.
        DatabaseIslemi islem(db);
        db.insert_Plaka(Plaka("34 ABC 12"));
        EXPECT_THROW(islem.commit(), DatabaseException);
        EXPECT_EQ(db.transactionDepth(), 0);
    }
    EXPECT_EQ(db.transactionDepth(), 0);
    // Once the reader lets go, the next insert runs in autocommit and is stored for real.
    sqlite3_exec(okuyucu, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(okuyucu);
    db.insert_Plaka(Plaka("06 A 1234"));
    EXPECT_EQ(raw("SELECT group_concat(ad) FROM plaka"), "06 A 1234");
    db.close();
    EXPECT_EQ(raw("SELECT group_concat(ad) FROM plaka"), "06 A 1234");
    // The lock is free again for another thread.
    std::thread([&] {
        DatabaseOturumu o(db);
        DatabaseIslemi i(db);
        o->insert_Plaka(Plaka("35 B 1"));
        i.commit();
    }).join();
    EXPECT_EQ(plakaSayisi(), 2);
}

// Each scope gives up its own level once, whether its commit failed or it was left.
TEST_F(Transactions, NestedScopesCountEachLevelOnce)
{
    // ic is left without a commit, which rolls back the action but gives up only its own level,
    // leaving depth 2. orta's commit then throws and drops one level; dis's commit does the same.
    db.connect();
    {
        DatabaseIslemi dis(db);
        db.insert_Plaka(Plaka("34 ABC 12"));
        {
            DatabaseIslemi orta(db);
            {
                DatabaseIslemi ic(db);
                db.insert_Plaka(Plaka("06 A 1234"));
            }
            EXPECT_EQ(db.transactionDepth(), 2);
            EXPECT_THROW(orta.commit(), DatabaseException);
            EXPECT_EQ(db.transactionDepth(), 1);
        }
        EXPECT_EQ(db.transactionDepth(), 1);
        EXPECT_THROW(dis.commit(), DatabaseException);
        EXPECT_EQ(db.transactionDepth(), 0);
    }
    EXPECT_EQ(db.transactionDepth(), 0);
    db.close();
    EXPECT_EQ(plakaSayisi(), 0);
    // After the aborted chain, another thread's action still gets the lock and stores its row.
    std::thread([&] {
        DatabaseOturumu o(db);
        DatabaseIslemi i(db);
        o->insert_Plaka(Plaka("35 B 1"));
        i.commit();
    }).join();
    EXPECT_EQ(plakaSayisi(), 1);
}

// A thread that starts a transaction without connecting first still owns the
// action: another thread's connect waits until the transaction ends.
TEST_F(Transactions, ATransactionHoldsTheActionLockFromStartToEnd)
{
    // The same run is made ending in a commit and ending in a rollback. Each round first empties
    // plaka so its expected result stands alone.
    for (bool commit : {true, false}) {
        rawQuery(db.path(), "DELETE FROM plaka");
        // No connect here: startTransaction alone must take the action lock that the other
        // thread's connect then waits on.
        db.startTransaction();
        db.insert_Plaka(Plaka("34 ABC 12"));
        std::atomic<bool> bitti{false};
        std::string hata;
        std::thread other([&] {
            try {
                db.connect();
                db.insert_Plaka(Plaka("06 A 1234"));
                db.close();
            } catch (const std::exception& e) {
                hata = e.what();
            }
            bitti = true;
        });
        // 300 ms is enough for the other thread to have run if it were not blocked.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(bitti.load()) << "the other thread ran inside this transaction";
        if (commit)
            EXPECT_NO_THROW(db.commitTransaction());
        else
            db.rollbackTransaction();
        other.join();
        EXPECT_EQ(hata, "");
        // Sorted result: after the commit both plates, after the rollback only the plate the other
        // thread inserted once the lock was free.
        EXPECT_EQ(raw("SELECT group_concat(ad, '|') FROM (SELECT ad FROM plaka ORDER BY ad)"),
                  commit ? "06 A 1234|34 ABC 12" : "06 A 1234");
    }
}

TEST_F(Transactions, AWriterHoldingTheLockLongerThanFiveSecondsMakesTheWaitFail)
{
    // BEGIN IMMEDIATE on a second connection takes the write lock, so startTransaction must wait
    // its busy limit of about five seconds and then fail. The bounds 4.5 s and 9 s allow for
    // timing slack.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    db.connect();
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_THROW(db.startTransaction(), DatabaseException);
    auto waited = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(waited, std::chrono::milliseconds(4500));
    EXPECT_LT(waited, std::chrono::seconds(9));
    // The failed start leaves no level open, and once the writer rolls back a new action succeeds.
    EXPECT_EQ(db.transactionDepth(), 0);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    db.startTransaction();
    db.insert_Plaka(Plaka("34 ABC 12"));
    db.commitTransaction();
    EXPECT_EQ(plakaSayisi(), 1);
}

// The lock belongs to the thread, not the object: the same SQLiteDatabase used from a second
// thread blocks until this thread's action and connection end.
TEST_F(Transactions, OneActionAtATimePerProcess)
{
    db.connect();
    db.startTransaction();
    std::atomic<bool> bitti{false};
    std::thread other([&] {
        // Same object from another thread: waits for this thread's action to close.
        SQLiteDatabase& d = db;
        d.connect();
        d.insert_Plaka(Plaka("06 A 1234"));
        d.close();
        bitti = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(bitti.load());
    db.insert_Plaka(Plaka("34 ABC 12"));
    db.commitTransaction();
    db.close();
    other.join();
    EXPECT_TRUE(bitti.load());
    EXPECT_EQ(plakaSayisi(), 2);
}

// The wait for another thread's action ends as the wait for the file does: at
// the stop of the thread's wait scope, at its limit, or at once without waiting.
// The action refused is busy, and the lock is still the other thread's.
TEST_F(Transactions, TheWaitScopeEndsTheWaitForTheActionLock)
{
    using namespace std::chrono;
    // Each case builds a wait scope for the waiting thread. durdurma says when to request the
    // stop, and enAz and enCok bound how long the wait may take.
    struct Case {
        const char* ad;
        std::function<std::unique_ptr<BeklemeKapsami>(std::stop_token)> kapsam;
        milliseconds durdurma;  // when the stop is requested (0: never)
        milliseconds enAz, enCok;
    } cases[] = {
        {"stopped", [](std::stop_token st) { return std::make_unique<BeklemeKapsami>(st); }, 300ms, 250ms, 2000ms},
        {"limited", [](std::stop_token) { return std::make_unique<BeklemeKapsami>(200ms); }, 0ms, 150ms, 2000ms},
        {"no wait",
         [](std::stop_token) { return std::make_unique<BeklemeKapsami>(BeklemeKapsami::Beklemeden{}); }, 0ms,
         0ms, 1000ms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ad);
        db.connect();
        std::stop_source durdur;
        bool mesgul = false, kesildi = false;
        std::string hata;
        milliseconds bekledi{};
        std::thread other([&] {
            // The scope is built inside the waiting thread, since a wait scope applies to the
            // thread that holds it.
            auto kapsam = c.kapsam(durdur.get_token());
            const auto t0 = steady_clock::now();
            try {
                DatabaseOturumu oturum(db);
                oturum->insert_Plaka(Plaka("06 A 1234"));
            } catch (const BusyDatabaseException&) {
                mesgul = true;
            } catch (const std::exception& e) {
                hata = e.what();
            }
            bekledi = duration_cast<milliseconds>(steady_clock::now() - t0);
            // kesildi is read after the wait, to show that it was the scope that ended it.
            kesildi = kapsam->kesildi();
        });
        // Only the "stopped" case requests a stop, after 300 ms. The other cases end by their
        // limit or at once.
        if (c.durdurma > 0ms) {
            std::this_thread::sleep_for(c.durdurma);
            durdur.request_stop();
        }
        other.join();
        EXPECT_TRUE(mesgul) << hata;
        EXPECT_TRUE(kesildi);
        EXPECT_GE(bekledi, c.enAz);
        EXPECT_LT(bekledi, c.enCok);
        // This thread's action goes on.
        db.insert_Plaka(Plaka("34 ABC 12"));
        db.close();
        EXPECT_EQ(raw("SELECT group_concat(ad, '|') FROM plaka"), "34 ABC 12");
        // The table is emptied so the next case starts from the same state.
        rawQuery(db.path(), "DELETE FROM plaka");
    }
}

// An exception unwinding through the session and action scopes rolls back the insert and releases
// the lock.
TEST_F(Transactions, ScopesEndTheActionOnEveryPath)
{
    try {
        DatabaseOturumu oturum(db);
        DatabaseIslemi islem(db);
        oturum->insert_Plaka(Plaka("34 ABC 12"));
        throw std::runtime_error("the operator cancelled");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(db.transactionDepth(), 0);
    EXPECT_EQ(plakaSayisi(), 0);
    // The lock is free: another thread acts at once.
    std::string hata;
    auto t0 = std::chrono::steady_clock::now();
    std::thread([&] {
        try {
            DatabaseOturumu oturum(db);
            DatabaseIslemi islem(db);
            oturum->insert_Plaka(Plaka("06 A 1234"));
            islem.commit();
        } catch (const std::exception& e) {
            hata = e.what();
        }
    }).join();
    EXPECT_EQ(hata, "");
    // Under two seconds shows the other thread did not wait on a lock left behind.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    EXPECT_EQ(plakaSayisi(), 1);
}

TEST_F(Transactions, VersionIsComparedWithTheProgramsVersion)
{
    // Versions are compared by number, not as text. As text, "1.0.9" would sort after "1.0.11",
    // yet it counts as older. A suffix such as " beta" does not matter, while a version that
    // cannot be read throws.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"1.0.0", true}, {"1.0.9", true}, {"1.0.10", true}, {"1.0.11", false},
        {"1.0.12", false}, {"1.1.0", false}, {"2.0.0 beta", false}};
    db.connect();
    for (const auto& [v, eski] : cases) {
        rawQuery(db.path(), "UPDATE database_bilgi SET version = '" + v + "'");
        EXPECT_EQ(db.eski(), eski) << v;
    }
    rawQuery(db.path(), "UPDATE database_bilgi SET version = 'bozuk'");
    EXPECT_THROW(db.eski(), DatabaseException);
}

TEST_F(Transactions, ModificationTimeIsTheFilesInLocalTime)
{
    DateTime now = DateTime::now();
    DateTime t = db.degismeTarihi();
    // The file's modification time, read as local time, must lie within five seconds of now.
    EXPECT_LE(std::llabs(t.toEpochLocal() - now.toEpochLocal()), 5);
}

class Backup : public DatabaseTest {};

// A finished weighing of 12000 and 4500 gives net 7500, which the copy must hold. The copy must
// also pass integrity_check and open through yedektenGetir.
TEST_F(Backup, CopiesTheWholeDatabaseAndChecksIt)
{
    bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    fs::path hedef = dir / "yedek/kopya.dat";
    fs::create_directories(hedef.parent_path());
    db.yedekle(hedef);
    EXPECT_EQ(rawScalar(hedef, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(rawScalar(hedef, "SELECT net FROM cift_tarti"), "7500");
    auto kopya = Database::yedektenGetir(hedef);
    EXPECT_EQ(kopya->path(), hedef);
}

TEST_F(Backup, AnOpenWriteOfAnotherConnectionIsNotCopiedHalfway)
{
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(db.path().c_str(), &other), SQLITE_OK);
    // The second connection's insert is never committed, so the copy must not contain it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO plaka (ad) VALUES ('YARIM');", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    fs::path hedef = dir / "kopya.dat";
    db.yedekle(hedef);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(rawScalar(hedef, "SELECT COUNT(*) FROM plaka"), "0");
}

// The copy's folder cannot be made because a regular file stands in its way. The backup fails with
// the copy message and leaves no file.
TEST_F(Backup, AnUnwritableTargetLeavesNoFile)
{
    // A file stands where the folder would have to be made.
    writeFile(dir / "engel", "x");
    fs::path hedef = dir / "engel/klasor/kopya.dat";
    try {
        db.yedekle(hedef);
        FAIL() << "backup succeeded";
    } catch (const DatabaseException& e) {
        EXPECT_STREQ(e.what(), "Could not copy database file.");
    }
    EXPECT_FALSE(fs::exists(hedef));
}

// The export proposes names in the data folder: the live file under any of
// its names is refused at once, before anything is written, and stays whole.
TEST_F(Backup, TheDatabaseItselfIsRefusedUnderAnyName)
{
    // The live file is reached through its own path, two spellings with "." and "..", a symbolic
    // link and a hard link. Each must be refused within a second and leave the file byte for byte
    // as it was.
    bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    fs::create_directories(dir / "data/alt");
    fs::create_symlink(db.path(), dir / "bag.dat");
    fs::create_hard_link(db.path(), dir / "sert.dat");
    std::string bytes = readFile(db.path());
    for (const fs::path& hedef : {db.path(), dir / "data/alt/../veritabani.dat", dir / "./data/veritabani.dat",
                                  dir / "bag.dat", dir / "sert.dat"}) {
        auto t0 = std::chrono::steady_clock::now();
        try {
            db.yedekle(hedef);
            ADD_FAILURE() << hedef << ": backup succeeded";
        } catch (const DatabaseException& e) {
            EXPECT_STREQ(e.what(), "Could not copy database file.") << hedef;
        }
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1)) << hedef;
        ASSERT_TRUE(fs::exists(db.path())) << hedef;
        EXPECT_EQ(readFile(db.path()), bytes) << hedef;
    }
    EXPECT_EQ(raw("SELECT net FROM cift_tarti"), "7500");
}

TEST_F(Backup, MakesAMissingFolderAndReplacesWhatStoodThere)
{
    bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    fs::path yeni = dir / "disari/iki/kopya.dat";
    db.yedekle(yeni);
    EXPECT_EQ(rawScalar(yeni, "SELECT net FROM cift_tarti"), "7500");
    // A file that is no database is replaced by the copy, which has the
    // database's mode (it holds the password digests), not the replaced file's.
    fs::path eski = dir / "eski.dat";
    writeFile(eski, "not a database");
    fs::permissions(eski, fs::perms::all);
    fs::permissions(db.path(), fs::perms::owner_read | fs::perms::owner_write);
    db.yedekle(eski);
    EXPECT_EQ(rawScalar(eski, "SELECT net FROM cift_tarti"), "7500");
    EXPECT_EQ(fs::status(eski).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // An earlier copy is replaced whole.
    bitmis("06 A 1234", 12000, 4000, "2024-01-02 10:00:00");
    db.yedekle(yeni);
    EXPECT_EQ(rawScalar(yeni, "SELECT COUNT(*) FROM cift_tarti"), "2");
    // Only kopya.dat may remain in the folder: nothing written along the way may be left beside
    // it.
    for (const auto& e : fs::directory_iterator(yeni.parent_path()))
        EXPECT_EQ(e.path().filename(), "kopya.dat") << "left beside the copy";
}

TEST_F(Backup, AFailedCopyLeavesTheTargetAsItWas)
{
    // Overwrites the first 12 bytes of every 4096-byte block after the first, leaving the first
    // block and its header intact.
    fs::path kaynak = dir / "bozuk.dat";
    std::string bytes = readFile(db.path());
    for (std::size_t i = 4096; i + 12 < bytes.size(); i += 4096)
        for (std::size_t j = i; j < i + 12; ++j)
            bytes[j] = static_cast<char>(0xA5);
    writeFile(kaynak, bytes);
    // A target that is not a database and one that holds a good copy must both stay exactly as
    // they were. No file whose name starts with ".hedef.dat" may be left in the folder.
    for (const std::string& onceki : {std::string("not a database"), readFile(db.path())}) {
        fs::path hedef = dir / "hedef.dat";
        writeFile(hedef, onceki);
        EXPECT_THROW(SQLiteDatabase(kaynak).yedekle(hedef), DatabaseException);
        EXPECT_EQ(readFile(hedef), onceki);
        for (const auto& e : fs::directory_iterator(dir.path()))
            EXPECT_EQ(e.path().filename().string().rfind(".hedef.dat", 0), std::string::npos) << e.path();
    }
}

TEST_F(Backup, ADamagedSourceIsNotReportedGood)
{
    // The same damage as above, here with no earlier target. No copy may appear at all.
    fs::path kaynak = dir / "bozuk.dat";
    std::string bytes = readFile(db.path());
    // Damage the b-tree page headers of the pages after the first.
    for (std::size_t i = 4096; i + 12 < bytes.size(); i += 4096)
        for (std::size_t j = i; j < i + 12; ++j)
            bytes[j] = static_cast<char>(0xA5);
    writeFile(kaynak, bytes);
    SQLiteDatabase bozuk(kaynak);
    fs::path hedef = dir / "kopya.dat";
    EXPECT_THROW(bozuk.yedekle(hedef), DatabaseException);
    EXPECT_FALSE(fs::exists(hedef));
}

// Restoring from a missing file throws ConnectException with the connection message.
TEST(DatabaseBackup, RestoreChecksTheFileOpens)
{
    TempDir dir;
    EXPECT_THROW(Database::yedektenGetir(dir / "yok.dat"), ConnectException);
    try {
        Database::yedektenGetir(dir / "yok.dat");
    } catch (const ConnectException& e) {
        EXPECT_STREQ(e.what(), "Could not connect to database.");
    }
}

// Damaged files open, fail at the first operation with the generic text and are left as they were.
TEST(DatabaseDamage, BadFilesFailCleanlyAndStayUntouched)
{
    // A fully set-up file supplies the valid header and the truncation used by the cases.
    TempDir dir;
    fs::path iyi = dir / "iyi.dat";
    {
        SQLiteDatabase d(iyi);
        kurulumYap(d);
    }
    std::string good = readFile(iyi);
    // A fixed seed makes the random bytes the same on every run.
    std::mt19937 rng(42);
    std::string rastgele(8192, '\0');
    for (auto& c : rastgele)
        c = static_cast<char>(rng());
    std::string header = good.substr(0, 100);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"header only", header},
        {"random bytes", rastgele},
        {"text file", "[genel]\ndil = tr\n"},
        {"sqlite header, random pages", header + rastgele},
    };
    for (const auto& [name, bytes] : cases) {
        fs::path file = dir / "bozuk.dat";
        writeFile(file, bytes);
        SQLiteDatabase d(file);
        // Connecting to each damaged file must succeed. The damage is only met at the first
        // operation.
        ASSERT_NO_THROW(d.connect()) << name;
        try {
            d.get_DatabaseBilgi();
            ADD_FAILURE() << name << ": read succeeded";
        } catch (const DatabaseException& e) {
            EXPECT_STREQ(e.what(), HASAR) << name;
        }
        // The start, insert and commit count as one expression: one of them must throw.
        EXPECT_THROW(d.startTransaction(); d.insert_Plaka(Plaka("34 ABC 12")); d.commitTransaction(),
                     DatabaseException)
            << name;
        // The rollback and close must not write, so the bytes compared below are exactly the ones
        // written.
        d.rollbackTransaction();
        d.close();
        EXPECT_EQ(readFile(file), bytes) << name;
    }
}

// Values of the wrong kind where an integer is stored: every reader raises the
// generic error instead of guessing a number (or running into undefined behaviour).
class DamagedValues : public DatabaseTest {};

TEST_F(DamagedValues, NoIntegerWhereOneIsStoredFails)
{
    struct Case {
        const char* name;
        const char* sql;
    };
    // Each value is not a whole integer or is out of range. For example, 1e19 for net is above the
    // largest 64-bit integer, and '4500kg' only starts with digits.
    const std::vector<Case> cases = {
        {"huge real weight", "UPDATE tek_tarti SET agirlik = 1e300 WHERE id = 2"},
        {"negative huge real weight", "UPDATE tek_tarti SET agirlik = -1e300 WHERE id = 2"},
        {"fractional weight", "UPDATE tek_tarti SET agirlik = 4500.5 WHERE id = 2"},
        {"not a number", "UPDATE tek_tarti SET agirlik = 'NaN' WHERE id = 2"},
        {"digits and letters", "UPDATE tek_tarti SET agirlik = '4500kg' WHERE id = 2"},
        {"ticket number with letters", "UPDATE cift_tarti SET fis_no = '12abc'"},
        {"net out of range", "UPDATE cift_tarti SET net = 1e19"},
        {"record number as real", "UPDATE tek_tarti SET kayit_no = 2.5 WHERE id = 2"},
    };
    CiftTarti c = bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    const std::string iyi = readFile(db.path());
    // Each case starts from the good bytes, so only its own damage is present. The weighing is
    // read both singly and through the report list.
    for (const auto& k : cases) {
        writeFile(db.path(), iyi);
        rawQuery(db.path(), k.sql);
        db.connect();
        EXPECT_THROW(db.get_CiftTarti(*c.id()), DatabaseException) << k.name;
        db.close();
        EXPECT_THROW(db.raporVer().ciftTartilar->at(0), DatabaseException) << k.name << " (report list)";
    }
    // The same file undamaged reads as stored.
    writeFile(db.path(), iyi);
    db.connect();
    // Read from the undamaged file, the second weight is 4500 and the net is 12000 - 4500 = 7500.
    EXPECT_EQ(db.get_CiftTarti(*c.id())->tekTarti2()->agirlik()->deger(), 4500);
    db.close();
    EXPECT_EQ(db.raporVer().ciftTartilar->at(0).net()->deger(), 7500);
}

// A file nobody may write: chmod, and for root the immutable attribute.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(fs::path p) : p_(std::move(p))
    {
        fs::permissions(p_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        if (::geteuid() == 0)
            immutable_ = std::system(("chattr +i '" + p_.string() + "' 2>/dev/null").c_str()) == 0;
    }
    ~ReadOnlyFile()
    {
        if (immutable_)
            (void)std::system(("chattr -i '" + p_.string() + "' 2>/dev/null").c_str());
        fs::permissions(p_, fs::perms::owner_all);
    }
    // True only when opening for writing fails. If the file stays writable, for instance as root
    // without chattr, the test below is skipped.
    bool ok() const
    {
        int fd = ::open(p_.c_str(), O_WRONLY);
        if (fd >= 0)
            ::close(fd);
        return fd < 0;
    }

private:
    fs::path p_;
    bool immutable_ = false;
};

TEST_F(Backup, AReadOnlyFileCanBeReadButNotWritten)
{
    bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    std::string before = readFile(db.path());
    ReadOnlyFile ro(db.path());
    if (!ro.ok())
        GTEST_SKIP() << "this system cannot make a file read-only for this user";
    db.connect();
    // A transaction on the read-only file still reads. Inserts fail inside it and outside it, and
    // the bytes stay as they were.
    db.startTransaction();  // a read-only transaction still reads
    EXPECT_EQ(db.getAll_Plaka().size(), 1u);
    EXPECT_THROW(db.insert_Plaka(Plaka("06 A 1234")), DatabaseException);
    db.rollbackTransaction();
    EXPECT_THROW(db.insert_Plaka(Plaka("06 A 1234")), DatabaseException);
    EXPECT_EQ(db.raporVer().say, 1);
    db.close();
    EXPECT_EQ(readFile(db.path()), before);
}

TEST_F(Transactions, TraceWritesStatementsAndRowsButNoPasswordDigests)
{
    TempDir logDir;
    std::string prog = (logDir / "program").string();
    // -d turns the debug trace on, written to the program path with ".log" added. The second
    // initialize without -d turns it off before the log is read.
    const char* on[] = {prog.c_str(), "-d", "-l", "en"};
    ZozereApp::getInstance().initialize(4, on);
    db.connect();
    db.insert_KOperator(KOperator("VELI", std::string("GIZLIOZET1"), false, true));
    db.getAll_KOperator();
    DatabaseBilgi b = db.get_DatabaseBilgi();
    b.setYoneticiSifresi(std::string("GIZLIOZET2"));
    db.update_DatabaseBilgi(b);
    db.get_DatabaseBilgi();
    db.close();
    const char* off[] = {prog.c_str(), "-l", "en"};
    ZozereApp::getInstance().initialize(3, off);
    std::string log = readFile(prog + ".log");
    EXPECT_NE(log.find("INSERT INTO koperator"), std::string::npos);
    EXPECT_NE(log.find("'VELI'"), std::string::npos);
    // Statements and rows are traced, the sifre parameter appears only as ***, and neither digest
    // appears anywhere.
    EXPECT_NE(log.find("SQL sat"), std::string::npos);
    EXPECT_NE(log.find(":sifre=***"), std::string::npos);
    EXPECT_EQ(log.find("GIZLIOZET"), std::string::npos);
    EXPECT_EQ(log.find("admin-digest"), std::string::npos);
}

}  // namespace
}  // namespace zozere::test
