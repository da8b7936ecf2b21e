#include "dalmora/view/indikatordegistir_view.h"

#include <array>

#include <wx/listctrl.h>

#include "dalmora/interactor/indikatordegistir_interactor.h"
#include "dalmora/wdr/kur_wdr.h"

namespace zozere {

IndikatorDegistirView::IndikatorDegistirView(IndikatorDegistirPresenter& presenter, wxWindow* parent)
    : DialogView(parent, _("Change Indicator"), 500, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    SetName("indikatorDegistir");
    kur_wdr::IndikatorDegistirFunc(this, true, true);
    SetEscapeId(wxID_CANCEL);
    interactor_ = std::make_unique<IndikatorDegistirInteractor>();
    interactor_->install(presenter, *this);
}

IndikatorDegistirView::~IndikatorDegistirView() = default;

wxListCtrl* IndikatorDegistirView::liste() const
{
    return dynamic_cast<wxListCtrl*>(FindWindow(kur_wdr::ID_INDIKATORLER));
}

void IndikatorDegistirView::indikatorEkle(const std::string& ad, const std::string& adres, const std::string& seriNo,
                                          const std::string& ceker, const std::string& taksimat)
{
    poster()([this, satir = std::array<std::string, 5>{ad, adres, seriNo, ceker, taksimat}] {
        wxListCtrl* l = liste();
        long i = l->InsertItem(l->GetItemCount(), wxs(satir[0]));
        for (int c = 1; c < 5; ++c)
            l->SetItem(i, c, wxs(satir[static_cast<std::size_t>(c)]));
    });
}

void IndikatorDegistirView::tumIndikatorleriSil() { liste()->DeleteAllItems(); }

std::vector<int> IndikatorDegistirView::indikatorler()
{
    std::vector<int> out;
    wxListCtrl* l = liste();
    for (long i = l->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = l->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        out.push_back(static_cast<int>(i));
    return out;
}

void IndikatorDegistirView::listeyeOdaklan()
{
    // After the waiting dialog's close has been carried out.
    poster()([this] { liste()->SetFocus(); });
}

}  // namespace zozere
