// The operator, code, weighing-edit and variable dialogs: their refusals and what they write.
#include "dalmora/fakes.h"

namespace zozere::test {
namespace {

using DialogTest = DalmoraTest;

// Each case types a name and two passwords into the add dialog and presses OK once; the case
// counts as accepted only when the dialog stopped and no error was shown.
TEST_F(DialogTest, AddOperatorRefusals)
{
    baslat();
    p->operatorSil(1);  // VELI is deleted, ALI is not
    struct Durum {
        std::string ad, s1, s2;
        std::string hata;  // empty: accepted
    };
    const Durum durumlar[] = {
        {"", "a", "a", "Please enter operator's name."},
        {"   ", "a", "a", "Please enter operator's name."},
        {"ali", "a", "a", "An operator with the name ALI already exists. Please enter another name."},
        {"ayse", "a", "b", "You entered two different passwords."},
        {std::string(25, 'x'), "a", "a", "Operator name can be at most 24 characters."},
        {"veli", "", "", ""},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Each case starts from an empty screen record, so only the errors of this case are
        // compared.
        ekran() = Ekran{};
        // The script runs inside the fake's start(), while the presenter has the dialog open; it
        // captures d by reference, which is still alive because the dialog runs to its end inside
        // operatorEkle below.
        OperatorEkleDialog::betik = [&](FakeOperatorEkle& v, OperatorEklePresenter& o) {
            v.adMetni = d.ad;
            v.s1 = d.s1;
            v.s2 = d.s2;
            o.tamamSecildi();
        };
        p->operatorEkle();
        // son() is the fake made for this operatorEkle call, the last one its factory produced.
        FakeOperatorEkle& v = OperatorEkleDialog::son();
        // Example: for "ayse" with "a" and "b" the dialog stays open and one error is shown, so
        // both sides are false; for "veli" it stops with no error, so both are true.
        EXPECT_EQ(v.durdu && ekran().hatalar().empty(), d.hata.empty());
        EXPECT_EQ(ekran().hatalar(), d.hata.empty() ? std::vector<std::string>{} : std::vector<std::string>{d.hata});
    }
    // The revived operator: no right by default, the empty password's digest.
    const KOperator& veli = p->kOperatorler.at("VELI");
    // value_or(true) makes an empty optional fail the check instead of passing it.
    EXPECT_FALSE(veli.silindi().value_or(true));
    EXPECT_FALSE(veli.birinciTartiSilebilir().value_or(true));
    // The "veli" case entered empty passwords, so the stored password is the checksum of the empty
    // string.
    EXPECT_EQ(veli.sifre(), util::u_checksum(""));
    EXPECT_TRUE(p->kOperatorlerDegisti);
}

TEST_F(DialogTest, OperatorEditAndPasswordChange)
{
    baslat();
    // With no row selected, each call shows the same error and opens no dialog, which gives
    // exactly two messages.
    p->operatorDuzenle(std::nullopt);
    p->operatorSifreDegistir(std::nullopt);
    EXPECT_EQ(ekran().hatalar(),
              (std::vector<std::string>{"Please select an operator.", "Please select an operator."}));

    // The script first checks that the dialog was filled from row 1, then switches the right from
    // "No" to "Yes".
    OperatorDuzenleDialog::betik = [](FakeOperatorDuzenle& v, OperatorDuzenlePresenter& o) {
        EXPECT_EQ(v.adMetni, "VELI");
        EXPECT_EQ(v.hak, "No");
        v.hak = "Yes";
        o.tamamSecildi();
    };
    p->operatorDuzenle(1);
    // The list row is redrawn with the operator number, the name and the new right.
    EXPECT_EQ(view->operatorler[1], (std::vector<std::string>{"2", "VELI", "Yes"}));

    // The first OK, with mismatched passwords, must leave the dialog open; the second, with
    // matching passwords, is accepted.
    SifreDegistirDialog::betik = [](FakeSifreDegistir& v, SifreDegistirPresenter& o) {
        v.s1 = "bir";
        v.s2 = "iki";
        o.tamamSecildi();
        EXPECT_FALSE(v.durdu);
        v.s2 = "bir";
        o.tamamSecildi();
    };
    p->operatorSifreDegistir(0);
    EXPECT_EQ(ekran().hatalar().back(), "You entered two different passwords.");
    // The database checks below are made after ayarlariKaydet.
    p->ayarlariKaydet();
    EXPECT_EQ(sql("SELECT sifre FROM koperator WHERE ad = 'ALI'"), util::u_checksum("bir"));
    // The right shown as "Yes" is stored as 1.
    EXPECT_EQ(sql("SELECT birinci_tarti_silebilir FROM koperator WHERE ad = 'VELI'"), "1");
}

// Each case types one text into the ticket number prompt and presses OK; a refused text leaves
// fisno at 0.
TEST_F(DialogTest, TicketNumberPromptRefusals)
{
    baslat();
    struct Durum {
        std::string metin;
        std::string hata;
        long long fisno;
    };
    // The two boundary values of a signed 64-bit number are accepted, while a 20-digit number
    // above them is refused; surrounding spaces and a leading '+' are also accepted.
    const Durum durumlar[] = {
        {"", FISNO_GIRIN, 0},
        {"abc", GECERLI_FISNO_GIRIN, 0},
        {"1.5", GECERLI_FISNO_GIRIN, 0},
        {"99999999999999999999", GECERLI_FISNO_GIRIN, 0},
        {"99999999999", "", 99999999999},
        {"9223372036854775807", "", 9223372036854775807},
        {"-9223372036854775808", "", -9223372036854775807 - 1},
        {" 12 ", "", 12},
        {"+7", "", 7},
        {"-3", "", -3},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.metin);
        ekran() = Ekran{};
        FisNoSorDialog::betik = [&](FakeFisNoSor& v, TartiDuzenleFisNoSorPresenter& s) {
            v.metin = d.metin;
            s.tamamSecildi();
        };
        // Constructing the prompt runs the dialog, so the script has already run when result() is
        // read.
        TartiDuzenleFisNoSorPresenter sor(*p);
        EXPECT_EQ(sor.result(), d.hata.empty());
        EXPECT_EQ(sor.fisno, d.fisno);
        EXPECT_EQ(ekran().hatalar(), d.hata.empty() ? std::vector<std::string>{} : std::vector<std::string>{d.hata});
    }
}

// The edit is refused twice and then accepted after another session has completed the weighing;
// only the plate and the codes may change in the stored row.
TEST_F(DialogTest, WeighingEditChangesOnlyPlateAndCodes)
{
    // The first weighing is stored as pending; the dialog then shows its ticket number and its
    // codes.
    std::int64_t id = birinciTarti("06 ABC 12", 12000);
    baslat();
    TartiDuzenleDialog::betik = [&](FakeTartiDuzenle& v, TartiDuzenlePresenter& t) {
        EXPECT_EQ(v.fisNo, "7");
        EXPECT_EQ(v.etiketler[0], "Firma:");
        EXPECT_EQ(v.etiketler[1], "Yer:");
        // Only two code fields have labels, so the third label stays empty.
        EXPECT_EQ(v.etiketler[2], "");
        EXPECT_EQ(v.kodlar[0], "ACME");
        // An empty plate is refused and becomes the first error.
        v.plakaMetni = "";
        t.tamamSecildi();
        v.plakaMetni = "06 abc 99";
        // A 25-character value for the Firma code is refused and becomes the second error.
        v.kodlar[0] = std::string(25, 'K');
        t.tamamSecildi();
        // Meanwhile the operator program completes the weighing.
        {
            Database& db = Database::getInstance();
            DatabaseOturumu o(db);
            DatabaseIslemi tr(db);
            CiftTarti c = *db.get_CiftTarti(id);
            db.bekleyenSil(c);
            c.setTekTarti2(tek(4000, "2024-01-02 09:00:00"));
            c.setFlag(CiftTarti::FLAG_NORMAL);
            db.update_CiftTarti(c);
            tr.commit();
        }
        // The third OK is accepted even though the weighing changed under the dialog.
        v.kodlar[0] = "yeni firma";
        v.kodlar[1] = "";
        t.tamamSecildi();
    };
    TartiDuzenlePresenter duzenle(*p, p->kodAlanlar, id);
    EXPECT_TRUE(duzenle.result());
    ASSERT_EQ(ekran().hatalar().size(), 2u);
    EXPECT_EQ(ekran().hatalar()[0], "License plate is empty.");
    EXPECT_EQ(ekran().hatalar()[1], "Firma value can be at most 24 characters.");

    Database& db = Database::getInstance();
    DatabaseOturumu o(db);
    CiftTarti c = *db.get_CiftTarti(id);
    // The plate entered in lower case is stored in upper case.
    EXPECT_EQ(c.plaka()->str(), "06 ABC 99");
    EXPECT_EQ(c.flag(), CiftTarti::FLAG_NORMAL);
    ASSERT_TRUE(c.tekTarti2());
    // The second weighing and the flag written by the other session survive the edit.
    EXPECT_EQ(c.tekTarti2()->agirlik()->deger(), 4000);
    ASSERT_TRUE(c.kodlar());
    // The code value is stored in upper case, and the emptied second code is stored as empty.
    EXPECT_EQ((*c.kodlar())[0].str(), "YENI FIRMA");
    EXPECT_EQ((*c.kodlar())[1].str(), "");
}

TEST_F(DialogTest, WeighingEditOfAWeighingCancelledMeanwhileWritesNothing)
{
    std::int64_t id = birinciTarti("06 ABC 12", 12000);
    baslat();
    TartiDuzenleDialog::betik = [&](FakeTartiDuzenle& v, TartiDuzenlePresenter& t) {
        // The weighing is cancelled through raw SQL after the dialog opened, so the presenter
        // finds the change only when OK is pressed.
        sqlCalistir("UPDATE cift_tarti SET flag = 0 WHERE id = " + std::to_string(id));
        v.plakaMetni = "34 XY 1";
        t.tamamSecildi();
        // The refused OK does not stop the dialog; the edit still ends with a false result.
        EXPECT_FALSE(v.durdu);
    };
    TartiDuzenlePresenter duzenle(*p, p->kodAlanlar, id);
    EXPECT_FALSE(duzenle.result());
    EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{FISNO_TARTI_YOK});
    // No plate row was written for the refused edit.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM plaka WHERE ad = '34 XY 1'"), "0");

    // A weighing that does not exist: the dialog does not open.
    ekran() = Ekran{};
    // For an id with no weighing, the fake view is still made but start() is never called, so the
    // script does not run.
    TartiDuzenlePresenter yok(*p, p->kodAlanlar, 12345);
    EXPECT_FALSE(yok.result());
    EXPECT_FALSE(TartiDuzenleDialog::son().basladi);
    EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{FISNO_TARTI_YOK});
}

// The table starts with one user variable, FIRMA, and each case is tried against it.
TEST_F(DialogTest, AddVariableRefusals)
{
    baslat();
    FisFormat::getInstance()->degiskenler = {TextDegisken("FIRMA", "ACME")};
    struct Durum {
        std::string ad, deger;
        std::string hata;
    };
    // The special names are matched case-sensitively: "WIDE_ON" is refused and "wide_on" is
    // accepted.
    const Durum durumlar[] = {
        {"  ", "x", "Please enter a name."},
        {"WIDE_ON", "x", "'WIDE_ON' is a special variable. Please choose another name."},
        {"0x1B", "x", "'0x1B' is a special variable. Please choose another name."},
        {"FIRMA", "x", "There is already a variable with name 'FIRMA'."},
        {"wide_on", "a", ""},
        {"  ADRES ", "  Ankara  ", ""},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        ekran() = Ekran{};
        DegiskenEkleDialog::betik = [&](FakeDegiskenEkle& v, DegiskenEklePresenter& e) {
            v.adMetni = d.ad;
            v.degerMetni = d.deger;
            e.tamamSecildi();
        };
        DegiskenEklePresenter ekle(*p);
        EXPECT_EQ(ekle.result(), d.hata.empty());
        EXPECT_EQ(ekran().hatalar(), d.hata.empty() ? std::vector<std::string>{} : std::vector<std::string>{d.hata});
    }
    const auto& dg = FisFormat::getInstance()->degiskenler;
    // Three variables remain: FIRMA and the two accepted cases.
    ASSERT_EQ(dg.size(), 3u);
    // The name is stored trimmed, but the value keeps its spaces.
    EXPECT_EQ(dg[2].ad, "ADRES");
    EXPECT_EQ(dg[2].deger, "  Ankara  ");

    DegiskenDuzenleDialog::betik = [](FakeDegiskenDuzenle& v, DegiskenDuzenlePresenter& e) {
        EXPECT_EQ(v.adMetni, "FIRMA");
        v.degerMetni = " YENI ";
        e.tamamSecildi();
    };
    // The edit dialog shows the variable's name and writes the new value as typed, with its
    // spaces.
    DegiskenDuzenlePresenter duzenle(*p, FisFormat::getInstance()->degiskenler[0]);
    EXPECT_EQ(FisFormat::getInstance()->degiskenler[0].deger, " YENI ");
}

// The code editor and its add and rename dialogs write the database at once.
class KodTest : public DalmoraTest {
protected:
    // Reads every code of the field at index alan in a session of its own; at() throws when the
    // index is past the last field.
    std::vector<Kod> kodlar(int alan)
    {
        Database& db = Database::getInstance();
        DatabaseOturumu o(db);
        return db.getAll_Kod(p->kodAlanlar.at(static_cast<std::size_t>(alan)));
    }
    // Stores one code in its own committed transaction, the way another program would.
    void kodEkle(int alan, const std::string& ad, bool gorunur = true)
    {
        Database& db = Database::getInstance();
        DatabaseOturumu o(db);
        DatabaseIslemi t(db);
        db.insert_Kod(Kod(p->kodAlanlar.at(static_cast<std::size_t>(alan)), ad, gorunur));
        t.commit();
    }
};

TEST_F(KodTest, EditorListsFieldCodesWithoutTheEmptyOneAndStoresVisibility)
{
    baslat();
    // The empty code of field 0 is stored but must not appear in the editor's list.
    kodEkle(0, "");
    kodEkle(0, "ZETA");
    kodEkle(0, "ALFA", false);
    kodEkle(1, "ANKARA");
    KodDuzenleDialog::betik = [&](FakeKodDuzenle& v, KodDuzenlePresenter& k) {
        EXPECT_EQ(v.alanlar, (std::vector<std::string>{"Firma", "Yer"}));
        // ALFA comes before ZETA in the list even though it was stored after it.
        EXPECT_EQ(v.liste, (std::vector<std::pair<std::string, bool>>{{"ALFA", false}, {"ZETA", true}}));
        v.liste = {{"ALFA", true}, {"ZETA", false}};
        // gorunurDegisti writes the ticked states at once; the checks after the dialog closes read
        // them back from the database.
        k.gorunurDegisti();
        v.alan = 1;
        // Choosing field 1 reloads the list with that field's codes.
        k.kodAlanSecildi();
        EXPECT_EQ(v.liste, (std::vector<std::pair<std::string, bool>>{{"ANKARA", true}}));
        k.close();
    };
    KodDuzenlePresenter editor(*p, p->kodAlanlar);
    // Closing the editor gives a false result.
    EXPECT_FALSE(editor.result());
    std::map<std::string, bool> gorunur;
    for (const Kod& k : kodlar(0))
        gorunur[k.str()] = k.gorunur();
    EXPECT_TRUE(gorunur.at("ALFA"));
    EXPECT_FALSE(gorunur.at("ZETA"));
}

TEST_F(KodTest, FailedVisibilityUpdateIsShownAndTheListReloaded)
{
    baslat();
    kodEkle(0, "ALFA");
    kodEkle(0, "BETA");
    // The trigger aborts any update that touches BETA, so writing the visibility of both codes
    // fails.
    sqlCalistir("CREATE TRIGGER bozuk BEFORE UPDATE ON kod WHEN NEW.ad = 'BETA' BEGIN SELECT RAISE(ABORT, 'bozuk'); END");
    KodDuzenleDialog::betik = [&](FakeKodDuzenle& v, KodDuzenlePresenter& k) {
        v.liste = {{"ALFA", false}, {"BETA", false}};
        k.gorunurDegisti();
        // After the failure the list is reloaded from the database, so both boxes are ticked
        // again.
        EXPECT_EQ(v.liste, (std::vector<std::pair<std::string, bool>>{{"ALFA", true}, {"BETA", true}}));
    };
    KodDuzenlePresenter editor(*p, p->kodAlanlar);
    EXPECT_EQ(ekran().hatalar().size(), 1u);
    // ALFA's change is not kept either; the test expects every code of the field to stay visible.
    for (const Kod& k : kodlar(0))
        EXPECT_TRUE(k.gorunur()) << k.str();
}

TEST_F(KodTest, AddAndRenameRefuseNamesTheFieldHolds)
{
    baslat();
    kodEkle(0, "ACME");
    struct Durum {
        std::string ad;
        std::string hata;
    };
    // Names are compared without regard to case and after trimming: "acme" collides with ACME, and
    // " yeni " is stored as YENI.
    const Durum ekle[] = {
        {" ", "Please enter code name."},
        {"acme", "Code name already exists."},
        {std::string(25, 'k'), "Firma value can be at most 24 characters."},
        {" yeni ", ""},
    };
    for (const Durum& d : ekle) {
        SCOPED_TRACE(d.ad);
        ekran() = Ekran{};
        KodEkleDialog::betik = [&](FakeKodEkle& v, KodEklePresenter& k) {
            v.metin = d.ad;
            k.tamamSecildi();
        };
        // The presenter is given the field's codes as they stand before this case.
        KodEklePresenter kod(*p, p->kodAlanlar[0], kodlar(0));
        EXPECT_EQ(kod.result(), d.hata.empty());
        EXPECT_EQ(ekran().hatalar(), d.hata.empty() ? std::vector<std::string>{} : std::vector<std::string>{d.hata});
    }
    // Only ACME and YENI are stored.
    EXPECT_EQ(kodlar(0).size(), 2u);

    // Stored by another program after the dialog opened: found inside the transaction.
    {
        // eski is taken before SONRA is stored, so the list handed to the dialog does not contain
        // SONRA.
        std::vector<Kod> eski = kodlar(0);
        kodEkle(0, "SONRA");
        KodEkleDialog::betik = [](FakeKodEkle& v, KodEklePresenter& k) {
            v.metin = "sonra";
            k.tamamSecildi();
        };
        ekran() = Ekran{};
        KodEklePresenter kod(*p, p->kodAlanlar[0], eski);
        EXPECT_FALSE(kod.result());
        EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{"Code name already exists."});
    }

    // Rename: the unchanged name is refused, a new one replaces the old.
    const Kod acme = kodlar(0).at(0);
    // The first OK, with the unchanged name, is refused; the second, with a new name, is accepted.
    KodAdDuzenleDialog::betik = [](FakeKodEkle& v, KodAdDuzenlePresenter& k) {
        EXPECT_EQ(v.metin, "ACME");
        k.tamamSecildi();
        v.metin = "acme ltd";
        k.tamamSecildi();
    };
    ekran() = Ekran{};
    KodAdDuzenlePresenter ad(*p, acme, kodlar(0));
    EXPECT_TRUE(ad.result());
    EXPECT_EQ(ekran().hatalar(), std::vector<std::string>{"Code name already exists."});
    std::vector<std::string> adlar;
    for (const Kod& k : kodlar(0))
        adlar.push_back(k.str());
    // The renamed code keeps its place ahead of the codes stored after it.
    EXPECT_EQ(adlar, (std::vector<std::string>{"ACME LTD", "YENI", "SONRA"}));
}

TEST_F(KodTest, DeleteAllKeepsTheEmptyCodeAndPointsWeighingsAtIt)
{
    std::int64_t id = birinciTarti("06 ABC 12", 12000);
    baslat();
    KodDuzenleDialog::betik = [&](FakeKodDuzenle& v, KodDuzenlePresenter& k) {
        ASSERT_EQ(v.liste.size(), 1u);  // ACME, stored with the weighing
        v.secili = "ACME";
        // Answering No to the single delete question leaves the list unchanged.
        ekran().cevaplar = {false};
        k.silSecildi();
        EXPECT_EQ(v.liste.size(), 1u);
        // Answering Yes to the delete-all question empties the list.
        ekran().cevaplar = {true};
        k.tumunuSilSecildi();
        EXPECT_TRUE(v.liste.empty());
        k.close();
    };
    KodDuzenlePresenter editor(*p, p->kodAlanlar);
    // The first message shown is the single delete question, naming the selected code.
    EXPECT_EQ(ekran().mesajlar.front().second,
              "WARNING!!!\nCode will be erased completely from all records.\nAre you sure you want to delete 'ACME' "
              "code?");
    std::vector<Kod> kalan = kodlar(0);
    ASSERT_EQ(kalan.size(), 1u);
    // Only the field's empty code remains.
    EXPECT_TRUE(kalan[0].bos());
    Database& db = Database::getInstance();
    DatabaseOturumu o(db);
    // The weighing that used ACME now points at the empty code.
    EXPECT_EQ((*db.get_CiftTarti(id)->kodlar())[0].str(), "");
}

TEST_F(KodTest, WithoutCodeFieldsTheEditorIsEmptyAndItsButtonsDoNothing)
{
    // All code fields are removed before the program starts.
    sqlCalistir("DELETE FROM kod_alan");
    baslat();
    KodDuzenleDialog::betik = [](FakeKodDuzenle& v, KodDuzenlePresenter& k) {
        EXPECT_TRUE(v.alanlar.empty());
        k.ekleSecildi();
        k.tumunuSilSecildi();
        k.duzenleSecildi();
        EXPECT_TRUE(v.liste.empty());
    };
    KodDuzenlePresenter editor(*p, p->kodAlanlar);
    // No add dialog was opened and no question was asked by any of the three buttons.
    EXPECT_TRUE(KodEkleDialog::acilanlar.empty());
    EXPECT_TRUE(ekran().mesajlar.empty());
}

}  // namespace
}  // namespace zozere::test
