// The parameter dialog: the value list of a Quick report and its period.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quenbar/presenter/parametre_presenter.h"
#include "quenbar/view/tarihsaat.h"
#include "view/myeventhandler.h"
#include "view/windowview.h"

class wxRadioButton;

namespace zozere {

class MyComboBox;
class ParametreInteractor;

// Also a MyComboBoxDialog, set up with this dialog in the constructor.
class ParametreView : public view::DialogView<IParametreView>, public MyComboBoxDialog {
public:
    ParametreView(wxWindow* parent, const std::vector<Parametre>& parametreler, const KomboFiltre& filtre);
    ~ParametreView() override;

    void start() override;

    bool bugun() override;
    bool buhafta() override;
    bool buay() override;
    bool buyil() override;
    bool manuel() override;
    std::optional<DateTime> getBaslangicTarihSaati() override;
    void setBaslangicTarihSaati(const DateTime& t) override;
    std::optional<DateTime> getBitisTarihSaati() override;
    void setBitisTarihSaati(const DateTime& t) override;
    std::string getParametre(const std::string& etiket) override;
    std::optional<quenbar::GecersizAlan> gecersizAlan() override;
    void alanaOdaklan(const quenbar::GecersizAlan& alan) override;

    void setInteractor(std::unique_ptr<ParametreInteractor> i);

private:
    bool secili(int id);
    void manuelSec();

    // Combo boxes by parameter label; ordering by label decides which box gets the first focus.
    std::map<std::string, MyComboBox*> parametreler_;
    // The start and end bounds, each a check box with date, time and spin controls found by id.
    TarihSaatGrubu baslangic_;
    TarihSaatGrubu bitis_;
    // Owned, and lives as long as the dialog.
    std::unique_ptr<ParametreInteractor> interactor_;
};

}  // namespace zozere
