/*
 * The waiting-list panel. Like the other weighing panels, it builds itself from its layout
 * function, starts on the plate combo box and hands itself to an interactor. It keeps no copy of
 * the ticket number: izFisNo reads the label back from the screen. It can also show or hide the
 * button with ID_SIL.
 */
#include "vintesa/view/tarti2_view.h"

#include "view/mycombobox.h"
#include "vintesa/interactor/menu_interactor.h"
#include "vintesa/wdr/vintesa_panels_wdr.h"

namespace zozere {

using namespace vintesa_panels_wdr;

Tarti2View::Tarti2View(Tarti2Presenter& presenter, wxWindow* anaPencere) : MenuView(anaPencere, presenter.ad())
{
    Tarti2Func(this, false, true);
    plaka_ = dynamic_cast<MyComboBox*>(FindWindow(ID_PLAKA));
    setIlkControl(plaka_);
    interactor_ = std::make_unique<Tarti2Interactor>();
    interactor_->install(presenter, *this);
}

Tarti2View::~Tarti2View() = default;

void Tarti2View::setKOperator(const std::string& ad) { panelview::etiketYaz(FindWindow(ID_OPERATOR), ad); }
void Tarti2View::setPlakalar(const std::vector<std::string>& plakalar)
{
    panelview::comboDoldur(plaka_, plakalar);
    // A list read again while the panel is open.
    if (izde())
        uitrace::write("plates", {{"name", izAdi()}, {"count", static_cast<long long>(plakalar.size())}});
}
std::string Tarti2View::plaka() const { return utf8(plaka_->GetValue()); }
void Tarti2View::setPlaka(const std::string& plaka)
{
    plaka_->SetValue(wxs(plaka));
    // The whole plate is selected, so typing replaces it.
    plaka_->SelectAll();
}

void Tarti2View::setPlakaMax(int n)
{
    panelview::plakaGenisligi(plaka_, n);
    // So the next best-size query sees the new plate width.
    InvalidateBestSize();
}

void Tarti2View::setFisNo(const std::string& fisNo)
{
    // The panel is laid out again only when etiketYaz returns true.
    if (panelview::etiketYaz(FindWindow(ID_FIS_NO), fisNo))
        Layout();
}

std::string Tarti2View::izFisNo() const
{
    wxWindow* w = FindWindow(ID_FIS_NO);
    return w ? utf8(w->GetLabel()) : std::string();
}

void Tarti2View::setTarihSaat(const std::string& metin) { panelview::etiketYaz(FindWindow(ID_TARIH), metin); }
void Tarti2View::setAgirlik(const std::string& metin) { panelview::etiketYaz(FindWindow(ID_AGIRLIK), metin); }
void Tarti2View::setPlakaFilterFunc(PlakaFiltre f) { plaka_->setFilterFunc(std::move(f)); }

void Tarti2View::setBirinciTartiSilGoster(bool goster)
{
    if (wxWindow* sil = FindWindow(ID_SIL)) {
        // The layout that follows closes or reopens the button's place.
        sil->Show(goster);
        Layout();
    }
}

}  // namespace zozere
