#include "dalmora/view/indikatorbilgi_view.h"

#include "dalmora/interactor/indikatorbilgi_interactor.h"
#include "dalmora/wdr/kur_wdr.h"

namespace zozere {

IndikatorBilgiView::IndikatorBilgiView(IndikatorBilgiPresenter& presenter, wxWindow* parent)
    : DialogView(parent, _("Indicator Information"), 400)
{
    SetName("indikatorBilgi");
    kur_wdr::IndikatorBilgisiFunc(this, true, true);
    SetEscapeId(wxID_CANCEL);
    interactor_ = std::make_unique<IndikatorBilgiInteractor>();
    interactor_->install(presenter, *this);
}

IndikatorBilgiView::~IndikatorBilgiView() = default;

wxTextCtrl* IndikatorBilgiView::alan() const
{
    return dynamic_cast<wxTextCtrl*>(FindWindow(kur_wdr::ID_TAKMA_ISIM));
}

void IndikatorBilgiView::start()
{
    poster()([this] { alan()->SetFocus(); });
    DialogView::start();
}

void IndikatorBilgiView::setIndikatorNo(const std::string& no)
{
    FindWindow(kur_wdr::ID_INDIKATOR_NO)->SetLabel(wxs(no));
}

void IndikatorBilgiView::setIndikator(const std::string& metin)
{
    FindWindow(kur_wdr::ID_INDIKATOR)->SetLabel(wxs(metin));
    Layout();
}

std::string IndikatorBilgiView::indikatorTakmaIsim() { return utf8(alan()->GetValue()); }

void IndikatorBilgiView::setIndikatorTakmaIsim(const std::string& isim) { alan()->ChangeValue(wxs(isim)); }

void IndikatorBilgiView::setIndikatorTakmaIsimMax(int uzunluk)
{
    alan()->SetMaxLength(static_cast<unsigned long>(uzunluk));
}

}  // namespace zozere
