/*
 * Shows one indicator's number and name and lets the user edit its nickname. The constructor fills
 * the view and runs it with start(), which returns once the dialog has closed. It then sets view_
 * to null, so window, tamamSecildi and close only act while the dialog is open. On OK the trimmed
 * nickname is stored on the shared Indikator.
 */
#include "dalmora/presenter/indikatorbilgi_presenter.h"

#include "dalmora/presenter/indikatorarama.h"
#include "model/indikator.h"
#include "model/util.h"

namespace zozere {

IndikatorBilgiPresenter::IndikatorBilgiPresenter(Presenter* parent, int indNo, std::shared_ptr<Indikator> ind)
    : Presenter(parent), indikator_(std::move(ind))
{
    view_ = IndikatorBilgiViewFactory::make(*this, parentWindow());
    view_->setIndikatorNo(std::to_string(indNo));
    // A null indicator shows an empty name and an empty nickname.
    view_->setIndikator(indikator_ ? IndikatorArama::indikatorAdi(*indikator_) : std::string());
    view_->setIndikatorTakmaIsimMax(Indikator::TAKMA_ISIM_MAX);
    view_->setIndikatorTakmaIsim(indikator_ ? indikator_->takmaIsim() : std::string());
    view_->start();
    view_ = nullptr;
}

IndikatorBilgiPresenter::~IndikatorBilgiPresenter() = default;

wxWindow* IndikatorBilgiPresenter::window() const { return view_ ? view_->window() : nullptr; }

void IndikatorBilgiPresenter::tamamSecildi()
{
    if (!view_)
        return;
    std::string isim = util::trim(view_->indikatorTakmaIsim());
    // The limit counts UTF-8 characters, not bytes, so a nickname of three two-byte letters counts
    // as 3.
    if (util::utf8Length(isim) > static_cast<std::size_t>(Indikator::TAKMA_ISIM_MAX)) {
        view_->showError(format(_("Indicator's nickname can be at most %d characters."), Indikator::TAKMA_ISIM_MAX));
        return;
    }
    if (indikator_)
        indikator_->setTakmaIsim(isim);
    // A too-long nickname leaves result_ unchanged and keeps the dialog open.
    result_ = true;
    view_->stop();
}

void IndikatorBilgiPresenter::close()
{
    if (view_)
        view_->stop();
}

}  // namespace zozere
