/*
 * Manual tare panel: the generated layout supplies the plate combo and the weight text field. Both
 * are found by id once in the constructor and then used by the getters and setters the presenter
 * reaches through the interactor. The plate combo is the first control, and setPlakaMax sets its
 * width.
 */
#include "vintesa/view/manueltarti_view.h"

#include "view/mycombobox.h"
#include "vintesa/interactor/menu_interactor.h"
#include "vintesa/wdr/vintesa_panels_wdr.h"

namespace zozere {

using namespace vintesa_panels_wdr;

ManuelTartiView::ManuelTartiView(ManuelTartiPresenter& presenter, wxWindow* anaPencere)
    : MenuView(anaPencere, presenter.ad())
{
    ManuelTartiFunc(this, false, true);
    // Later methods use plaka_ and agirlik_ without a null check, so the layout must give these
    // ids these exact control types.
    plaka_ = dynamic_cast<MyComboBox*>(FindWindow(ID_PLAKA));
    agirlik_ = dynamic_cast<wxTextCtrl*>(FindWindow(ID_AGIRLIK));
    setIlkControl(plaka_);
    interactor_ = std::make_unique<ManuelTartiInteractor>();
    interactor_->install(presenter, *this);
}

ManuelTartiView::~ManuelTartiView() = default;

void ManuelTartiView::setPlakalar(const std::vector<std::string>& plakalar)
{
    panelview::comboDoldur(plaka_, plakalar);
}

std::string ManuelTartiView::plaka() const { return utf8(plaka_->GetValue()); }
void ManuelTartiView::setPlaka(const std::string& plaka) { plaka_->SetValue(wxs(plaka)); }

void ManuelTartiView::setPlakaMax(int n)
{
    panelview::plakaGenisligi(plaka_, n);
    // The combo's minimum width may have grown, so the panel's cached best size is dropped.
    InvalidateBestSize();
}

void ManuelTartiView::setPlakaFilterFunc(PlakaFiltre f) { plaka_->setFilterFunc(std::move(f)); }
std::string ManuelTartiView::agirlik() const { return utf8(agirlik_->GetValue()); }
// ChangeValue, unlike SetValue, sends no text-changed event, so a value set by the presenter does
// not come back to it as user input.
void ManuelTartiView::setAgirlik(const std::string& metin) { agirlik_->ChangeValue(wxs(metin)); }

void ManuelTartiView::setBirim(const std::string& birim)
{
    panelview::etiketYaz(FindWindow(ID_BIRIM), birim);
    // Laid out again because the unit label's width can change with its text.
    Layout();
}

}  // namespace zozere
