/*
 * Builds the second-weighing panel and installs an interactor that ties its presenter to this
 * view. The generated layout fills a grid, and the weights block sits below it on the right. Code
 * fields are added at runtime as label-and-combo rows in that grid, and each combo is stored under
 * its field name so getKod can read it back. Gross, Tare and Net go through rakamAyarla. It posts
 * the text through a SonDeger, and on the UI side skips closed panels and unchanged labels before
 * laying out again and tracing the three figures.
 */
#include "vintesa/view/ikincitartim_view.h"

#include "view/mycombobox.h"
#include "vintesa/interactor/menu_interactor.h"

namespace zozere {

using namespace vintesa_panels_wdr;

IkinciTartimView::IkinciTartimView(IkinciTartimPresenter& presenter, wxWindow* anaPencere)
    : TartiView(anaPencere, presenter.ad())
{
    // IkinciTartimFunc fills grid_, which kodSatiriEkle later needs to place code rows.
    wxSizer* cerceve = IkinciTartimFunc(this, false, false, &grid_);
    auto* top = new wxFlexGridSizer(1, 0, 0);
    top->AddGrowableCol(0);
    top->Add(cerceve, 0, wxGROW);
    agirliklar_ = AgirliklarFunc(this);
    top->Add(agirliklar_, 0, wxALIGN_RIGHT | wxALIGN_BOTTOM | wxALL, 10);
    SetSizer(top);
    setIlkControl(FindWindow(ID_FISLI));
    // The view owns the interactor, which is destroyed with the view, and it is created only after
    // every control of the layout exists.
    interactor_ = std::make_unique<IkinciTartimInteractor>();
    interactor_->install(presenter, *this);
}

IkinciTartimView::~IkinciTartimView() = default;

void IkinciTartimView::setKOperator(const std::string& ad) { panelview::etiketYaz(FindWindow(ID_OPERATOR), ad); }

void IkinciTartimView::setPlaka(const std::string& plaka) { panelview::etiketYaz(FindWindow(ID_PLAKA_TEXT), plaka); }

void IkinciTartimView::addKodAlan(const std::string& kod, const KodAlan& kodAlan,
                                  const std::vector<std::string>& kodlist, int maxLen)
{
    auto* etiket = new wxStaticText(this, wxID_ANY, wxs(kodAlan.str() + ":"));
    // Each combo gets the id ID_KOD plus its index and a one-based name. For example, the first
    // field gets ID_KOD and "kod1", and the third gets ID_KOD+2 and "kod3".
    auto* combo = new MyComboBox(this, ID_KOD + kodSayisi_, wxEmptyString, wxDefaultPosition, wxDefaultSize, {}, 0,
                                 wxDefaultValidator, "kod" + std::to_string(kodSayisi_ + 1));
    panelview::comboDoldur(combo, kodlist);
    combo->SetValue(wxs(kod));
    panelview::kodGenisligi(combo, maxLen);
    // The first code combo takes over from ID_FISLI as the control focused when the panel starts.
    if (kodSayisi_ == 0)
        setIlkControl(combo);
    panelview::kodSatiriEkle(this, grid_, kodSayisi_, etiket, combo);
    // A second field with the same str() overwrites this entry, so getKod reads only the later
    // combo, though both rows stay in the grid.
    kodlar_[kodAlan.str()] = combo;
    ++kodSayisi_;
}

std::string IkinciTartimView::getKod(const KodAlan& kodAlan) const
{
    auto it = kodlar_.find(kodAlan.str());
    // A field never added gives an empty string.
    return it == kodlar_.end() ? std::string() : utf8(it->second->GetValue());
}

void IkinciTartimView::rakamAyarla(SonDeger<std::string>& setter, int id, std::string metin)
{
    // The callback runs later, after posting, so by then the panel may already be stopped;
    // kapandi() guards against that.
    setter.ayarla(poster(), std::move(metin), [this, id](const std::string& m) {
        if (kapandi())
            return;
        // etiketYaz returns false for a missing window or unchanged text, and then there is no
        // layout and no trace.
        if (!panelview::etiketYaz(FindWindow(id), m))
            return;
        // The weights sizer is laid out first and then the panel, since the label's new text can
        // change its width.
        agirliklar_->Layout();
        Layout();
        if (!izde())
            return;
        auto yazi = [this](int i) {
            wxWindow* w = FindWindow(i);
            return w ? utf8(w->GetLabel()) : std::string();
        };
        // The trace records all three current labels, not only the one that changed.
        uitrace::write("figures", {{"gross", yazi(ID_BRUT)}, {"tare", yazi(ID_DARA)}, {"net", yazi(ID_NET)}});
    });
}

void IkinciTartimView::setDara(const std::string& metin) { rakamAyarla(dara_, ID_DARA, metin); }
void IkinciTartimView::setBrut(const std::string& metin) { rakamAyarla(brut_, ID_BRUT, metin); }
void IkinciTartimView::setNet(const std::string& metin) { rakamAyarla(net_, ID_NET, metin); }

}  // namespace zozere
