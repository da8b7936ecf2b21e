/*
 * Shows a report's detail: the DetayliFunc layout holds labels found by ID for the name, time,
 * parameters and totals, and a MyGrid that reads its cells through a callback. parametreEkle
 * inserts label pairs in order, and cokluParametreEkle appends a value selector whose changes go
 * to cokluInteractor_. setRaporSonuc rebuilds the grid's rows for each result. start makes the
 * print button the default and hands the focus to the first usable control once the dialog is on
 * screen.
 */
#include "quenbar/view/detayli_view.h"

#include <algorithm>

#include "quenbar/interactor/detayli_interactor.h"
#include "quenbar/view/mygrid.h"
#include "quenbar/wdr/quenbar_wdr.h"
#include "view/windowtrace.h"

namespace zozere {

using namespace quenbar_wdr;

DetayliView::DetayliView(wxWindow* parent)
    : view::DialogView<IDetayliView>(parent, _("Report Detail"), 600,
                                     wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX | wxMINIMIZE_BOX)
{
    DetayliFunc(this, false, true);
    // Every later grid call goes through this pointer, found by ID_GRID and cast to MyGrid.
    grid_ = dynamic_cast<MyGrid*>(FindWindow(ID_GRID));
    grid_->SetName("grid");
}

DetayliView::~DetayliView() = default;

void DetayliView::setInteractor(std::unique_ptr<DetayliInteractor> i) { interactor_ = std::move(i); }

void DetayliView::metin(int id, const std::string& s)
{
    // An ID with no matching window is skipped without error.
    if (wxWindow* w = FindWindow(id))
        w->SetLabel(wxs(s));
}

void DetayliView::setRaporAdi(const std::string& s) { metin(ID_RAPOR_ADI, s); }
void DetayliView::setRaporTarihSaati(const std::string& s) { metin(ID_RAPOR_TARIH, s); }
void DetayliView::setSayToplam(const std::string& s) { metin(ID_SAY, s); }
void DetayliView::setNetToplam(const std::string& s) { metin(ID_NET, s); }

void DetayliView::setBekleyenToplam(const std::string& s)
{
    // A waiting report reuses the count line under a new label and hides both the net label and
    // the net value.
    metin(ID_SAY_ETIKET, _("Waiting Vehicle Count") + ":");
    metin(ID_SAY, s);
    FindWindow(ID_NET_ETIKET)->Hide();
    FindWindow(ID_NET)->Hide();
}

void DetayliView::setGenelSayToplam(const std::string& s)
{
    // A per-value report relabels the same count and net controls as grand totals.
    metin(ID_SAY_ETIKET, _("Total Weighing Count") + ":");
    metin(ID_SAY, s);
}

void DetayliView::setGenelNetToplam(const std::string& s)
{
    metin(ID_NET_ETIKET, _("Grand Total Net Weight") + ":");
    metin(ID_NET, s);
}

void DetayliView::setCokluSay(const std::string& s) { metin(ID_COKLU_SAY, s); }
void DetayliView::setCokluNet(const std::string& s) { metin(ID_COKLU_NET, s); }

void DetayliView::setCoklu(bool coklu)
{
    // The four per-value controls are shown or hidden together, and Layout then recomputes the
    // dialog for the change.
    for (int id : {ID_COKLU_SAY_ETIKET, ID_COKLU_SAY, ID_COKLU_NET_ETIKET, ID_COKLU_NET})
        FindWindow(id)->Show(coklu);
    Layout();
}

void DetayliView::setKolonlar(const std::vector<std::string>& kolonlar) { grid_->SetTableColons(kolonlar); }
void DetayliView::setHucreGetirFunc(quenbar::HucreFunc f) { grid_->SetTableFunc(std::move(f)); }

void DetayliView::setRaporSonuc(std::optional<std::size_t> satirSayisi)
{
    // The selection is cleared and all rows deleted before the new count is appended, so 120 rows
    // followed by 80 leaves 80; nothing leaves the grid empty.
    grid_->ClearSelection();
    grid_->DeleteRows(0, grid_->GetNumberRows());
    if (satirSayisi)
        grid_->AppendRows(static_cast<int>(*satirSayisi));
}

void DetayliView::setBekleyen(bool b) { grid_->setBekleyen(b); }
void DetayliView::setKodAlanSay(int n) { grid_->setKodAlanSay(n); }

void DetayliView::setGosterme(bool g)
{
    // ForceRefresh followed by Update repaints the grid now rather than on a later idle pass.
    grid_->setGosterme(g);
    grid_->ForceRefresh();
    grid_->Update();
}

void DetayliView::tabloyuYenile() { grid_->ForceRefresh(); }

// Returns the rows that the grid reports as selected, in its own order.
std::vector<int> DetayliView::seciliTartilar()
{
    std::vector<int> out;
    for (int r : grid_->GetSelectedRows())
        out.push_back(r);
    return out;
}

void DetayliView::parametreEkle(const std::string& ad, const std::string& deger)
{
    // Pairs go into the sizer that holds the report name at parametreYeri_, which advances by two
    // per call, so the parameters keep the order of the calls.
    wxSizer* grid = FindWindow(ID_RAPOR_ADI)->GetContainingSizer();
    grid->Insert(parametreYeri_++, new wxStaticText(this, ID_TEXT, wxs(ad + ":")), 0,
                 wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Insert(parametreYeri_++, new wxStaticText(this, ID_TEXT, wxs(deger)), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 5);
}

void DetayliView::cokluParametreEkle(const std::string& ad, const std::vector<std::string>& degerler)
{
    wxSizer* grid = FindWindow(ID_RAPOR_ADI)->GetContainingSizer();
    // The label and selector are appended after all the rows already in that sizer.
    grid->Add(new wxStaticText(this, ID_TEXT, wxs(ad + ":")), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxArrayString a;
    for (const std::string& d : degerler)
        a.Add(wxs(d));
    secici_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, a);
    secici_->SetName("cokluParametre");
    // The first value is preselected when there is one; an empty list leaves no selection.
    if (!degerler.empty())
        secici_->SetSelection(0);
    grid->Add(secici_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Putting the selector before the grid in tab order makes it the control that start's focus
    // search finds first.
    secici_->MoveBeforeInTabOrder(grid_);
    // The selector reports each change to the interactor.
    secici_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        // Changes made before cokluInteractor_ is set are dropped.
        if (cokluInteractor_)
            cokluInteractor_->onCokluParametre(e.GetSelection());
    });
    Layout();
}

void DetayliView::kopyala() { grid_->Copy(); }

// The CSV text is moved on to the shared clipboard helper.
void DetayliView::panoyaKoy(quenbar::CsvMetni metin) { zozere::panoyaKoy(std::move(metin)); }

void DetayliView::start()
{
    // The print button becomes the default only when it exists and is a wxButton.
    if (auto* b = wxDynamicCast(FindWindow(ID_YAZDIR), wxButton))
        b->SetDefault();
    // The dialog takes the focus once it is on screen: its first control in
    // the tab order gets it (the value selector of a per-value report, else the grid).
    view::windowtrace::whenOnScreen(this, [this] {
        for (wxWindow* c : GetChildren()) {
            if (c->IsShown() && c->IsEnabled() && c->AcceptsFocusFromKeyboard()) {
                c->SetFocus();
                break;
            }
        }
    });
    // The base start runs after the focus callback has been registered.
    view::DialogView<IDetayliView>::start();
}

}  // namespace zozere
