/*
 * Searches for indicators and lets the user choose which ones to use. The constructor makes the
 * view and an IndikatorArama that works through it. It queues the first search and returns from
 * start() only when the dialog has closed; view_ is then null and every handler returns at once.
 * While a search runs, OK and close are ignored. OK turns the chosen rows into indicators, checks
 * each one, then replaces the indicator list of the shared IndikatorSecenekleri.
 */
#include "dalmora/presenter/indikatordegistir_presenter.h"

#include "model/database.h"
#include "model/indikator.h"
#include "model/kurulum.h"
#include "model/secenekler.h"
#include "model/util.h"

namespace zozere {

IndikatorDegistirPresenter::IndikatorDegistirPresenter(Presenter* parent) : Presenter(parent)
{
    view_ = IndikatorDegistirViewFactory::make(*this, parentWindow());
    arama_ = std::make_unique<IndikatorArama>(*view_, *view_);
    // The search starts once the dialog's own loop runs, so its waiting dialog
    // opens over the shown dialog.
    guard_.poster()([this] { indikatorAra(); });
    view_->start();
    view_ = nullptr;
}

IndikatorDegistirPresenter::~IndikatorDegistirPresenter() = default;

wxWindow* IndikatorDegistirPresenter::window() const { return view_ ? view_->window() : nullptr; }

bool IndikatorDegistirPresenter::indikatorAraniyor() const { return arama_ && arama_->indikatorAraniyor(); }

void IndikatorDegistirPresenter::indikatorAra()
{
    if (!view_ || indikatorAraniyor())
        return;
    arama_->indikatorAra();
    if (view_)
        view_->listeyeOdaklan();
}

void IndikatorDegistirPresenter::aramaIptal() { arama_->aramaIptal(); }

void IndikatorDegistirPresenter::tamamSecildi()
{
    if (!view_ || indikatorAraniyor())
        return;
    std::vector<int> satirlar = view_->indikatorler();
    if (satirlar.empty()) {
        view_->showError(_("Please select the indicators that you will use with the software."));
        return;
    }
    std::vector<std::shared_ptr<Indikator>> secilen = arama_->secilenler(satirlar);
    try {
        DatabaseOturumu oturum(Database::getInstance());
        DatabaseBilgi bilgi = oturum->get_DatabaseBilgi();
        // The stored taksimat is taken only when none is set yet and the database has one.
        if (!util::TAKSIMAT() && bilgi.taksimat())
            util::setTaksimat(bilgi.taksimat());
    } catch (const std::exception& e) {
        reportError(*view_, e);
        return;
    }
    try {
        for (const auto& ind : secilen)
            util::indikatorKayitKontrol(*ind);
    } catch (const std::exception& e) {
        reportError(*view_, e);
        return;
    }
    // Reached only when every check passed, so a failing check leaves the previous list and the
    // dialog open.
    IndikatorSecenekleri::getInstance()->indikatorler = std::move(secilen);
    result_ = true;
    view_->stop();
}

void IndikatorDegistirPresenter::close()
{
    if (!view_ || indikatorAraniyor())
        return;
    view_->stop();
}

}  // namespace zozere
