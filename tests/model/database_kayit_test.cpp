// Record mapping: storing records, finding rows again by natural keys, and the
// rows added on the side.
#include "database_fixture.h"

#include <algorithm>
#include <limits>

namespace zozere::test {
namespace {

// Each test starts connected. The fixture's weighing helpers close the connection, so tests that
// use them connect again afterwards.
class Mapping : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        db.connect();
    }
    // Counts over a connection of its own, so it sees only committed rows.
    long long say(const std::string& tablo) { return std::stoll(raw("SELECT COUNT(*) FROM " + tablo)); }
};

TEST_F(Mapping, InformationRowRoundTripsAndIsAlwaysRowOne)
{
    DatabaseBilgi b = db.get_DatabaseBilgi();
    EXPECT_EQ(b.yoneticiSifresi(), "admin-digest");
    EXPECT_EQ(b.yaratilmaTarihi(), DateTime::parse("2024-01-01 10:00:00"));
    EXPECT_EQ(b.siradakiFisNo(), 1);
    EXPECT_EQ(b.version(), ZozereApp::VERSION);
    EXPECT_EQ(b.taksimat(), Agirlik::fromString("1 kg"));
    // Two fields are changed, and the whole row must then compare equal after the update.
    b.setSiradakiFisNo(99999);
    b.setTaksimat(Agirlik::fromString("0.5 kg"));
    db.update_DatabaseBilgi(b);
    EXPECT_EQ(db.get_DatabaseBilgi(), b);
    // The division is stored as its text.
    EXPECT_EQ(raw("SELECT taksimat FROM database_bilgi WHERE id = 1"), "0.5 kg");
    // There is already a row, so a second insert fails.
    EXPECT_THROW(db.insert_DatabaseBilgi(b), DatabaseException);
    // With the row deleted over another connection, both the update and the read find nothing and
    // throw.
    rawQuery(db.path(), "DELETE FROM database_bilgi");
    EXPECT_THROW(db.update_DatabaseBilgi(b), DatabaseException);
    EXPECT_THROW(db.get_DatabaseBilgi(), DatabaseException);
}

TEST_F(Mapping, OperatorsAreFoundByNameAndKeepEveryField)
{
    // Names are stored upper-case, so "ali" is stored as "ALI" and inserting "ALI" again is a
    // duplicate. The dotted İ in "VELİ" is kept.
    db.insert_KOperator(KOperator("ali", std::string("d1"), false, true));
    db.insert_KOperator(KOperator("VELİ", std::string("d2"), true, false));
    EXPECT_THROW(db.insert_KOperator(KOperator("ALI", std::string("x"))), DatabaseException);
    // Found by name whatever its case, with every other field replaced by the new values.
    db.update_KOperator(KOperator("Ali", std::string("d3"), true, false));
    EXPECT_THROW(db.update_KOperator(KOperator("YOK")), DatabaseException);
    auto ops = db.getAll_KOperator();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0], KOperator("ALI", std::string("d3"), true, false));
    EXPECT_EQ(ops[1], KOperator("VELİ", std::string("d2"), true, false));
}

TEST_F(Mapping, PlatesAndCodeFieldsAreUnique)
{
    // Normalised to "34 ABC 12", so the spaced form that follows is the same plate.
    db.insert_Plaka(Plaka("34abc12"));
    EXPECT_THROW(db.insert_Plaka(Plaka("34 ABC 12")), DatabaseException);
    db.insert_Plaka(Plaka("06 a 1234"));
    auto plakalar = db.getAll_Plaka();
    ASSERT_EQ(plakalar.size(), 2u);
    EXPECT_EQ(plakalar[0].ad(), "34 ABC 12");
    EXPECT_EQ(plakalar[1].ad(), "06 A 1234");
    // Spaces around the name are dropped, so this is "Firma" again; a difference in case alone
    // makes a new field.
    EXPECT_THROW(db.insert_KodAlan(KodAlan(std::nullopt, " Firma ")), DatabaseException);
    db.insert_KodAlan(KodAlan(std::nullopt, "firma"));  // case is kept: another field
    auto alanlar = db.getAll_KodAlan();
    ASSERT_EQ(alanlar.size(), 3u);
    EXPECT_EQ(alanlar[2].no(), 3);
    EXPECT_EQ(alanlar[2].ad(), "firma");
}

// Plates read back equal the plates stored; rows written by hand in another form
// (or not as text) are normalised again by the language in force, in id order.
TEST_F(Mapping, PlatesReadBackAreNormalisedAgain)
{
    const std::vector<Plaka> yazilan = {Plaka("34abc12"), Plaka("06 a 12345"), Plaka("35 Z 1234"), Plaka("ÇAY1"),
                                        Plaka("BOS1"), Plaka("34 ABİ 12"), Plaka("x")};
    db.insertAll_Plaka(yazilan);
    EXPECT_EQ(db.getAll_Plaka(), yazilan);

    // Hand-written rows: odd spacing, lower case, a tab, an integer, a real and a blob.
    raw("INSERT INTO plaka (ad) VALUES ('  07ab 123 '), ('34 abi 12'), ('a\tb  c'), (1234), (12.0), (x'4142')");
    struct {
        const char* dil;
        std::vector<std::string> eklenen;
    } durumlar[] = {
        {"en", {"07 AB 123", "34 ABI 12", "A B C", "1234", "12.0", "AB"}},
        {"tr", {"07 AB 123", "34 ABİ 12", "A B C", "1234", "12.0", "AB"}},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.dil);
        test::useLanguage(d.dil);
        const auto okunan = db.getAll_Plaka();
        ASSERT_EQ(okunan.size(), yazilan.size() + d.eklenen.size());
        for (std::size_t i = 0; i < yazilan.size(); ++i)
            EXPECT_EQ(okunan[i], yazilan[i]) << i;
        for (std::size_t i = 0; i < d.eklenen.size(); ++i)
            EXPECT_EQ(okunan[yazilan.size() + i].ad(), d.eklenen[i]) << i;
    }
    // English again, so that later tests read plates as before.
    test::useLanguage("en");
}

// The same plates as in id order; those stored in their normal form come in the
// byte order of their texts, whatever order they were stored in.
TEST_F(Mapping, PlatesInTextOrderAreTheSamePlates)
{
    const std::vector<Plaka> yazilan = {Plaka("35 Z 1234"), Plaka("ÇAY1"), Plaka("06 A 12345"), Plaka("BOS1"),
                                        Plaka("34 ABC 12"), Plaka("B")};
    db.insertAll_Plaka(yazilan);
    std::vector<std::string> beklenen;
    for (const Plaka& p : yazilan)
        beklenen.push_back(p.str());
    // std::string compares bytes as unsigned, so "06 A 12345" comes before "34 ABC 12", and
    // "ÇAY1", whose first byte is above 0x7F, comes last.
    std::sort(beklenen.begin(), beklenen.end());
    std::vector<std::string> okunan;
    for (const Plaka& p : db.getAll_PlakaMetinSirali())
        okunan.push_back(p.str());
    EXPECT_EQ(okunan, beklenen);

    // Rows in another form are normalised as in id order.
    raw("INSERT INTO plaka (ad) VALUES ('  07ab 123 '), (1234)");
    auto idSirasi = db.getAll_Plaka();
    auto metinSirasi = db.getAll_PlakaMetinSirali();
    auto kucuk = [](const Plaka& a, const Plaka& b) { return a.str() < b.str(); };
    // The two lists are sorted the same way first, so only their contents are compared, not their
    // order.
    std::sort(idSirasi.begin(), idSirasi.end(), kucuk);
    std::sort(metinSirasi.begin(), metinSirasi.end(), kucuk);
    EXPECT_EQ(metinSirasi, idSirasi);
}

// Whole statements of many rows and the rest one by one, in the order given; a
// plate already stored fails the call and, in a transaction, keeps nothing.
TEST_F(Mapping, ManyPlatesAtOnceKeepTheirOrderAndUniqueness)
{
    std::vector<Plaka> plakalar;
    // 250 plates, enough that the call uses more than one statement of many rows and also inserts
    // some rows one by one.
    for (int i = 0; i < 250; ++i)
        plakalar.emplace_back("P" + std::to_string(1000 + i));
    db.insertAll_Plaka(plakalar);
    auto okunan = db.getAll_Plaka();
    ASSERT_EQ(okunan.size(), 250u);
    for (std::size_t i = 0; i < okunan.size(); ++i)
        EXPECT_EQ(okunan[i].ad(), plakalar[i].ad()) << i;
    // An empty list stores nothing.
    db.insertAll_Plaka({});
    EXPECT_EQ(say("plaka"), 250);

    std::vector<Plaka> cakisan;
    for (int i = 0; i < 150; ++i)
        cakisan.emplace_back("Q" + std::to_string(i));
    // P1100 is plakalar[100], already stored, and it comes last, so the Q plates before it may be
    // written before the call fails.
    cakisan.emplace_back("P1100");
    // The transaction lets the rollback remove any Q plates written before the duplicate, which
    // leaves the count at 250.
    db.startTransaction();
    EXPECT_THROW(db.insertAll_Plaka(cakisan), DatabaseException);
    db.rollbackTransaction();
    EXPECT_EQ(say("plaka"), 250);
}

TEST_F(Mapping, CodesBelongToTheirFieldByName)
{
    KodAlan firma(1, "Firma");
    EXPECT_TRUE(db.getAll_Kod(firma).empty());
    // Field 9 is not stored, so reading its codes and inserting into it both throw.
    EXPECT_THROW(db.getAll_Kod(KodAlan(9, "Yok")), DatabaseException);
    EXPECT_THROW(db.insert_Kod(Kod(KodAlan(9, "Yok"), "X")), DatabaseException);
    // Stored upper-case as "ACME" and not visible. The empty code is allowed, and it is the one
    // reported as empty.
    db.insert_Kod(Kod(firma, "acme", false));
    db.insert_Kod(Kod(firma, ""));
    EXPECT_THROW(db.insert_Kod(Kod(firma, "ACME")), DatabaseException);
    // Uniqueness holds within a field only, so the same text in field 2 is stored.
    db.insert_Kod(Kod(KodAlan(2, "Yer"), "ACME"));  // same text, other field
    auto kodlar = db.getAll_Kod(firma);
    ASSERT_EQ(kodlar.size(), 2u);
    EXPECT_EQ(kodlar[0].ad(), "ACME");
    EXPECT_FALSE(kodlar[0].gorunur());
    EXPECT_EQ(kodlar[0].kodAlan(), firma);
    EXPECT_TRUE(kodlar[1].bos());
}

TEST_F(Mapping, RenamingACodeShowsOnEveryLinkedWeighing)
{
    CiftTarti c = birinciTarti("34 ABC 12", 12000, "2024-01-02 08:00:00", "ACME", "ANKARA");
    // Reconnecting, because birinciTarti closed the connection.
    db.connect();
    // The old code is found as "acme" even though it is stored as "ACME". The weighing links to
    // the code row, not its text, so it reads the new name.
    db.update_Kod(Kod(KodAlan(1, "Firma"), "acme"), Kod(KodAlan(1, "Firma"), "ACME LTD", false));
    EXPECT_EQ(db.get_CiftTarti(*c.id())->kodlar()->at(0).ad(), "ACME LTD");
    EXPECT_THROW(db.update_Kod(Kod(KodAlan(1, "Firma"), "YOK"), Kod(KodAlan(1, "Firma"), "X")),
                 DatabaseException);
    db.insert_Kod(Kod(KodAlan(1, "Firma"), "BETA"));
    // Renaming BETA to a name that its field already holds throws.
    EXPECT_THROW(db.update_Kod(Kod(KodAlan(1, "Firma"), "BETA"), Kod(KodAlan(1, "Firma"), "ACME LTD")),
                 DatabaseException);
}

TEST_F(Mapping, ANewWeighingStoresItsPlateOperatorAndCodesOnTheSide)
{
    CiftTarti c = bekleyen(7, "34abc12", 12000, "2024-01-02 08:00:00", "acme", "ankara");
    // On its own, outside the fixture's helpers, the insert also stores the plate, the operator,
    // both codes, their links and the first single weighing.
    db.insert_CiftTarti(c);
    ASSERT_TRUE(c.id());
    EXPECT_EQ(say("plaka"), 1);
    EXPECT_EQ(say("koperator"), 1);
    EXPECT_EQ(say("kod"), 2);
    EXPECT_EQ(say("cift_tarti_kod"), 2);
    EXPECT_EQ(say("tek_tarti"), 1);
    EXPECT_EQ(raw("SELECT sifre FROM koperator"), "digest-ALI");
    EXPECT_EQ(raw("SELECT net IS NULL AND tek_tarti2_id IS NULL FROM cift_tarti"), "1");
    // Codes typed in another case find the stored ones.
    CiftTarti d = bekleyen(8, "06 A 1234", 9000, "2024-01-02 09:00:00", "Acme", "ANKARA");
    db.insert_CiftTarti(d);
    EXPECT_EQ(say("kod"), 2);
    EXPECT_EQ(say("cift_tarti_kod"), 4);
    // A code whose field is not stored fails the whole record.
    CiftTarti e = bekleyen(9, "06 A 1234", 9000, "2024-01-02 10:00:00");
    // The plate is already stored, and the one code's field 7 is not, so the insert throws.
    e.setKodlar(std::vector<Kod>{Kod(KodAlan(7, "Yok"), "X")});
    EXPECT_THROW(db.insert_CiftTarti(e), DatabaseException);
}

TEST_F(Mapping, LoadedWeighingEqualsWhatWasStored)
{
    // Second weighing by VELI; net = 12000 − 4500 = 7500 kg. The ticket number is 1 because this
    // is the first weighing on a fresh file.
    CiftTarti c = bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:30:15", "VELI");
    db.connect();
    auto got = db.get_CiftTarti(*c.id());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->fisNo(), 1);
    EXPECT_EQ(got->plaka(), Plaka("34 ABC 12"));
    EXPECT_EQ(got->kodlar(), kodlar("ACME", "ANKARA"));
    EXPECT_EQ(got->tekTarti1(), tek(12000, "2024-01-02 08:00:00"));
    EXPECT_EQ(got->tekTarti2(), tek(4500, "2024-01-02 09:30:15", "VELI"));
    EXPECT_EQ(got->net(), Agirlik::fromString("7500 kg"));
    EXPECT_EQ(got->flag(), CiftTarti::FLAG_NORMAL);
    // An id that is not stored gives an empty result, not an exception.
    EXPECT_FALSE(db.get_CiftTarti(999));
    EXPECT_EQ(db.get_GirisCikisToplam(), 1);
}

TEST_F(Mapping, SingleWeighingsTakeTheStoredDivisionOtherWeightsTheProcessWide)
{
    CiftTarti c = bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:30:15");
    // With no process-wide division, the single weighing still reads back as 12000 kg through the
    // division stored with it, and the stored net carries no division at all.
    util::setTaksimat(std::nullopt);
    db.connect();
    auto got = db.get_CiftTarti(*c.id());
    EXPECT_EQ(got->tekTarti1()->agirlik(), Agirlik::fromString("12000 kg"));
    EXPECT_EQ(got->storedNet(), Agirlik::withoutDivision(7500));
    // The same stored setting reads as 4.00 kg under a 0.01 kg division and as 400 kg under 1 kg.
    util::setTaksimat(Agirlik::fromString("0.01 kg"));
    EXPECT_EQ(db.get_TartiKacirmaKontrol().belirleyiciAgirlik().str(), "4.00 kg");
    util::setTaksimat(Agirlik::fromString("1 kg"));
    EXPECT_EQ(db.get_TartiKacirmaKontrol().belirleyiciAgirlik().str(), "400 kg");
}

TEST_F(Mapping, EqualSingleWeighingsShareOneRow)
{
    // A tare typed by hand: no date-time, no record number.
    TekTarti dara(Agirlik(4000), std::nullopt, std::nullopt, op(), TekTarti::FLAG_MANUEL);
    for (int fis : {1, 2}) {
        CiftTarti c(std::nullopt, fis, Plaka("34 ABC 12"), kodlar("A", "B"),
                    tek(12000, "2024-01-02 08:00:00", "ALI", 17), dara, std::nullopt, CiftTarti::FLAG_MANUEL);
        // Both tickets have equal first weighings (record number 17) and equal tares, so only two
        // single-weighing rows exist, each shared by both tickets.
        db.insert_CiftTarti(c);
    }
    EXPECT_EQ(say("tek_tarti"), 2);
    EXPECT_EQ(raw("SELECT COUNT(DISTINCT tek_tarti1_id) || '/' || COUNT(DISTINCT tek_tarti2_id) FROM cift_tarti"),
              "1/1");
    // A weighing with a record number does not match one without.
    CiftTarti c(std::nullopt, 3, Plaka("34 ABC 12"), kodlar("A", "B"), tek(12000, "2024-01-02 08:00:00"),
                std::nullopt, std::nullopt, CiftTarti::FLAG_BEKLIYOR);
    db.insert_CiftTarti(c);
    EXPECT_EQ(say("tek_tarti"), 3);
}

TEST_F(Mapping, OlderLongDateTextsAndDuplicateRowsAreFoundAgain)
{
    // The operator is inserted first, so that k_operator_id 1 in the raw rows exists.
    db.insert_KOperator(op());
    // Row 10 has a time with a fraction of a second, and rows 11 and 12 are equal.
    rawQuery(db.path(), "INSERT INTO tek_tarti (id, agirlik, tarih_saat, kayit_no, k_operator_id, flag) VALUES "
                        "(10, 12000, '2024-01-02 08:00:00.250000', NULL, 1, 1), "
                        "(11, 0, '2024-01-02 08:05:00', NULL, 1, 1), (12, 0, '2024-01-02 08:05:00', NULL, 1, 1)");
    CiftTarti c = bekleyen(1, "34 ABC 12", 12000, "2024-01-02 08:00:00");
    // Matched to row 10 although its text has a fraction. z is matched to 11, the lower of the two
    // equal rows, so the count stays at 3.
    db.insert_CiftTarti(c);
    CiftTarti z(std::nullopt, 2, Plaka("34 ABC 12"), kodlar("A", "B"), tek(0, "2024-01-02 08:05:00"),
                std::nullopt, std::nullopt, CiftTarti::FLAG_BEKLIYOR);
    db.insert_CiftTarti(z);
    EXPECT_EQ(say("tek_tarti"), 3);
    EXPECT_EQ(raw("SELECT group_concat(tek_tarti1_id) FROM cift_tarti"), "10,11");
    // Found again by natural key, without ids.
    for (CiftTarti* r : {&c, &z}) {
        CiftTarti ohneId = *r;
        ohneId.setId(std::nullopt);
        // With no id, the waiting-list entry finds its weighing by its fields.
        EXPECT_NO_THROW(db.bekleyenEkle(ohneId));
    }
    EXPECT_EQ(say("bekleyen"), 2);
    // The fraction is not read back.
    EXPECT_EQ(db.get_CiftTarti(*c.id())->tekTarti1()->tarihSaat(), DateTime::parse("2024-01-02 08:00:00"));
}

TEST_F(Mapping, UpdateCompletesAWaitingWeighingOnce)
{
    CiftTarti c = birinciTarti("34 ABC 12", 12000, "2024-01-02 08:00:00");
    db.connect();
    c.setTekTarti2(tek(4500, "2024-01-02 09:00:00", "VELI"));
    c.setPlaka(Plaka("06 A 1234"));
    c.setKodlar(kodlar("BETA", "IZMIR"));
    c.setFlag(CiftTarti::FLAG_NORMAL);
    // The first completion stores the second weighing and net, and replaces the plate and codes.
    db.update_CiftTarti(c);
    auto got = db.get_CiftTarti(*c.id());
    EXPECT_EQ(got->plaka(), Plaka("06 A 1234"));
    EXPECT_EQ(got->kodlar(), kodlar("BETA", "IZMIR"));
    EXPECT_EQ(got->tekTarti2(), tek(4500, "2024-01-02 09:00:00", "VELI"));
    EXPECT_EQ(got->storedNet(), Agirlik::fromString("7500 kg"));
    // Again with another second weighing: plate, codes and flag only.
    c.setTekTarti2(tek(1000, "2024-01-02 10:00:00"));
    c.setPlaka(Plaka("35 B 1"));
    c.setKodlar(kodlar("GAMA", "IZMIR"));
    c.setFlag(CiftTarti::FLAG_MANUEL);
    // A weighing that is already complete keeps its second weighing and net. Its plate, codes and
    // flag change, and its old code links are replaced rather than added to, so there are still 2.
    db.update_CiftTarti(c);
    got = db.get_CiftTarti(*c.id());
    EXPECT_EQ(got->tekTarti2(), tek(4500, "2024-01-02 09:00:00", "VELI"));
    EXPECT_EQ(got->storedNet(), Agirlik::fromString("7500 kg"));
    EXPECT_EQ(got->plaka(), Plaka("35 B 1"));
    EXPECT_EQ(got->kodlar(), kodlar("GAMA", "IZMIR"));
    EXPECT_EQ(got->flag(), CiftTarti::FLAG_MANUEL);
    EXPECT_EQ(say("tek_tarti"), 2);
    EXPECT_EQ(say("cift_tarti_kod"), 2);
    CiftTarti yok = c;
    // An id that is not stored makes the update throw.
    yok.setId(1234);
    EXPECT_THROW(db.update_CiftTarti(yok), DatabaseException);
}

TEST_F(Mapping, CodePositionsOutOfRangeAreRefused)
{
    CiftTarti c = birinciTarti("34 ABC 12", 12000, "2024-01-02 08:00:00");
    // Field 3 and code 50 in it are added, and the weighing's last code link is moved to code 50.
    rawQuery(db.path(), "INSERT INTO kod_alan (id, ad) VALUES (3, 'Not'); "
                        "INSERT INTO kod (id, ad, kod_alan_id, gorunur) VALUES (50, 'X', 3, 1); "
                        "UPDATE cift_tarti_kod SET kod_id = 50 WHERE rowid = (SELECT MAX(rowid) FROM cift_tarti_kod)");
    db.connect();
    EXPECT_THROW(db.get_CiftTarti(*c.id()), DatabaseException);
    c.setFlag(CiftTarti::FLAG_SILINMIS);
    // The update throws, and the flag stays 1, the waiting state that birinciTarti left.
    EXPECT_THROW(db.update_CiftTarti(c), DatabaseException);
    EXPECT_EQ(raw("SELECT flag FROM cift_tarti"), "1");
}

TEST_F(Mapping, TicketNumberLookUpSkipsCancelledWeighings)
{
    CiftTarti a = bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    CiftTarti b = bitmis("06 A 1234", 12000, 4500, "2024-01-02 10:00:00");
    // Both get ticket 5, and flag 0 is set on a.
    rawQuery(db.path(), "UPDATE cift_tarti SET fis_no = 5; UPDATE cift_tarti SET flag = 0 WHERE id = " +
                            std::to_string(*a.id()));
    db.connect();
    // Only b is found for ticket 5, and a number no weighing has gives an empty list.
    EXPECT_EQ(db.get_CiftTartiIdsFisNoIle(5), std::vector<std::int64_t>{*b.id()});
    EXPECT_TRUE(db.get_CiftTartiIdsFisNoIle(6).empty());
}

TEST_F(Mapping, TicketNumbersAreReadAsTheColumnHoldsThem)
{
    CiftTarti biten = bitmis("34 ABC 12", 12000, 4500, "2024-01-02 09:00:00");
    db.connect();
    CiftTarti bekleyenTarti = bekleyen(1, "06 A 1234", 9000, "2024-01-02 10:00:00");
    db.insert_CiftTarti(bekleyenTarti);
    db.bekleyenEkle(bekleyenTarti);
    const std::string idler = std::to_string(*biten.id()) + ", " + std::to_string(*bekleyenTarti.id());
    // Numbers past 32 bits: cut to 32 bits, 2147483648 would become −2147483648 and 4294967297
    // would become 1. Each is set on both weighings, then read through every path that returns a
    // ticket number.
    for (std::int64_t no : {std::int64_t{99999}, std::int64_t{2147483648}, std::int64_t{4294967297}, std::int64_t{-1},
                            std::numeric_limits<std::int64_t>::max() - 1, std::numeric_limits<std::int64_t>::min()}) {
        SCOPED_TRACE(no);
        rawQuery(db.path(), "UPDATE cift_tarti SET fis_no = " + std::to_string(no) + " WHERE id IN (" + idler + ")");
        EXPECT_EQ(db.get_CiftTarti(*biten.id())->fisNo(), no);
        // Both ids, biten's first.
        EXPECT_EQ(db.get_CiftTartiIdsFisNoIle(no), (std::vector<std::int64_t>{*biten.id(), *bekleyenTarti.id()}));
        EXPECT_EQ(db.raporVer().ciftTartilar->at(0).fisNo(), no);
        EXPECT_EQ(db.bekleyenCiftTartilarRaporuVer().ciftTartilar->at(0).fisNo(), no);
        EXPECT_EQ(db.bekleyenCiftTartilariGetir().at(0).fisNo(), no);

        DatabaseBilgi b = db.get_DatabaseBilgi();
        b.setSiradakiFisNo(no);
        // The next ticket number round-trips with the same value.
        db.update_DatabaseBilgi(b);
        EXPECT_EQ(raw("SELECT siradaki_fis_no FROM database_bilgi"), std::to_string(no));
        EXPECT_EQ(db.get_DatabaseBilgi().siradakiFisNo(), no);
    }
    // Added with such a number, a weighing is found again by it.
    CiftTarti yeni = bekleyen(1, "35 B 1", 9000, "2024-01-03 10:00:00");
    // The largest 64-bit value, stored exactly.
    yeni.setFisNo(std::numeric_limits<std::int64_t>::max());
    db.insert_CiftTarti(yeni);
    EXPECT_EQ(raw("SELECT fis_no FROM cift_tarti WHERE id = " + std::to_string(*yeni.id())), "9223372036854775807");
}

TEST_F(Mapping, ConstantTaresOnePerPlate)
{
    SabitDara s(Plaka("34 ABC 12"), tek(4000, "2024-01-02 07:00:00"));
    db.insert_SabitDara(s);
    EXPECT_THROW(db.insert_SabitDara(SabitDara(Plaka("34 ABC 12"), tek(4100, "2024-01-03 07:00:00"))),
                 DatabaseException);
    s.setTekTarti(tek(4100, "2024-01-03 07:00:00"));
    // The tare's single weighing is replaced, and the old row is kept.
    db.update_SabitDara(s);
    EXPECT_EQ(say("tek_tarti"), 2);  // the previous tare weighing stays
    auto all = db.getAll_SabitDara();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], s);
    // A plate with no tare makes both the update and a second delete throw. After a delete, the
    // same tare can be inserted again.
    EXPECT_THROW(db.update_SabitDara(SabitDara(Plaka("06 A 1234"), tek(1, "2024-01-03 07:00:00"))),
                 DatabaseException);
    db.delete_SabitDara(s);
    EXPECT_THROW(db.delete_SabitDara(s), DatabaseException);
    db.insert_SabitDara(s);
    db.deleteAll_SabitDara();
    EXPECT_TRUE(db.getAll_SabitDara().empty());
}

TEST_F(Mapping, TicketHeaderIsWrittenAndReadWhole)
{
    EXPECT_EQ(db.get_FisBaslik(), FisBaslik::getDefaultFisBaslik());
    FisBaslik f({Satir("FEXA", true, false), Satir("Ankara", false, true), Satir("Tel", true, true)});
    // The setup stored the default header, so it is deleted before a new one is inserted, and the
    // new one must read back whole.
    db.deleteAll_FisBaslik();
    db.insert_FisBaslik(f);
    EXPECT_EQ(db.get_FisBaslik(), f);
}

TEST_F(Mapping, MissedWeighingSettings)
{
    TartiKacirmaKontrol k = db.get_TartiKacirmaKontrol();
    // The setup stored the defaults: inactive, with 400 kg.
    EXPECT_FALSE(k.aktif());
    EXPECT_EQ(k.belirleyiciAgirlik(), Agirlik::fromString("400 kg"));
    db.update_TartiKacirmaKontrol(TartiKacirmaKontrol(true, Agirlik(750)));
    EXPECT_EQ(db.get_TartiKacirmaKontrol(), TartiKacirmaKontrol(true, Agirlik(750)));
    EXPECT_THROW(db.insert_TartiKacirmaKontrol(k), DatabaseException);
}

TEST_F(Mapping, MissedWeighingRecordsAreFoundByOperatorAndTime)
{
    TartiKacirma t(op("AYSE"), DateTime::parse("2024-01-02 08:00:00"), TartiKacirma::DURUM_TARTI_KAYDEDILMEMIS,
                   std::nullopt, Agirlik(5000));
    db.insert_TartiKacirma(t);
    // t carries the id that the first insert set, so the second insert matches that row and adds
    // nothing.
    db.insert_TartiKacirma(t);
    EXPECT_EQ(say("tarti_kacirma"), 1);
    TartiKacirma s(op("AYSE"), DateTime::parse("2024-01-02 09:00:00"),
                   TartiKacirma::DURUM_SABIT_DARA_KAYDEDILMIS_AMA_HALA_TARTI_KAYDEDILMEMIS, Plaka("35 YENI 1"),
                   Agirlik(6000));
    // Its plate is not stored yet, so it is added.
    db.insert_TartiKacirma(s);
    EXPECT_EQ(say("plaka"), 1);
    auto all = db.getAll_TartiKacirma();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1], s);
    // Removing the constant tare changes the state, which is stored as 3.
    all[1].sabitDaraSil();
    EXPECT_TRUE(db.update_TartiKacirma(all[1]));
    EXPECT_EQ(raw("SELECT durum FROM tarti_kacirma WHERE id = 2"), "3");
    // An unknown plate is stored as none.
    all[0].setPlaka(Plaka("99 YOK 1"));
    EXPECT_TRUE(db.update_TartiKacirma(all[0]));
    EXPECT_EQ(raw("SELECT plaka_id IS NULL FROM tarti_kacirma WHERE id = 1"), "1");
    EXPECT_TRUE(db.delete_TartiKacirma(all[0]));
    // A record that is gone is told apart from a failure: false, nothing changed.
    EXPECT_FALSE(db.delete_TartiKacirma(all[0]));
    EXPECT_FALSE(db.update_TartiKacirma(all[0]));
    EXPECT_EQ(say("tarti_kacirma"), 1);
    // A real failure still raises.
    db.close();
    EXPECT_THROW(db.update_TartiKacirma(all[1]), DatabaseException);
    EXPECT_THROW(db.delete_TartiKacirma(all[1]), DatabaseException);
    db.connect();
    db.deleteAll_TartiKacirma();
    EXPECT_EQ(say("tarti_kacirma"), 0);
}

// Two stations with one operator see two trucks in one second: each record is
// a row of its own, found again by its id, so that changing or deleting one
// never touches the other; a row id given again after a deletion is no match.
TEST_F(Mapping, MissedWeighingRecordsOfOneOperatorInOneSecondAreRowsOfTheirOwn)
{
    const auto yeni = [](long long agirlik, const char* tarih = "2024-01-02 08:00:00") {
        return TartiKacirma(op("AYSE"), DateTime::parse(tarih), TartiKacirma::DURUM_TARTI_KAYDEDILMEMIS, std::nullopt,
                            Agirlik(agirlik));
    };
    const auto satirlar = [&] {
        return rawQuery(db.path(), "SELECT id, tarih, gozlenen_max_agirlik FROM tarti_kacirma ORDER BY id");
    };
    TartiKacirma a = yeni(5000);
    TartiKacirma b = yeni(6000);
    db.insert_TartiKacirma(a);
    db.insert_TartiKacirma(b);
    ASSERT_TRUE(a.id() && b.id());
    const std::string ia = std::to_string(*a.id()), ib = std::to_string(*b.id());
    // Two rows with the same operator and second, told apart by their ids.
    EXPECT_EQ(satirlar(), (std::vector<std::vector<std::string>>{{ia, "2024-01-02 08:00:00", "5000"},
                                                                 {ib, "2024-01-02 08:00:00", "6000"}}));
    auto okunan = db.getAll_TartiKacirma();
    ASSERT_EQ(okunan.size(), 2u);
    EXPECT_EQ(okunan[0], a);
    EXPECT_EQ(okunan[1], b);

    // Found by id, so only b's row changes.
    b.setGozlenenMaxAgirlik(Agirlik(7000));
    EXPECT_TRUE(db.update_TartiKacirma(b));
    EXPECT_EQ(satirlar(), (std::vector<std::vector<std::string>>{{ia, "2024-01-02 08:00:00", "5000"},
                                                                 {ib, "2024-01-02 08:00:00", "7000"}}));
    EXPECT_TRUE(db.delete_TartiKacirma(a));
    EXPECT_FALSE(db.delete_TartiKacirma(a)) << "its row is gone; the other one is not its row";
    EXPECT_FALSE(db.update_TartiKacirma(a));
    EXPECT_EQ(satirlar(), (std::vector<std::vector<std::string>>{{ib, "2024-01-02 08:00:00", "7000"}}));

    // In an empty table the next record stored gets the first row id again.
    EXPECT_TRUE(db.delete_TartiKacirma(b));
    TartiKacirma c = yeni(8000, "2024-01-02 09:00:00");
    // c gets a's id because the table was empty.
    db.insert_TartiKacirma(c);
    ASSERT_EQ(c.id(), a.id());
    // a's id now belongs to c, but a's time differs from c's, so neither call touches c's row.
    EXPECT_FALSE(db.update_TartiKacirma(a));
    EXPECT_FALSE(db.delete_TartiKacirma(a));
    EXPECT_EQ(satirlar(), (std::vector<std::vector<std::string>>{{ia, "2024-01-02 09:00:00", "8000"}}));

    // Without an id the operator and the second find the row, while only one matches.
    EXPECT_TRUE(db.update_TartiKacirma(yeni(8500, "2024-01-02 09:00:00")));
    EXPECT_EQ(raw("SELECT gozlenen_max_agirlik FROM tarti_kacirma"), "8500");
    TartiKacirma d = yeni(9000, "2024-01-02 09:00:00");
    db.insert_TartiKacirma(d);
    EXPECT_EQ(say("tarti_kacirma"), 2) << "a record without an id is a new one";
    // Two rows now match the operator and second, so the update throws instead of choosing one.
    EXPECT_THROW(db.update_TartiKacirma(yeni(1, "2024-01-02 09:00:00")), DatabaseException);
}

}  // namespace
}  // namespace zozere::test
