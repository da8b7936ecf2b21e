// Failures that are not damage: a file that another program holds past the
// busy wait, and a disk without room. The user is told which, and the file is
// left as it was.
#include <chrono>

#include "database_fixture.h"
#include "zozereexception.h"

namespace zozere::test {
namespace {

using namespace std::chrono_literals;

const char* const MESGUL = "The database is being used by another program. Please try again later.";
const char* const DOLU = "The disk is full, so the data could not be saved. Please free some disk space and try again.";

class DatabaseHatalari : public DatabaseTest {
protected:
    std::filesystem::path dosya() const { return dir / "data/veritabani.dat"; }
};

TEST_F(DatabaseHatalari, AFileHeldPastTheBusyWaitIsReportedBusyNotDamaged)
{
    struct Durum {
        const char* ad;
        DosyaKilidi::Tur tur;
        std::function<void(Database&)> islem;
    };
    const Durum durumlar[] = {
        {"read under an exclusive lock", DosyaKilidi::OzelKilit, [](Database& d) { d.getAll_Plaka(); }},
        {"write transaction beside another", DosyaKilidi::YazmaIslemi, [](Database& d) { d.startTransaction(); }},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        DosyaKilidi kilit(dosya(), d.tur);
        db.connect();
        const auto once = std::chrono::steady_clock::now();
        try {
            d.islem(db);
            ADD_FAILURE() << "no failure";
        } catch (const BusyDatabaseException& e) {
            EXPECT_EQ(e.message(), MESGUL);
            EXPECT_NE(dynamic_cast<const DatabaseException*>(&e), nullptr);
        }
        EXPECT_GE(std::chrono::steady_clock::now() - once, 4500ms) << "the busy wait comes first";
        db.close();
    }
    EXPECT_EQ(raw("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), "1");
}

TEST_F(DatabaseHatalari, AReadTransactionLeavesOthersFreeToWrite)
{
    db.connect();
    {
        // Another program's write under way: the read neither waits nor sees it.
        DosyaKilidi yazan(dosya(), DosyaKilidi::YazmaIslemi);
        DatabaseIslemi okuma(db, Database::Erisim::Okuma);
        EXPECT_EQ(db.get_DatabaseBilgi().siradakiFisNo(), 1);
        EXPECT_TRUE(db.getAll_Plaka().empty());
    }
    {
        // A read under way: another program begins a write and commits it.
        DatabaseIslemi okuma(db, Database::Erisim::Okuma);
        EXPECT_EQ(db.get_DatabaseBilgi().siradakiFisNo(), 1);
        EXPECT_NO_THROW(DosyaKilidi(dosya(), DosyaKilidi::YazmaIslemi));
        EXPECT_EQ(db.transactionDepth(), 1);
    }
    EXPECT_EQ(db.transactionDepth(), 0);
    db.close();
}

TEST_F(DatabaseHatalari, ASaveOnAFullDiskSaysSoAndLeavesTheFileAsItWas)
{
    DoluDisk disk;
    db.connect();
    db.startTransaction();
    DatabaseBilgi b = db.get_DatabaseBilgi();
    b.setSiradakiFisNo(2);
    disk.dolu = true;
    try {
        db.update_DatabaseBilgi(b);
        for (int i = 0; i < 200; ++i)  // more than the page cache holds
            db.insert_Plaka(Plaka("34 A " + std::to_string(1000 + i)));
        db.commitTransaction();
        ADD_FAILURE() << "saved on a full disk";
    } catch (const DiskFullDatabaseException& e) {
        EXPECT_EQ(e.message(), DOLU);
    }
    db.rollbackTransaction();
    db.close();
    disk.dolu = false;
    EXPECT_EQ(raw("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), "1");
    EXPECT_EQ(raw("SELECT COUNT(*) FROM plaka"), "0");

    // Room again: the same save goes through.
    db.connect();
    {
        DatabaseIslemi islem(db);
        db.update_DatabaseBilgi(b);
        islem.commit();
    }
    db.close();
    EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), "2");
}

}  // namespace
}  // namespace zozere::test
