/*
 * Runs the parameter dialog of the Quick reports. The constructor builds the view with the offered
 * value lists and the plate filter for their combos, presets From to today's date part and To to
 * now, then shows the dialog modally. raporVer checks every typed value against its list, takes
 * the period from the first ticked choice, refuses unreadable manual date fields, and only then
 * stores the values and the range from donemHesapla, sets result_ and closes. The caller reads
 * result(), parametreDict() and tarihSaatDict() once the constructor has returned.
 */
#include "quenbar/presenter/parametre_presenter.h"

#include <algorithm>

#include "model/translation.h"
#include "model/util.h"
#include "quenbar/presenter/saat.h"

namespace zozere {

ParametrePresenter::ParametrePresenter(Presenter* parent, std::vector<Parametre> parametreler)
    : Presenter(parent), parametreler_(std::move(parametreler))
{
    view_ = ParametreViewFactory::make(*this, parentWindow(), parametreler_, KomboFiltre(util::plakaFilterFunc));
    result_ = false;
    const DateTime simdi = quenbar::simdi();
    view_->setBaslangicTarihSaati(simdi.date());
    view_->setBitisTarihSaati(simdi);
    view_->start();
}

TarihAraligi ParametrePresenter::donemHesapla(Donem donem, const DateTime& simdi, const std::optional<DateTime>& den,
                                              const std::optional<DateTime>& e)
{
    const DateTime bugun = simdi.date();
    switch (donem) {
    case Donem::Bugun:
        // Preset periods set only a start; the end stays open.
        return {bugun, std::nullopt};
    case Donem::BuHafta:
        // Goes back weekday() days from today: when weekday() is 3, the start is three days
        // earlier at the same date part.
        return {bugun.addDays(-bugun.weekday()), std::nullopt};
    case Donem::BuAy:
        return {DateTime{bugun.year, bugun.month, 1, 0, 0, 0}, std::nullopt};
    case Donem::BuYil:
        return {DateTime{bugun.year, 1, 1, 0, 0, 0}, std::nullopt};
    case Donem::Manuel:
        // Reversed manual bounds are swapped: From 10:00 and To 09:00 give {09:00, 10:00}. Equal
        // bounds take this branch too, which returns the same pair.
        if (den && e && !(*den < *e))
            return {e, den};
        return {den, e};
    }
    // Reached only for a value outside the enum; it gives an empty range.
    return {};
}

void ParametrePresenter::raporVer()
{
    std::map<std::string, std::string> secilen;
    const auto& tr = Translation::getInstance();
    for (const Parametre& p : parametreler_) {
        // The typed text is upper-cased through Translation before the lookup, so a lower-case
        // entry matches only when the list holds its upper-case form.
        const std::string deger = tr.upper(view_->getParametre(p.etiket));
        if (std::find(p.degerler.begin(), p.degerler.end(), deger) == p.degerler.end()) {
            view_->showError(_("The parameter you entered does not exist."));
            return;
        }
        secilen[p.etiket] = deger;
    }
    std::optional<Donem> donem;
    // The first ticked choice in this order wins.
    if (view_->bugun())
        donem = Donem::Bugun;
    else if (view_->buhafta())
        donem = Donem::BuHafta;
    else if (view_->buay())
        donem = Donem::BuAy;
    else if (view_->buyil())
        donem = Donem::BuYil;
    else if (view_->manuel())
        donem = Donem::Manuel;
    if (!donem) {
        view_->showError(_("Please select date-time interval."));
        return;
    }
    std::optional<DateTime> den, e;
    if (*donem == Donem::Manuel) {
        // A bound typed as no date is refused, never read as another day.
        if (const std::optional<quenbar::GecersizAlan> alan = view_->gecersizAlan()) {
            view_->showError(quenbar::gecersizAlanMesaji(*alan));
            view_->alanaOdaklan(*alan);
            return;
        }
        den = view_->getBaslangicTarihSaati();
        e = view_->getBitisTarihSaati();
    }
    // Results are stored only after every check has passed, so a refused attempt leaves result_
    // false and the dialog open.
    parametreDict_ = std::move(secilen);
    tarihSaatDict_ = donemHesapla(*donem, quenbar::simdi(), den, e);
    result_ = true;
    close();
}

void ParametrePresenter::close()
{
    if (view_) {
        IParametreView* v = view_;
        view_ = nullptr;
        v->stop();
    }
}

wxWindow* ParametrePresenter::window() const { return view_ ? view_->window() : nullptr; }

}  // namespace zozere
