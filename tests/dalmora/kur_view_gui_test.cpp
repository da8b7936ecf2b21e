// The real wizard window and the two indicator dialogs under Xvfb: pages,
// controls, their rules and the files a wizard driven through them leaves.
#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/wizard.h>

#include "dalmora/presenter/indikatorbilgi_presenter.h"
#include "dalmora/presenter/indikatordegistir_presenter.h"
#include "dalmora/presenter/kur_presenter.h"
#include "dalmora/view/kur_view.h"
#include "dalmora/view/kur_views.h"
#include "dalmora/view/mychecklistctrl.h"
#include "dalmora/wdr/kur_wdr.h"
#include "kur_fake.h"
#include "model/database.h"
#include "model/secenekler.h"
#include "model/zozereapp.h"
#include "support/testenv.h"
#include "view/dialogdriver.h"

namespace zozere::test {
namespace {

namespace fs = std::filesystem;

// Builds the wizard and the two indicator dialogs in-process through their presenters and drives
// them with synthesized wx events. DialogDriver queues callbacks that each run when the next modal
// dialog opens, and callbacks queued inside one handle the dialogs that open within it. The
// fixture points the installation at a temporary root, resets the singletons, and uses
// FakeAileler, whose cihazlar list supplies the devices a search finds; ekle adds one, and kilitle
// holds it back until ac. bosalt runs the loop with a condition that never holds, so it always
// runs to its limit of 60, draining pending events and deferred calls after every helper's event.
void bosalt() { runUntil([] { return false; }, 60); }

// Sends a button event straight to the button's handler, with the control as event object as a
// real click would have, then drains the loop. Page changes and dialogs the click causes have
// therefore happened on return. An ASSERT failure here only returns from this helper.
void tikla(wxWindow& w, int id)
{
    wxWindow* b = w.FindWindow(id);
    ASSERT_NE(b, nullptr) << id;
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(b);
    b->GetEventHandler()->ProcessEvent(e);
    bosalt();
}

// Finds a descendant of w by window name and casts it. The result is null if the name is missing
// or the type differs.
template <class T>
T* ad(wxWindow& w, const char* name)
{
    return dynamic_cast<T*>(wxWindow::FindWindowByName(name, &w));
}

// SetValue emits no event, so the radio event is sent by hand, with Int 1 meaning selected.
void sec(wxRadioButton* r)
{
    ASSERT_NE(r, nullptr);
    r->SetValue(true);
    wxCommandEvent e(wxEVT_RADIOBUTTON, r->GetId());
    e.SetEventObject(r);
    e.SetInt(1);
    r->GetEventHandler()->ProcessEvent(e);
    bosalt();
}

// The same for a check box: the handler that enables or disables the neighbouring boxes is called
// explicitly with the new state.
void isaretle(wxCheckBox* c, bool v)
{
    ASSERT_NE(c, nullptr);
    c->SetValue(v);
    wxCommandEvent e(wxEVT_CHECKBOX, c->GetId());
    e.SetEventObject(c);
    e.SetInt(v);
    c->GetEventHandler()->ProcessEvent(e);
    bosalt();
}

// Index of the wizard's current page, or -1 when there is none or it is not a Sayfa.
int aktif(wxWizard& w)
{
    auto* s = dynamic_cast<Sayfa*>(w.GetCurrentPage());
    return s ? s->index() : -1;
}

class KurGui : public ::testing::Test {
protected:
    // aileler starts with no families. The body points the installation at the temporary root and
    // empties or replaces each singleton, so every test starts without a database, options or
    // ticket format.
    KurGui() : aileler({})
    {
        useInstallationRoot(root.path());
        Database::resetInstance();
        ZozereConfig::resetInstance();
        FisFormat::setInstance(nullptr);
        IndikatorSecenekleri::setInstance(std::make_shared<IndikatorSecenekleri>());
        YaziciSecenekleri::setInstance(std::make_shared<YaziciSecenekleri>());
        installKurViews();
    }
    // The singletons are reset before the members are destroyed. root, declared first, is
    // destroyed last.
    ~KurGui() override
    {
        Database::resetInstance();
        ZozereConfig::resetInstance();
    }
    TempDir root;
    DialogDriver driver;
    FakeAileler aileler;
};

TEST_F(KurGui, NewSetupThroughTheRealPages)
{
    // One device for the search to find, locked so it answers only after the waiting dialog is up.
    aileler.cihazlar->ekle({"A", "SN7", "2 kg"});
    aileler.cihazlar->kilitle();
    bool bitti = false;
    // The first queued callback receives the wizard itself, which KurPresenter's constructor shows
    // modally.
    driver.then([&](wxDialog& d) {
        auto* w = dynamic_cast<wxWizard*>(&d);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(utf8(w->GetTitle()), ZozereApp::getInstance().programIsmi() + " Setup Wizard");
        EXPECT_EQ(aktif(*w), 0);
        EXPECT_FALSE(w->FindWindow(wxID_BACKWARD)->IsEnabled());
        tikla(*w, wxID_FORWARD);
        ASSERT_EQ(aktif(*w), 1);
        EXPECT_TRUE(ad<wxRadioButton>(*w, "yeni")->GetValue());
        // The search's waiting dialog opens on page 2; the device answers then.
        driver.then([&](wxDialog& bekleme) {
            EXPECT_EQ(bekleme.GetParent(), w);
            aileler.cihazlar->ac();
        });
        tikla(*w, wxID_FORWARD);
        ASSERT_EQ(aktif(*w), 2);
        auto* liste = ad<MyCheckListCtrl>(*w, "indikatorler");
        ASSERT_NE(liste, nullptr);
        // The list allows several rows to be selected.
        EXPECT_FALSE(liste->HasFlag(wxLC_SINGLE_SEL));
        ASSERT_TRUE(runUntil([&] { return liste->GetItemCount() == 1; }));
        // Column 0 holds the model, column 2 the serial number and column 4 the division.
        EXPECT_EQ(utf8(liste->GetItemText(0, 0)), "FEXA R310");
        EXPECT_EQ(utf8(liste->GetItemText(0, 2)), "SN7");
        EXPECT_EQ(utf8(liste->GetItemText(0, 4)), "2 kg");
        for (int c = 0; c < 5; ++c) {
            wxListItem col;
            col.SetMask(wxLIST_MASK_TEXT);
            liste->GetColumn(c, col);
            EXPECT_FALSE(col.GetText().empty());
        }
        liste->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        // Waits until the fake has been probed at least three times, then drains, so the search is
        // over before Next.
        ASSERT_TRUE(runUntil([&] { return aileler.cihazlar->denemeler() >= 3; }));
        bosalt();
        tikla(*w, wxID_FORWARD);
        ASSERT_EQ(aktif(*w), 3);
        ad<wxTextCtrl>(*w, "sifre")->SetValue("pw");
        ad<wxTextCtrl>(*w, "sifreTekrar")->SetValue("pw");
        tikla(*w, wxID_FORWARD);
        ASSERT_EQ(aktif(*w), 4);
        Sayfa* s4 = dynamic_cast<Sayfa*>(w->GetCurrentPage());
        // Page 4 starts with fields up to kodAlan5. ID_EKLE adds no kodAlan6, two ID_SIL clicks
        // remove 5 and 4, and ID_EKLE brings 4 back, which is then named Depo.
        EXPECT_NE(ad<wxTextCtrl>(*s4, "kodAlan5"), nullptr);
        tikla(*s4, kur_wdr::ID_EKLE);
        EXPECT_EQ(ad<wxTextCtrl>(*s4, "kodAlan6"), nullptr);
        tikla(*s4, kur_wdr::ID_SIL);
        tikla(*s4, kur_wdr::ID_SIL);
        EXPECT_EQ(ad<wxTextCtrl>(*s4, "kodAlan4"), nullptr);
        tikla(*s4, kur_wdr::ID_EKLE);
        ASSERT_NE(ad<wxTextCtrl>(*s4, "kodAlan4"), nullptr);
        ad<wxTextCtrl>(*s4, "kodAlan4")->SetValue("Depo");
        tikla(*w, wxID_FORWARD);
        ASSERT_EQ(aktif(*w), 5);
        // Page 5 has no previous page and Back is disabled. The sifre field found by name reads
        // empty.
        EXPECT_EQ(w->GetCurrentPage()->GetPrev(), nullptr);
        EXPECT_FALSE(w->FindWindow(wxID_BACKWARD)->IsEnabled());
        EXPECT_EQ(utf8(ad<wxTextCtrl>(*w, "sifre")->GetValue()), "");
        bitti = true;
        // Next on the last page finishes, ending the modal wizard so KurPresenter's constructor
        // returns.
        tikla(*w, wxID_FORWARD);
    });
    KurPresenter p;
    EXPECT_TRUE(bitti);
    EXPECT_TRUE(p.result());
    EXPECT_TRUE(p.yeniYoneticiSifresi());
    SQLiteDatabase db(Database::PATH());
    DatabaseOturumu o(db);
    std::vector<std::string> alanlar;
    for (const KodAlan& k : db.getAll_KodAlan())
        alanlar.push_back(k.str());
    // The first three default fields, in English, remain, followed by the added Depo. The division
    // is the found device's 2 kg.
    EXPECT_EQ(alanlar, (std::vector<std::string>{"Firm", "Property Type", "Arrival Place", "Depo"}));
    EXPECT_EQ(db.get_DatabaseBilgi().taksimat()->str(), "2 kg");
    EXPECT_TRUE(fs::exists(ZozereConfig::PATH()));
    EXPECT_TRUE(fs::exists(FisFormat::PATH()));
}

TEST_F(KurGui, ImportPageBoxesFollowEachOtherAndCancelAsks)
{
    bool soruldu = false;
    driver.then([&](wxDialog& d) {
        auto* w = dynamic_cast<wxWizard*>(&d);
        ASSERT_NE(w, nullptr);
        tikla(*w, wxID_FORWARD);
        // Choosing ithal on page 1 sends Next to page 7 instead of page 2.
        sec(ad<wxRadioButton>(*w->GetCurrentPage(), "ithal"));
        tikla(*w, wxID_FORWARD);
        ASSERT_EQ(aktif(*w), 7);
        tikla(*w, wxID_FORWARD);
        ASSERT_EQ(aktif(*w), 8);
        wxWindow& s8 = *w->GetCurrentPage();
        auto kutu = [&](const char* n) { return ad<wxCheckBox>(s8, n); };
        // While tartilar is ticked, the four boxes that depend on it are forced on and disabled.
        for (const char* n : {"plakalar", "operatorler", "kodAlanlar", "kodAlanDegerleri"}) {
            EXPECT_TRUE(kutu(n)->GetValue()) << n;
            EXPECT_FALSE(kutu(n)->IsEnabled()) << n;
        }
        for (const char* n : {"tartilar", "yoneticiSifresi", "baslik", "siradakiFisNo", "sabitDaralar", "tartiKacirma"})
            EXPECT_TRUE(kutu(n)->IsEnabled() && kutu(n)->GetValue()) << n;
        // Unticking tartilar frees plates, operators and code values, but kodAlanlar stays locked
        // while kodAlanDegerleri is ticked. Ticking kodAlanDegerleri again forces kodAlanlar back
        // on and locks it.
        isaretle(kutu("tartilar"), false);
        for (const char* n : {"plakalar", "operatorler", "kodAlanDegerleri"})
            EXPECT_TRUE(kutu(n)->IsEnabled()) << n;
        EXPECT_FALSE(kutu("kodAlanlar")->IsEnabled());
        isaretle(kutu("kodAlanDegerleri"), false);
        EXPECT_TRUE(kutu("kodAlanlar")->IsEnabled());
        isaretle(kutu("kodAlanlar"), false);
        isaretle(kutu("kodAlanDegerleri"), true);
        EXPECT_TRUE(kutu("kodAlanlar")->GetValue());
        EXPECT_FALSE(kutu("kodAlanlar")->IsEnabled());
        isaretle(kutu("tartilar"), true);
        EXPECT_FALSE(kutu("plakalar")->IsEnabled());
        // An empty path stays on the page with its message.
        driver.then([](wxDialog& hata) { DialogDriver::click(hata, wxID_OK); });
        tikla(*w, wxID_FORWARD);
        EXPECT_EQ(aktif(*w), 8);
        EXPECT_EQ(driver.lastMessage, "Please select a database file.");
        driver.then([&](wxDialog& soru) {
            soruldu = true;
            DialogDriver::click(soru, wxID_YES);
        });
        // Cancel asks Yes/No, and Yes ends the wizard with a false result. A pending() of 0 shows
        // that every queued callback ran.
        tikla(*w, wxID_CANCEL);
    });
    KurPresenter p;
    EXPECT_TRUE(soruldu);
    EXPECT_FALSE(p.result());
    EXPECT_EQ(driver.pending(), 0u);
}

TEST_F(KurGui, ChangeIndicatorDialogListsWhatTheSearchFound)
{
    // Device of family B with serial S9 and no division, not locked, so the search answers it at
    // once.
    aileler.cihazlar->ekle({"B", "S9", std::nullopt});
    driver.then([&](wxDialog& d) {
        EXPECT_EQ(utf8(d.GetTitle()), "Change Indicator");
        auto* liste = ad<MyCheckListCtrl>(d, "indikatorler");
        ASSERT_NE(liste, nullptr);
        EXPECT_FALSE(liste->HasFlag(wxLC_SINGLE_SEL));
        ASSERT_TRUE(runUntil([&] { return liste->GetItemCount() == 1; }));
        EXPECT_EQ(utf8(liste->GetItemText(0, 0)), "Baykon");
        // 150, 100, 150, 100 and 100 pixels do not fit the list: none gives way
        // (each keeps its width, its heading and its text), the list scrolls sideways.
        const int istenen[] = {150, 100, 150, 100, 100};
        int toplam = 0;
        for (int c = 0; c < liste->GetColumnCount(); ++c) {
            wxListItem sutun;
            sutun.SetMask(wxLIST_MASK_TEXT);
            liste->GetColumn(c, sutun);
            // Each column must be wider than its heading by at least 12 pixels and wider than row
            // 0's text by at least 8.
            EXPECT_GE(liste->GetColumnWidth(c), liste->GetTextExtent(sutun.GetText()).GetWidth() + 12) << c;
            EXPECT_GE(liste->GetColumnWidth(c), liste->GetTextExtent(liste->GetItemText(0, c)).GetWidth() + 8) << c;
            // The last column is left out of the exact width check.
            if (c + 1 < liste->GetColumnCount()) {
                EXPECT_EQ(liste->GetColumnWidth(c), istenen[c]) << c;
            }
            toplam += liste->GetColumnWidth(c);
        }
        EXPECT_EQ(liste->GetColumnCount(), 5);
        // The first four columns alone add up to 150+100+150+100 = 500 pixels, and the total must
        // exceed the client width.
        EXPECT_GT(toplam, liste->GetClientSize().GetWidth());
        ASSERT_TRUE(runUntil([&] { return aileler.cihazlar->denemeler() >= 3; }));
        bosalt();
        // Escape cancels the dialog, so the result is false.
        DialogDriver::escape(d);
    });
    IndikatorDegistirPresenter p(nullptr);
    EXPECT_FALSE(p.result());
}

TEST_F(KurGui, IndicatorInformationDialogEditsTheNickname)
{
    auto ind = std::make_shared<FEXAQ5Indikator>();
    ind->setTakmaIsim("ESKI");
    driver.then([&](wxDialog& d) {
        EXPECT_EQ(utf8(d.GetTitle()), "Indicator Information");
        // The number passed to the presenter, 2, is shown as the indicator number, and the model
        // follows FEXA.
        EXPECT_EQ(utf8(ad<wxStaticText>(d, "indikatorNo")->GetLabel()), "2");
        EXPECT_EQ(utf8(ad<wxStaticText>(d, "indikator")->GetLabel()), "FEXA " + ind->model());
        auto* alan = ad<wxTextCtrl>(d, "indikatorTakmaIsim");
        EXPECT_EQ(utf8(alan->GetValue()), "ESKI");
        // OK trims the surrounding spaces when it stores the nickname, so "  Kantar 1 " becomes
        // "Kantar 1".
        alan->SetValue("  Kantar 1 ");
        DialogDriver::click(d, wxID_OK);
    });
    IndikatorBilgiPresenter p(nullptr, 2, ind);
    EXPECT_TRUE(p.result());
    EXPECT_EQ(ind->takmaIsim(), "Kantar 1");
}

}  // namespace
}  // namespace zozere::test
