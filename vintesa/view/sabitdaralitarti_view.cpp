/*
 * The constant-tare weighing panel. The constructor builds the controls with the panel's layout
 * function, takes the plate combo box as the first control and then installs the interactor, which
 * drives the panel through the setters here. Labels and the plate list go through the shared
 * panelview helpers. The save button's state goes through a SonDeger, so any thread may set it.
 */
#include "vintesa/view/sabitdaralitarti_view.h"

#include "view/mycombobox.h"
#include "vintesa/interactor/menu_interactor.h"
#include "vintesa/wdr/vintesa_panels_wdr.h"

namespace zozere {

using namespace vintesa_panels_wdr;

SabitDaraliTartiView::SabitDaraliTartiView(SabitDaraliTartiPresenter& presenter, wxWindow* anaPencere)
    : MenuView(anaPencere, presenter.ad())
{
    SabitDaraliFunc(this, false, true);
    plaka_ = dynamic_cast<MyComboBox*>(FindWindow(ID_PLAKA));
    setIlkControl(plaka_);
    // The interactor is installed only after the plate combo box has been found and set as the
    // first control.
    interactor_ = std::make_unique<SabitDaraliTartiInteractor>();
    interactor_->install(presenter, *this);
}

SabitDaraliTartiView::~SabitDaraliTartiView() = default;

void SabitDaraliTartiView::setKOperator(const std::string& ad)
{
    panelview::etiketYaz(FindWindow(ID_OPERATOR), ad);
}

void SabitDaraliTartiView::setPlakalar(const std::vector<std::string>& plakalar)
{
    panelview::comboDoldur(plaka_, plakalar);
}

std::string SabitDaraliTartiView::plaka() const { return utf8(plaka_->GetValue()); }
void SabitDaraliTartiView::setPlaka(const std::string& plaka) { plaka_->SetValue(wxs(plaka)); }

void SabitDaraliTartiView::setPlakaMax(int n)
{
    panelview::plakaGenisligi(plaka_, n);
    // The plate width changes the panel's best size, so the cached one is dropped and the next
    // best-size query measures again.
    InvalidateBestSize();
}

void SabitDaraliTartiView::setKaydet(bool etkin)
{
    // Off the GUI thread only the newest state is applied, in one posted call, and that call may
    // run after the panel has closed, hence the kapandi check. The buttons trace is written only
    // when butonDurumu returns true and tracing is on.
    kaydet_.ayarla(poster(), etkin, [this](bool e) {
        if (kapandi())
            return;
        if (panelview::butonDurumu(dynamic_cast<wxButton*>(FindWindow(ID_KAYDET)), e) && izde())
            izButonlar();
    });
}

void SabitDaraliTartiView::izButonlar()
{
    wxWindow* w = FindWindow(ID_KAYDET);
    uitrace::write("buttons", {{"save", w && w->IsEnabled()}});
}

void SabitDaraliTartiView::setTarihSaat(const std::string& metin) { panelview::etiketYaz(FindWindow(ID_TARIH), metin); }
void SabitDaraliTartiView::setAgirlik(const std::string& metin) { panelview::etiketYaz(FindWindow(ID_AGIRLIK), metin); }
void SabitDaraliTartiView::setPlakaFilterFunc(PlakaFiltre f) { plaka_->setFilterFunc(std::move(f)); }

}  // namespace zozere
