// The constant-tare panel (F3): store, replace and delete a plate's constant
// tare from the active indicator, and weigh against a stored one.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "model/sabitdara.h"
#include "vintesa/presenter/menu_presenter.h"

class wxWindow;

namespace zozere {

class ISabitDaraliTartiView : public IMenuView {
public:
    // Changes the label only when the text differs.
    virtual void setKOperator(const std::string& ad) = 0;
    virtual void setPlakalar(const std::vector<std::string>& plakalar) = 0;
    virtual std::string plaka() const = 0;
    virtual void setPlaka(const std::string& plaka) = 0;
    virtual void setPlakaMax(int n) = 0;
    // Any thread: posts to the GUI thread; the newest value is applied.
    virtual void setKaydet(bool etkin) = 0;
    virtual void setTarihSaat(const std::string& metin) = 0;
    virtual void setAgirlik(const std::string& metin) = 0;
    virtual void setPlakaFilterFunc(PlakaFiltre f) = 0;
};

class SabitDaraliTartiPresenter;
// Makes the view and its interactor inside the main window `parent`.
using SabitDaraliTartiViewFactory = ViewFactory<ISabitDaraliTartiView, SabitDaraliTartiPresenter&, wxWindow*>;

class SabitDaraliTartiPresenter : public MenuPresenter, public TartiDinleyici {
public:
    static constexpr const char* DEGISTIR_SORUSU =
        N_("Are you sure that you want to change constant tare of the vehicle with the license plate '%s'?");
    static constexpr const char* SIL_SORUSU = N_("Are you sure you want to delete constant tare?");
    static constexpr const char* TUMUNU_SIL_SORUSU =
        N_("All constant tares will be removed. Do you want to continue?");

    explicit SabitDaraliTartiPresenter(VintesaPresenter& parent);

    void start() override;
    void sabitDaraKaydet();
    void sabitDaraSil();
    void tumSabitDaralariSil();
    void plakaDegisti();
    void seceBasildi();
    void onTartiYapilabilir(const IndikatorStatus& status) override;
    void onTartiYapilamaz(bool agirliklarEsit) override;
    const char* ad() const override { return "SabitDaraliTartiPresenter"; }
    void butonlariGizle() override;

    const std::map<std::string, SabitDara>& sabitDaraDict() const noexcept { return sabitDaraDict_; }

protected:
    void initData() override;
    void initView() override;
    void closeOthers() override;

private:
    ISabitDaraliTartiView* v() const { return static_cast<ISabitDaraliTartiView*>(view()); }
    void plakalariDoldur();
    void sabitDaralariYenile();

    std::map<std::string, SabitDara> sabitDaraDict_;
    mutable std::mutex dinlemeMutex_;
    bool closing_ = false;
};

}  // namespace zozere
