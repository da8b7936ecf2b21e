#include "dalmora/presenter/dalmora_presenter.h"

#include <filesystem>

#include "dalmora/fakes.h"

namespace zozere::test {
namespace {

namespace fs = std::filesystem;

using StartupTest = DalmoraTest;

TEST_F(StartupTest, LoginKeepsAskingUntilTheRightPasswordThenFillsThePages)
{
    baslat({"yanlis", "", YONETICI_SIFRESI});
    ASSERT_TRUE(view->basladi);
    EXPECT_EQ(ekran().hatalar(), (std::vector<std::string>{"Wrong password.", "Wrong password."}));
    EXPECT_TRUE(GirisDialog::son().durdu);
    EXPECT_EQ(GirisDialog::son().metin, YONETICI_SIFRESI);

    // Operators sorted, numbered from 1; the right as Yes/No.
    EXPECT_EQ(view->operatorler, (std::vector<std::vector<std::string>>{{"1", "ALI", "Yes"}, {"2", "VELI", "No"}}));
    EXPECT_EQ(view->fisno, 7);
    EXPECT_EQ(view->baslik.size(), 2u);
    EXPECT_EQ(view->baslik[0], IDalmoraView::BaslikSatiri("ACME KANTAR", true, false));
    EXPECT_EQ(view->veritabani,
              "- Database is created in 01/01/2024 10:00.\n- This database contains 0 weighing in/out records.\n");
    EXPECT_EQ(view->fisYazici, YAZICI_KULLANILMIYOR);
    EXPECT_EQ(view->port, "LPT1");
    EXPECT_EQ(view->portlar.at(0), "LPT1");
    EXPECT_EQ(view->portlar.at(1), "LPT2");
    EXPECT_EQ(view->belirleyici, 400);
    EXPECT_EQ(view->birim, "kg");
    EXPECT_EQ(view->indikatorler.size(), 1u);
    EXPECT_EQ(view->aranmayacak.size() + view->aranacak.size(), SerialComm::PORTS().size());
    EXPECT_EQ(util::TAKSIMAT()->str(), "1 kg");
    EXPECT_FALSE(p->degistimi());
    EXPECT_EQ(kurulumSayisi, 0);
}

TEST_F(StartupTest, CancelledLoginEndsWithoutBuildingTheWindow)
{
    baslat({});
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(p->exitStatus(), 0);
}

// The main window and its pages are built after the login, so that the login
// comes up as soon as the installation has been checked.
TEST_F(StartupTest, TheMainWindowIsBuiltOnlyAfterTheLogin)
{
    std::size_t pencereler = 99;
    GirisDialog::betik = [&](FakeGiris& v, YoneticiGirisPresenter& g) {
        pencereler = views.size();
        v.metin = YONETICI_SIFRESI;
        g.girisYap();
    };
    p = std::make_unique<DalmoraPresenter>();
    EXPECT_EQ(pencereler, 0u);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_TRUE(view->basladi);
    EXPECT_EQ(view->fisno, 7);
}

TEST_F(StartupTest, MissingInstallationRunsTheWizardAndEndsWhenItIsNotFinished)
{
    fs::remove(Database::PATH());
    baslat();
    EXPECT_EQ(kurulumSayisi, 1);
    EXPECT_EQ(view, nullptr);
    EXPECT_TRUE(GirisDialog::acilanlar.empty());
}

TEST_F(StartupTest, WizardThatSetsThePasswordNeedsNoLogin)
{
    sqlCalistir("UPDATE database_bilgi SET version = '1.0.1'");
    // The wizard "upgrades" the installation and sets the password.
    kurulumSonucu = {true, true};
    DalmoraPresenter::setKurulumCalistirici([this] {
        ++kurulumSayisi;
        sqlCalistir("UPDATE database_bilgi SET version = '" + ZozereApp::VERSION.string() + "'");
        return kurulumSonucu;
    });
    baslat({});
    EXPECT_EQ(kurulumSayisi, 1);
    EXPECT_TRUE(GirisDialog::acilanlar.empty());
    EXPECT_TRUE(view->basladi);
}

TEST_F(StartupTest, LoadFailureShowsItsTextAndEnds)
{
    // A database the check passes but the load cannot read: the header table is gone.
    sqlCalistir("DROP TABLE fis_baslik");
    baslat();
    // Its text is shown over a main window made for it, never shown itself.
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->basladi);
    EXPECT_TRUE(view->durdu);
    EXPECT_EQ(p->exitStatus(), 1);
    ASSERT_EQ(ekran().hatalar().size(), 1u);
}

}  // namespace
}  // namespace zozere::test
