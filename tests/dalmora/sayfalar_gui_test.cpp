// The main window's pages on screen under Xvfb, at the program's window size,
// in English and Turkish: every control in reach, fields and lists that show
// what they hold, and the header rows that leave the focus where it was.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/treebook.h>
#include <wx/uiaction.h>

#include "dalmora/view/dalmora_view.h"
#include "dalmora/view/mylistctrl.h"
#include "dalmora/wdr/dalmora_wdr.h"
#include "model/tartikacirma.h"
#include "model/util.h"
#include "support/testenv.h"
#include "view/util.h"

namespace zozere {
namespace {

void bekle()
{
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
}

class SayfaDuzeni : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        test::useLanguage(GetParam());
        view = new DalmoraView("FEXA Truck Scale");
        view::sizeWindow(view, 700);
        view->Show();
        bekle();
    }
    void TearDown() override
    {
        view->Destroy();
        bekle();
        test::useLanguage("en");
    }
    wxWindow* goster(int i)
    {
        view->book()->SetSelection(static_cast<std::size_t>(i));
        bekle();
        return view->sayfa(i);
    }
    // The shown controls of `w` (not inside lists and scrolling panes) that
    // reach out of the page.
    static void disaTasanlar(wxWindow* sayfa, wxWindow* w, std::vector<std::string>& out)
    {
        const wxRect alan(wxPoint(0, 0), sayfa->GetClientSize());
        for (wxWindow* c : w->GetChildren()) {
            if (!c->IsShown())
                continue;
            const wxRect r(sayfa->ScreenToClient(c->GetScreenPosition()), c->GetSize());
            if (!alan.Contains(r))
                out.push_back(utf8(c->GetName()) + " " + utf8(c->GetLabel()));
            if (!dynamic_cast<wxListCtrl*>(c) && !dynamic_cast<wxScrolledWindow*>(c) && !dynamic_cast<wxSpinCtrl*>(c))
                disaTasanlar(sayfa, c, out);
        }
    }

    // A real click near the top of a list box: its first entry.
    void tiklaUstune(wxWindow* w)
    {
        view->Raise();
        bekle();
        wxUIActionSimulator sim;
        const wxPoint p = w->ClientToScreen(wxPoint(w->GetClientSize().GetWidth() / 3, 6));
        sim.MouseMove(p);
        bekle();
        sim.MouseClick();
        bekle();
    }

    DalmoraView* view = nullptr;
};

TEST_P(SayfaDuzeni, EveryControlOfEveryPageIsInsideThePage)
{
    // A header of the most lines the page takes, and more as an import may bring.
    for (int i = 0; i < 12; ++i)
        view->satirEkle("SATIR " + std::to_string(i), false, false);
    // The rows are in view where the page has room for them; the pane scrolls.
    wxWindow* baslik = goster(IDalmoraView::BASLIK);
    auto* alan = dynamic_cast<wxScrolledWindow*>(baslik->FindWindow(dalmora_wdr::ID_SATIRLAR));
    ASSERT_NE(alan, nullptr);
    for (const char* ad : {"satir1", "satir2", "satir3"}) {
        wxWindow* satir = baslik->FindWindow(ad);
        ASSERT_NE(satir, nullptr) << ad;
        const wxRect r(alan->ScreenToClient(satir->GetScreenPosition()), satir->GetSize());
        EXPECT_TRUE(wxRect(wxPoint(0, 0), alan->GetClientSize()).Contains(r)) << ad;
    }
    int sanalX = 0, sanalY = 0;
    alan->GetVirtualSize(&sanalX, &sanalY);
    EXPECT_GT(sanalY, alan->GetClientSize().GetHeight());
    for (int i = 0; i < IDalmoraView::SAYFA_SAYISI; ++i) {
        wxWindow* sayfa = goster(i);
        std::vector<std::string> tasan;
        disaTasanlar(sayfa, sayfa, tasan);
        EXPECT_EQ(tasan, std::vector<std::string>{}) << "page " << i;
    }
}

TEST_P(SayfaDuzeni, TheTicketNumberFieldIsAsWideAsTheToolkitNeeds)
{
    auto* spin = dynamic_cast<wxSpinCtrl*>(goster(IDalmoraView::SIRADAKI_FISNO)->FindWindow("siradakiFisno"));
    ASSERT_NE(spin, nullptr);
    view->setSiradakiFisno(99999);
    EXPECT_GE(spin->GetSize().GetWidth(), 100);
    EXPECT_GE(spin->GetSize().GetWidth(), spin->GetBestSize().GetWidth());
}

// At the program's window size, with a full date and an operator name of the
// longest kind: no column is narrower than its heading or its text, the Date
// and Operator columns keep their 200 pixels, and the lists scroll sideways.
TEST_P(SayfaDuzeni, EveryListColumnShowsItsWholeText)
{
    const std::string uzunAd = "ŞERAFETTİN KARAOSMANOĞLU";
    ASSERT_EQ(wxString::FromUTF8(uzunAd).length(), 24u);
    view->operatorEkle("1", uzunAd, _("Yes"));
    const TartiKacirma kayit(KOperator(uzunAd), DateTime::parse("2026-12-16 14:35:00"),
                             TartiKacirma::DURUM_SABIT_DARA_KAYDEDILMIS_AMA_HALA_TARTI_KAYDEDILMEMIS,
                             Plaka("06 ABC 12"), Agirlik::withoutDivision(999999, "kg", 0));
    view->supheliDurumEkle(util::tarihSaatStr(*kayit.tarih()), uzunAd, "999999 kg", kayit.aciklama());
    view->indikatorEkle("1", "Leon LD5218", "KANTAR GIRIS KAPISI");
    view->degiskenEkle("FIRMA_UNVANI", "ACME KANTAR VE TARTI SISTEMLERI A.S.");
    for (int i : {int{IDalmoraView::OPERATORLER}, int{IDalmoraView::TARTI_KACIRMA}, 8, 10}) {
        wxWindow* sayfa = goster(i);
        for (wxWindow* c : sayfa->GetChildren()) {
            auto* l = dynamic_cast<MyListCtrl*>(c);
            if (!l)
                continue;
            for (int k = 0; k < l->GetColumnCount(); ++k) {
                wxListItem sutun;
                sutun.SetMask(wxLIST_MASK_TEXT);
                l->GetColumn(k, sutun);
                EXPECT_GE(l->GetColumnWidth(k), l->GetTextExtent(sutun.GetText()).GetWidth() + 12)
                    << "page " << i << " " << utf8(sutun.GetText());
                for (long r = 0; r < l->GetItemCount(); ++r)
                    EXPECT_GE(l->GetColumnWidth(k), l->GetTextExtent(l->GetItemText(r, k)).GetWidth() + 8)
                        << "page " << i << " " << utf8(l->GetItemText(r, k));
            }
            if (i == IDalmoraView::TARTI_KACIRMA) {
                EXPECT_EQ(l->GetColumnWidth(0), 200);
                EXPECT_GE(l->GetColumnWidth(1), 200);
            }
        }
    }
}

TEST_P(SayfaDuzeni, RefillingTheHeaderLeavesTheFocusWhereItWas)
{
    wxWindow* sayfa = goster(IDalmoraView::BILGI_AKTARMA);
    wxWindow* dugme = nullptr;
    for (wxWindow* c : sayfa->GetChildren())
        if (dynamic_cast<wxButton*>(c) && !dugme)
            dugme = c;
    ASSERT_NE(dugme, nullptr);
    view->Raise();
    dugme->SetFocus();
    bekle();
    ASSERT_EQ(wxWindow::FindFocus(), dugme);
    view->tumSatirlariSil();
    view->satirEkle("BASKA KANTAR", false, false);
    view->satirEkle("", true, false);
    bekle();
    EXPECT_EQ(wxWindow::FindFocus(), dugme);
    // The page's own Add Line gives it the new row.
    goster(IDalmoraView::BASLIK);
    view->satirEkle("", false, false);
    view->baslikOdakla();
    bekle();
    wxWindow* odak = wxWindow::FindFocus();
    ASSERT_NE(odak, nullptr);
    EXPECT_EQ(utf8(odak->GetName()), "satir3");
}

TEST_P(SayfaDuzeni, MovedAddressesLeaveNothingSelected)
{
    goster(9);
    view->setIndikatorAranmayacakAdresler({"COM1", "COM2", "COM3", "COM4"});
    view->setIndikatorAranacakAdresler({"COM5", "COM6", "COM7"});
    auto* sol = dynamic_cast<wxListBox*>(view->sayfa(9)->FindWindow(dalmora_wdr::ID_ARANMAYACAK));
    auto* sag = dynamic_cast<wxListBox*>(view->sayfa(9)->FindWindow(dalmora_wdr::ID_ARANACAK));
    ASSERT_TRUE(sol && sag);
    // The first entry chosen by a click, as the user does (the toolkit's
    // cursor goes with it), then what "Add ->" does with the selection.
    tiklaUstune(sol);
    ASSERT_EQ(view->indikatorAranmayacakSeciliAdresler(), std::vector<std::string>{"COM1"});
    for (const std::string& a : view->indikatorAranmayacakSeciliAdresler()) {
        view->indikatorAranmayacakAdresCikar(a);
        view->indikatorAranacakAdresEkle(a);
    }
    bekle();
    EXPECT_EQ(view->indikatorAranmayacakSeciliAdresler(), std::vector<std::string>{});
    EXPECT_EQ(view->indikatorAranacakSeciliAdresler(), std::vector<std::string>{});
    view->setIndikatorAranmayacakAdresler({"COM1", "COM2", "COM3", "COM4"});
    view->setIndikatorAranacakAdresler({"COM5", "COM6", "COM7"});
    bekle();
    sol->SetSelection(1);
    sol->SetSelection(2);
    for (const std::string& a : view->indikatorAranmayacakSeciliAdresler()) {
        view->indikatorAranmayacakAdresCikar(a);
        view->indikatorAranacakAdresEkle(a);
    }
    bekle();
    EXPECT_EQ(view->indikatorAranmayacakAdresler(), (std::vector<std::string>{"COM1", "COM4"}));
    EXPECT_EQ(view->indikatorAranmayacakSeciliAdresler(), std::vector<std::string>{});
    EXPECT_EQ(view->indikatorAranacakSeciliAdresler(), std::vector<std::string>{});
    tiklaUstune(sag);
    ASSERT_EQ(view->indikatorAranacakSeciliAdresler().size(), 1u);
    for (const std::string& a : view->indikatorAranacakSeciliAdresler()) {
        view->indikatorAranmayacakAdresEkle(a);
        view->indikatorAranacakAdresCikar(a);
    }
    bekle();
    EXPECT_EQ(view->indikatorAranacakSeciliAdresler(), std::vector<std::string>{});
    EXPECT_EQ(view->indikatorAranmayacakSeciliAdresler(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Diller, SayfaDuzeni, ::testing::Values("en", "tr"));

}  // namespace
}  // namespace zozere
