/*
 * Runs the summary dialog of a built report. The constructor makes the view, fills the header,
 * then the per-value table when the report is multi-valued, then the totals, and calls start(),
 * which shows the dialog modally. The dialog's buttons call detayGoster, yazdir, kopyala and
 * close. detayGoster only records the choice and closes, so the caller reads detay() after the
 * constructor returns and opens the detail dialog itself.
 */
#include "quenbar/presenter/ozet_presenter.h"

#include "model/printer.h"
#include "model/secenekler.h"
#include "model/util.h"
#include "model/zozereexception.h"
#include "quenbar/presenter/rapor_baslik.h"
#include "quenbar/presenter/rapor_yazdir.h"

namespace zozere {

OzetPresenter::OzetPresenter(Presenter* parent, const Rapor& rapor) : Presenter(parent), rapor_(rapor)
{
    view_ = OzetViewFactory::make(*this, parentWindow());
    detay_ = false;
    quenbar::baslikGoster(*view_, rapor);
    if (rapor.coklu()) {
        std::vector<std::string> kolonlar;
        const auto& sonuclar = rapor.raporSonuclari();
        // Column labels come from the first result only, while each row lists its own parameter
        // values, so rows line up only when every result has the same labels in the same order.
        if (!sonuclar.empty() && sonuclar.front().parametreler())
            for (const auto& p : *sonuclar.front().parametreler())
                kolonlar.push_back(p.first);
        kolonlar.push_back(_("Weighing Count"));
        kolonlar.push_back(_("Total Net Weight"));
        view_->setKolonlar(kolonlar);
        for (const RaporSonuc& s : sonuclar) {
            std::vector<std::string> kayit;
            if (s.parametreler())
                for (const auto& p : *s.parametreler())
                    kayit.push_back(p.second);
            kayit.push_back(std::to_string(s.say()));
            kayit.push_back(quenbar::netMetni(s.net()));
            view_->kayitEkle(kayit);
        }
    }
    quenbar::toplamlarGoster(*view_, rapor);
    view_->start();
}

void OzetPresenter::detayGoster()
{
    detay_ = true;
    close();
}

void OzetPresenter::yazdir()
{
    try {
        std::shared_ptr<YaziciSecenekleri> secenekler = YaziciSecenekleri::getInstance();
        // A missing options instance and a missing report printer both end as PrinterException,
        // which the catch below shows.
        std::shared_ptr<Printer> printer = secenekler ? secenekler->raporYazicisi() : nullptr;
        if (!printer)
            throw PrinterException();
        printer->isReady();
        std::unique_ptr<PrintJob> job = printer->ozetRapor(rapor_);
        quenbar::isiYazdir(this, job.get(), _(YazdirPresenter::RAPOR_MESAJ), YazdirPresenter::Kind::Summary);
    } catch (const std::exception& e) {
        // After close() view_ is null, and an error then goes unshown instead of touching a
        // stopped view.
        if (view_)
            reportError(*view_, e);
    }
}

void OzetPresenter::close()
{
    if (view_) {
        // view_ is cleared before stop(), so a call that arrives during or after stop finds
        // nullptr and does nothing, and a second close() is harmless.
        IOzetView* v = view_;
        view_ = nullptr;
        v->stop();
    }
}

void OzetPresenter::kopyala()
{
    if (view_)
        view_->kopyala();
}

wxWindow* OzetPresenter::window() const { return view_ ? view_->window() : nullptr; }

}  // namespace zozere
