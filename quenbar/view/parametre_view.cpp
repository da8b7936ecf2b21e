/*
 * Builds the parameter dialog: a period chosen by radio buttons or by two date-time bound groups,
 * plus one filtered combo box per parameter label. Any edit to a bound switches the period to
 * manual, so the presenter reads the radio buttons and the bounds together. The combo boxes are
 * kept by label, and getParametre reads them back, giving empty text for an unknown label.
 */
#include "quenbar/view/parametre_view.h"

#include <wx/dateevt.h>

#include "quenbar/interactor/parametre_interactor.h"
#include "quenbar/view/saatctrl.h"
#include "quenbar/view/tarihctrl.h"
#include "quenbar/wdr/quenbar_wdr.h"
#include "view/mycombobox.h"

namespace zozere {

using namespace quenbar_wdr;

ParametreView::ParametreView(wxWindow* parent, const std::vector<Parametre>& parametreler, const KomboFiltre& filtre)
    : view::DialogView<IParametreView>(parent, _("Select Parameters"), 600,
                                       wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      MyComboBoxDialog(this)
{
    ParametreFunc(this, false, true);
    baslangic_ = TarihSaatGrubu::bul(this, ID_BASLANGIC_CHECK, ID_BASLANGIC_TARIH, ID_BASLANGIC_SAAT,
                                     ID_BASLANGIC_SPIN);
    bitis_ = TarihSaatGrubu::bul(this, ID_BITIS_CHECK, ID_BITIS_TARIH, ID_BITIS_SAAT, ID_BITIS_SPIN);
    // Both bounds start unchecked.
    baslangic_.isaretle(false);
    bitis_.isaretle(false);
    // Touching a bound selects the manual period.
    for (TarihSaatGrubu* g : {&baslangic_, &bitis_}) {
        g->check->Bind(wxEVT_CHECKBOX, [this, g](wxCommandEvent&) {
            g->guncelle();
            manuelSec();
        });
        g->tarih->Bind(wxEVT_DATE_CHANGED, [this](wxDateEvent&) { manuelSec(); });
        // Typing in the date field counts too, also a text that is no date yet.
        g->tarih->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
            if (IsShown())
                manuelSec();
            e.Skip();
        });
        g->saat->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
            if (IsShown())
                manuelSec();
            e.Skip();
        });
    }

    wxWindow* bugunButton = FindWindow(ID_BUGUN);
    // Parameter rows go first in the sizer that holds the first ID_TEXT label, two cells per
    // parameter.
    wxSizer* grid = FindWindow(ID_TEXT)->GetContainingSizer();
    std::size_t yer = 0;
    for (const Parametre& p : parametreler) {
        auto* etiket = new wxStaticText(this, ID_TEXT, wxs(p.etiket + ":"));
        etiket->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
        auto* combo = new MyComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, {},
                                     wxCB_DROPDOWN, wxDefaultValidator, wxs(p.etiket));
        combo->setItems(p.degerler);
        combo->setFilterFunc(filtre);
        // The first value is preselected; an empty list leaves the box blank.
        if (!p.degerler.empty())
            combo->SetValue(wxs(p.degerler.front()));
        grid->Insert(yer++, etiket, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        grid->Insert(yer++, combo, 0, wxGROW | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        // Tab reaches the new rows before the period buttons.
        etiket->MoveBeforeInTabOrder(bugunButton);
        combo->MoveBeforeInTabOrder(bugunButton);
        // A repeated label overwrites its entry, so getParametre can no longer reach the earlier
        // box.
        parametreler_[p.etiket] = combo;
    }
}

ParametreView::~ParametreView() = default;

void ParametreView::setInteractor(std::unique_ptr<ParametreInteractor> i) { interactor_ = std::move(i); }

// Today is the default period. Focus goes to the box whose label sorts first, because the map is
// ordered by label, not by the order the boxes were added.
void ParametreView::start()
{
    if (auto* rb = wxDynamicCast(FindWindow(ID_BUGUN), wxRadioButton))
        rb->SetValue(true);
    SetFocus();
    if (!parametreler_.empty())
        parametreler_.begin()->second->SetFocus();
    view::DialogView<IParametreView>::start();
}

bool ParametreView::secili(int id)
{
    // A missing window, or one that is not a radio button, reads as not selected.
    auto* rb = wxDynamicCast(FindWindow(id), wxRadioButton);
    return rb && rb->GetValue();
}

void ParametreView::manuelSec()
{
    if (auto* rb = wxDynamicCast(FindWindow(ID_MANUEL), wxRadioButton))
        rb->SetValue(true);
}

bool ParametreView::bugun() { return secili(ID_BUGUN); }
bool ParametreView::buhafta() { return secili(ID_BUHAFTA); }
bool ParametreView::buay() { return secili(ID_BUAY); }
bool ParametreView::buyil() { return secili(ID_BUYIL); }
bool ParametreView::manuel() { return secili(ID_MANUEL); }
std::optional<DateTime> ParametreView::getBaslangicTarihSaati() { return baslangic_.deger(0); }
void ParametreView::setBaslangicTarihSaati(const DateTime& t) { baslangic_.setDeger(t); }
std::optional<DateTime> ParametreView::getBitisTarihSaati() { return bitis_.deger(59); }
void ParametreView::setBitisTarihSaati(const DateTime& t) { bitis_.setDeger(t); }

std::optional<quenbar::GecersizAlan> ParametreView::gecersizAlan()
{
    // The start group is checked with 0 and the end group with 2, and a bad start field is
    // reported before any bad end field.
    if (auto a = baslangic_.gecersizAlan(0))
        return a;
    return bitis_.gecersizAlan(2);
}

void ParametreView::alanaOdaklan(const quenbar::GecersizAlan& alan)
{
    // The start group gets the field first; when it does not take it, the end group tries the same
    // number.
    if (!baslangic_.odakla(0, alan.no))
        bitis_.odakla(2, alan.no);
}

std::string ParametreView::getParametre(const std::string& etiket)
{
    auto it = parametreler_.find(etiket);
    return it == parametreler_.end() ? std::string() : utf8(it->second->GetValue());
}

}  // namespace zozere
