/*
 * Builds the summary dialog from its generated layout, then fills the header labels, the totals
 * and a plain wxGrid as the presenter calls the setters. The setters keep copies of the name,
 * count and net so that start can trace them once the dialog is on screen. They also keep the
 * column labels so that kopyala can build CSV from the grid's stored cells. setKolonlar has to run
 * before kayitEkle, which drops values past the column count.
 */
#include "quenbar/view/ozet_view.h"

#include <wx/grid.h>

#include "presenter/uitrace.h"
#include "quenbar/interactor/ozet_interactor.h"
#include "quenbar/presenter/tablo.h"
#include "quenbar/view/mygrid.h"
#include "quenbar/wdr/quenbar_wdr.h"
#include "view/util.h"
#include "view/windowtrace.h"

namespace zozere {

using namespace quenbar_wdr;

OzetView::OzetView(wxWindow* parent)
    : view::DialogView<IOzetView>(parent, _("Report Summary"), 600,
                                  wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX | wxMINIMIZE_BOX)
{
    // Creates the controls from the generated layout; every FindWindow by id depends on it.
    OzetFunc(this, false, true);
    tablo_ = wxDynamicCast(FindWindow(ID_TABLO), wxGrid);
    tablo_->SetName("tablo");
    tablo_->SetRowLabelSize(0);
}

OzetView::~OzetView() = default;

void OzetView::setInteractor(std::unique_ptr<OzetInteractor> i) { interactor_ = std::move(i); }

void OzetView::metin(int id, const std::string& s)
{
    if (wxWindow* w = FindWindow(id))
        w->SetLabel(wxs(s));
}

void OzetView::setRaporAdi(const std::string& s)
{
    raporAdi_ = s;
    metin(ID_RAPOR_ADI, s);
}

void OzetView::setRaporTarihSaati(const std::string& s) { metin(ID_RAPOR_TARIH, s); }

void OzetView::setSayToplam(const std::string& s)
{
    say_ = s;
    metin(ID_SAY, s);
}

void OzetView::setNetToplam(const std::string& s)
{
    net_ = s;
    metin(ID_NET, s);
}

// The waiting-vehicle total takes the count's place and has no net, so net_ is cleared and the net
// row is hidden.
void OzetView::setBekleyenToplam(const std::string& s)
{
    say_ = s;
    net_.clear();
    metin(ID_SAY_ETIKET, _("Waiting Vehicle Count") + ":");
    metin(ID_SAY, s);
    FindWindow(ID_NET_ETIKET)->Hide();
    FindWindow(ID_NET)->Hide();
}

void OzetView::setGenelSayToplam(const std::string& s)
{
    say_ = s;
    metin(ID_SAY_ETIKET, _("Total Weighing Count") + ":");
    metin(ID_SAY, s);
}

void OzetView::setGenelNetToplam(const std::string& s)
{
    net_ = s;
    metin(ID_NET_ETIKET, _("Grand Total Net Weight") + ":");
    metin(ID_NET, s);
}

void OzetView::setKolonlar(const std::vector<std::string>& kolonlar)
{
    cols_ = kolonlar;
    // Old columns are removed first, so repeated calls replace the columns instead of adding to
    // them.
    if (tablo_->GetNumberCols() > 0)
        tablo_->DeleteCols(0, tablo_->GetNumberCols());
    tablo_->AppendCols(static_cast<int>(kolonlar.size()));
    for (std::size_t j = 0; j < kolonlar.size(); ++j) {
        const int c = static_cast<int>(j);
        tablo_->SetColLabelValue(c, wxs(kolonlar[j]));
        auto* attr = new wxGridCellAttr;
        attr->SetReadOnly(true);
        // The third column is right-aligned, bold and green, the same colour as the detail grid's
        // YesilKalin style.
        if (j == 2) {
            attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
            attr->SetFont(view::getBoldFont());
            attr->SetBackgroundColour(wxColour(96, 255, 96));
        } else {
            attr->SetAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
        }
        tablo_->SetColAttr(c, attr);
    }
}

void OzetView::setCoklu(bool coklu)
{
    coklu_ = coklu;
    auto* top = dynamic_cast<wxFlexGridSizer*>(GetSizer());
    tablo_->Show(coklu);
    FindWindow(ID_KOPYALA)->Show(coklu);
    // The growable row is the table's row 1 when the table shows, otherwise row 0.
    if (top)
        top->AddGrowableRow(coklu ? 1 : 0);
    if (coklu)
    Layout();
}

void OzetView::parametreEkle(const std::string& ad, const std::string& deger)
{
    wxSizer* grid = FindWindow(ID_RAPOR_ADI)->GetContainingSizer();
    auto* etiket = new wxStaticText(this, ID_TEXT, wxs(ad + ":"));
    auto* deg = new wxStaticText(this, ID_TEXT, wxs(deger));
    // Each parameter adds a label cell and a value cell, so the first parameter goes to positions
    // 6 and 7 and the next to 8 and 9.
    grid->Insert(parametreYeri_++, etiket, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Insert(parametreYeri_++, deg, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void OzetView::kayitEkle(const std::vector<std::string>& kayit)
{
    const int row = tablo_->GetNumberRows();
    tablo_->AppendRows(1);
    // Values beyond the column count are dropped, and a short record leaves its remaining cells
    // empty.
    for (std::size_t j = 0; j < kayit.size() && static_cast<int>(j) < tablo_->GetNumberCols(); ++j)
        tablo_->SetCellValue(row, static_cast<int>(j), wxs(kayit[j]));
}

void OzetView::kopyala()
{
    // Reads the grid's stored cells, so the copy matches what is on screen.
    panoyaKoy(quenbar::csvYap(cols_, tablo_->GetNumberRows(), [this](int i, int j) -> std::optional<std::string> {
        return utf8(tablo_->GetCellValue(i, j));
    }));
}

void OzetView::start()
{
    tablo_->AutoSizeColumns(false);
    Layout();
    if (wxWindow* yazdir = FindWindow(ID_YAZDIR)) {
        if (auto* b = wxDynamicCast(yazdir, wxButton))
            b->SetDefault();
        yazdir->SetFocus();
    }
    // stoll reads a leading number, so "1.234" traces as 1 and text with no number traces as 0
    // instead of failing start.
    long long say = 0;
    try {
        say = say_.empty() ? 0 : std::stoll(say_);
    } catch (const std::exception&) {
    }
    // Without the per-value table the report counts as one result.
    const long long sonuclar = coklu_ ? tablo_->GetNumberRows() : 1;
    // Copies are captured because the trace is written later, when the dialog first comes on
    // screen.
    const std::string ad = raporAdi_, net = net_;
    view::windowtrace::whenOnScreen(this, [ad, sonuclar, say, net] {
        uitrace::write("report", {{"title", ad}, {"results", sonuclar}, {"count", say}, {"net", net}});
    });
    view::DialogView<IOzetView>::start();
}

}  // namespace zozere
