// The real panel views under Xvfb, in a frame standing in for the main window:
// keyboard order, the posting setters, focus when a button is disabled, the
// UI trace and a button press that closes its own panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "e2e/harness.h"
#include "view/mycombobox.h"
#include "vintesa/panels/panel_frame.h"
#include "vintesa/view/menu_view.h"
#include "vintesa/wdr/vintesa_panels_wdr.h"

namespace zozere::test {
namespace {

using namespace vintesa_panels_wdr;

void bekle()
{
    for (int i = 0; i < 10; ++i)
        wxTheApp->Yield(true);
}

class PanelViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database::resetInstance();
        util::setTaksimat(Agirlik::fromString("1 kg"));
        kurulumYap(Database::getInstance());
        {
            DatabaseOturumu o;
            o->insert_KOperator(KOperator("ALI", "d", false, true));
        }
        KOperator::setInstance(KOperator("ALI", "d", false, true));
        installVintesaPanelViews();
        cerceve = std::make_unique<Cerceve>(dialog);
        p = std::make_unique<VintesaPresenter>(*cerceve);
        DatabaseOturumu o;
        p->databaseBilgi = o->get_DatabaseBilgi();
        p->kodAlanlar = o->getAll_KodAlan();
        p->kodlar.assign(p->kodAlanlar.size(), {});
        p->indikatorler = {ind};
        p->aktifIndikatorIndex = 0;
    }
    void TearDown() override
    {
        p.reset();
        cerceve->kapat();
        bekle();
        Database::resetInstance();
        KOperator::setInstance(std::nullopt);
    }
    wxWindow* panel() const { return p->menu ? p->menu->window() : nullptr; }
    wxWindow* bul(int id) const { return panel() ? panel()->FindWindow(id) : nullptr; }

    TempDir kok{};
    bool kokHazir = [this] {
        useInstallationRoot(kok.path());
        return true;
    }();
    Diyaloglar dialog;
    std::unique_ptr<Cerceve> cerceve;
    std::unique_ptr<VintesaPresenter> p;
    std::shared_ptr<FakeIndikator> ind = std::make_shared<FakeIndikator>();
};

TEST_F(PanelViewTest, CodeCombosComeBetweenThePlateAndTheButtonsInTheKeyboardOrder)
{
    p->showTarti1();
    bekle();
    const wxWindowList& c = panel()->GetChildren();
    auto yer = [&](wxWindow* w) { return std::distance(c.begin(), std::find(c.begin(), c.end(), w)); };
    wxWindow* plaka = bul(ID_PLAKA);
    wxWindow* kod1 = bul(ID_KOD);
    wxWindow* kod2 = bul(ID_KOD + 1);
    ASSERT_TRUE(plaka && kod1 && kod2);
    EXPECT_LT(yer(plaka), yer(kod1));
    EXPECT_LT(yer(kod1), yer(kod2));
    EXPECT_LT(yer(kod2), yer(bul(ID_FISLI)));
    EXPECT_LT(yer(bul(ID_FISLI)), yer(bul(ID_FISSIZ)));
    EXPECT_LT(yer(bul(ID_FISSIZ)), yer(bul(ID_IPTAL)));
    EXPECT_EQ(wxWindow::FindFocus(), plaka) << "the plate combo has the focus";
    EXPECT_FALSE(bul(ID_FISLI)->IsEnabled());
}

TEST_F(PanelViewTest, ReadingsFromAnotherThreadArriveWithTheNewestValue)
{
    p->showTarti1();
    bekle();
    auto* fisli = bul(ID_FISLI);
    std::thread([&] {
        const IndikatorStatus s(ind.get(), false, true, false, false, false, kg(100));
        p->onTartiYapilabilir(s);
        p->onTartiYapilamaz(false);
        p->onTartiYapilabilir(s);
    }).join();
    EXPECT_FALSE(fisli->IsEnabled()) << "nothing touches the window before the GUI thread runs";
    bekle();
    EXPECT_TRUE(fisli->IsEnabled());
    EXPECT_TRUE(bul(ID_FISSIZ)->IsEnabled());
}

TEST_F(PanelViewTest, DisablingTheFocusedButtonMovesTheFocusOn)
{
    p->showTarti1();
    p->onTartiYapilabilir(IndikatorStatus(ind.get(), false, true, false, false, false, kg(100)));
    bekle();
    bul(ID_FISLI)->SetFocus();
    bekle();
    ASSERT_EQ(wxWindow::FindFocus(), bul(ID_FISLI));
    p->onTartiYapilamaz(false);
    bekle();
    EXPECT_FALSE(bul(ID_FISLI)->IsEnabled());
    EXPECT_NE(wxWindow::FindFocus(), bul(ID_FISLI));
}

TEST_F(PanelViewTest, ThePanelAndItsFiguresGoToTheTrace)
{
    e2e::TraceCapture iz("Vintesa");
    CiftTarti c(7, 12, Plaka("34 ABC 12"), kodlar("ACME", ""), tek(900, "2026-03-05 10:00:00"), std::nullopt,
                std::nullopt, CiftTarti::FLAG_BEKLIYOR);
    p->showingMenu = true;
    p->changeMenu(std::make_shared<IkinciTartimPresenter>(*p, c));
    p->onTartiYapilabilir(IndikatorStatus(ind.get(), false, true, false, false, false, kg(300)));
    bekle();
    p->closeTartiMenu();
    bekle();
    auto acik = iz.events({{"ev", "panel"}, {"open", "true"}});
    ASSERT_EQ(acik.size(), 1u);
    EXPECT_EQ(acik[0].str("name"), "IkinciTartimPresenter");
    EXPECT_EQ(acik[0].str("fisNo"), "12");
    auto rakam = iz.events({{"ev", "figures"}, {"gross", "900 kg"}, {"tare", "300 kg"}, {"net", "600 kg"}});
    EXPECT_EQ(rakam.size(), 1u);
    EXPECT_FALSE(iz.events({{"ev", "buttons"}, {"withTicket", "true"}, {"withoutTicket", "true"}}).empty());
    EXPECT_EQ(iz.events({{"ev", "panel"}, {"name", "IkinciTartimPresenter"}, {"open", "false"}}).size(), 1u);
    EXPECT_EQ(cerceve->frame()->FindWindow(ID_FISLI), nullptr) << "the closed panel's window is gone";
}

TEST_F(PanelViewTest, APressThatClosesItsOwnPanelIsSafe)
{
    p->showTarti1();
    auto* plaka = dynamic_cast<MyComboBox*>(bul(ID_PLAKA));
    plaka->ChangeValue("34 ABC 12");
    p->onTartiYapilabilir(IndikatorStatus(ind.get(), false, true, false, false, false, kg(100)));
    bekle();
    wxWindow* fissiz = bul(ID_FISSIZ);
    wxCommandEvent basma(wxEVT_BUTTON, ID_FISSIZ);
    basma.SetEventObject(fissiz);
    fissiz->GetEventHandler()->ProcessEvent(basma);
    // A second press in the same turn: the panel's window is still there, its
    // presenter has gone.
    fissiz->GetEventHandler()->ProcessEvent(basma);
    EXPECT_FALSE(p->showingMenu);
    bekle();
    EXPECT_EQ(rawScalar(Database::PATH(), "SELECT count(*) FROM cift_tarti"), "1");
}

TEST_F(PanelViewTest, ANewPlateListOpensNoListAndLeavesNoneStale)
{
    p->showTarti1();
    bekle();
    auto* plaka = dynamic_cast<MyComboBox*>(bul(ID_PLAKA));
    ASSERT_NE(plaka, nullptr);
    panelview::comboDoldur(plaka, {"06 XY 1234", "34 ABC 12"});
    EXPECT_EQ(plaka->popup(), nullptr);
    // The plate chosen is removed (Delete or "Tamamla" in the waiting list).
    plaka->SetValue("06 XY 1234");
    panelview::comboDoldur(plaka, {"34 ABC 12"});
    bekle();
    EXPECT_EQ(plaka->popup(), nullptr) << "no list opens unasked";
    EXPECT_EQ(utf8(plaka->GetValue()), "06 XY 1234") << "the presenter sets the field afterwards";
}

}  // namespace
}  // namespace zozere::test
