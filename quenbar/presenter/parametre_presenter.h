// The parameter dialog of the Quick reports: one value list and the period.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/datetime.h"
#include "presenter/presenter.h"
#include "presenter/viewfactory.h"
#include "quenbar/presenter/quenbar_presenter.h"

namespace zozere {

// A parameter label with the values offered for it (ALL first).
struct Parametre {
    std::string etiket;
    std::vector<std::string> degerler;
};

// The chosen period's bounds.
struct TarihAraligi {
    std::optional<DateTime> baslangicTarihi;
    std::optional<DateTime> bitisTarihi;
    friend bool operator==(const TarihAraligi&, const TarihAraligi&) = default;
};

class IParametreView : public IView {
public:
    virtual bool bugun() = 0;
    virtual bool buhafta() = 0;
    virtual bool buay() = 0;
    virtual bool buyil() = 0;
    virtual bool manuel() = 0;
    // Nothing while its check box is cleared; From has second 0, To second 59.
    virtual std::optional<DateTime> getBaslangicTarihSaati() = 0;
    virtual void setBaslangicTarihSaati(const DateTime& t) = 0;
    virtual std::optional<DateTime> getBitisTarihSaati() = 0;
    virtual void setBitisTarihSaati(const DateTime& t) = 0;
    virtual std::string getParametre(const std::string& etiket) = 0;
    // The first date or time field of a ticked From or To whose text is no
    // date (or time); none when every such field holds one.
    virtual std::optional<quenbar::GecersizAlan> gecersizAlan() = 0;
    // Gives the keyboard to that field.
    virtual void alanaOdaklan(const quenbar::GecersizAlan& alan) = 0;
};

class ParametrePresenter;
using ParametreViewFactory = ViewFactory<IParametreView, ParametrePresenter&, wxWindow*,
                                         const std::vector<Parametre>&, const KomboFiltre&>;

class ParametrePresenter : public Presenter {
public:
    enum class Donem { Bugun, BuHafta, BuAy, BuYil, Manuel };

    // Shows the dialog modally; returns when it has closed.
    ParametrePresenter(Presenter* parent, std::vector<Parametre> parametreler);

    void raporVer();
    void close();
    wxWindow* window() const override;

    const std::map<std::string, std::string>& parametreDict() const noexcept { return parametreDict_; }
    const TarihAraligi& tarihSaatDict() const noexcept { return tarihSaatDict_; }

    // The bounds of a period at the moment `simdi` (manual: the dialog's From and To).
    static TarihAraligi donemHesapla(Donem donem, const DateTime& simdi, const std::optional<DateTime>& den,
                                     const std::optional<DateTime>& e);

private:
    IParametreView* view_ = nullptr;
    std::vector<Parametre> parametreler_;
    std::map<std::string, std::string> parametreDict_;
    TarihAraligi tarihSaatDict_;
};

}  // namespace zozere
