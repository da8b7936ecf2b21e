/*
 * The first-weighing panel. Besides the plate combo box and the labels, it grows one row per code
 * field the presenter adds, each with its own combo box. It finds those boxes again by field name
 * for setKod and getKod. The layout function is given grid_ so that added rows go into the same
 * grid.
 */
#include "vintesa/view/tarti1_view.h"

#include "view/mycombobox.h"
#include "vintesa/interactor/menu_interactor.h"

namespace zozere {

using namespace vintesa_panels_wdr;

Tarti1View::Tarti1View(Tarti1Presenter& presenter, wxWindow* anaPencere)
    : TartiView(anaPencere, presenter.ad())
{
    Tarti1Func(this, false, true, &grid_);
    plaka_ = dynamic_cast<MyComboBox*>(FindWindow(ID_PLAKA));
    setIlkControl(plaka_);
    interactor_ = std::make_unique<Tarti1Interactor>();
    interactor_->install(presenter, *this);
}

Tarti1View::~Tarti1View() = default;

void Tarti1View::setKOperator(const std::string& ad) { panelview::etiketYaz(FindWindow(ID_OPERATOR), ad); }

void Tarti1View::setPlakalar(const std::vector<std::string>& plakalar) { panelview::comboDoldur(plaka_, plakalar); }

std::string Tarti1View::plaka() const { return utf8(plaka_->GetValue()); }

void Tarti1View::setPlaka(const std::string& plaka) { plaka_->SetValue(wxs(plaka)); }

void Tarti1View::setPlakaMax(int n)
{
    panelview::plakaGenisligi(plaka_, n);
    // So the next best-size query sees the new plate width.
    InvalidateBestSize();
}

void Tarti1View::setPlakaFilterFunc(PlakaFiltre f) { plaka_->setFilterFunc(std::move(f)); }

// Each new field takes the next id, name and row: the third field gets ID_KOD + 2, the name kod3
// and row 2. A second field with the same name still adds a row, but the map then points only to
// the newest combo box.
void Tarti1View::addKodAlan(const KodAlan& kodAlan, const std::vector<std::string>& kodlist, int maxLen)
{
    auto* etiket = new wxStaticText(this, wxID_ANY, wxs(kodAlan.str() + ":"));
    auto* combo = new MyComboBox(this, ID_KOD + kodSayisi_, wxEmptyString, wxDefaultPosition, wxDefaultSize, {}, 0,
                                 wxDefaultValidator, "kod" + std::to_string(kodSayisi_ + 1));
    panelview::comboDoldur(combo, kodlist);
    panelview::kodGenisligi(combo, maxLen);
    panelview::kodSatiriEkle(this, grid_, kodSayisi_, etiket, combo);
    kodlar_[kodAlan.str()] = combo;
    ++kodSayisi_;
}

void Tarti1View::setKod(const KodAlan& kodAlan, const std::string& kod)
{
    // An unknown field name is ignored.
    if (auto it = kodlar_.find(kodAlan.str()); it != kodlar_.end())
        it->second->SetValue(wxs(kod));
}

std::string Tarti1View::getKod(const KodAlan& kodAlan) const
{
    auto it = kodlar_.find(kodAlan.str());
    // An unknown field reads as an empty string.
    return it == kodlar_.end() ? std::string() : utf8(it->second->GetValue());
}

}  // namespace zozere
