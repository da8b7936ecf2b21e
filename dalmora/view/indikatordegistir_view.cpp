#include "dalmora/view/indikatordegistir_view.h"

#include <array>

#include "dalmora/interactor/indikatordegistir_interactor.h"
#include "dalmora/view/mychecklistctrl.h"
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

MyCheckListCtrl* IndikatorDegistirView::liste() const
{
    return dynamic_cast<MyCheckListCtrl*>(FindWindow(kur_wdr::ID_INDIKATORLER));
}

void IndikatorDegistirView::indikatorEkle(const std::string& ad, const std::string& adres, const std::string& seriNo,
                                          const std::string& ceker, const std::string& taksimat)
{
    poster()([this, satir = std::array<std::string, 5>{ad, adres, seriNo, ceker, taksimat}] {
        liste()->satirEkle({satir.begin(), satir.end()});
    });
}

void IndikatorDegistirView::tumIndikatorleriSil() { liste()->DeleteAllItems(); }

std::vector<int> IndikatorDegistirView::indikatorler() { return liste()->seciliSatirlar(); }

void IndikatorDegistirView::listeyeOdaklan()
{
    // After the waiting dialog's close has been carried out.
    poster()([this] { liste()->SetFocus(); });
}

}  // namespace zozere
