// The waiting-list panel (F2): pick a waiting vehicle for its second weighing,
// cancel its first weighing (with the right) or complete it with "Tamamla".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vintesa/presenter/menu_presenter.h"

class wxWindow;

namespace zozere {

class ITarti2View : public IMenuView {
public:
    virtual void setKOperator(const std::string& ad) = 0;
    virtual void setPlakalar(const std::vector<std::string>& plakalar) = 0;
    virtual std::string plaka() const = 0;
    // The field shows `plaka` selected whole, so that typing replaces it.
    virtual void setPlaka(const std::string& plaka) = 0;
    virtual void setPlakaMax(int n) = 0;
    // Changes the label only when the text differs.
    virtual void setFisNo(const std::string& fisNo) = 0;
    virtual void setTarihSaat(const std::string& metin) = 0;
    virtual void setAgirlik(const std::string& metin) = 0;
    virtual void setPlakaFilterFunc(PlakaFiltre f) = 0;
    virtual void setBirinciTartiSilGoster(bool goster) = 0;
};

class Tarti2Presenter;
// Makes the view and its interactor inside the main window `parent`.
using Tarti2ViewFactory = ViewFactory<ITarti2View, Tarti2Presenter&, wxWindow*>;

class Tarti2Presenter : public MenuPresenter {
public:
    static constexpr const char* BEKLEYEN_YOK = N_("There is not any waiting vehicle.");
    static constexpr const char* OKUNUYOR = N_("Reading waiting vehicles. Please wait...");
    static constexpr const char* SIL_SORUSU = N_("Are you sure you want to delete 1. weighing of vehicle '%s'?");
    // A fixed text of the program, not translated.
    static constexpr const char* TAMAMLA_SORUSU =
        "'%s' plaka nolu aracın tartısını tamamlamak istediğinize emin misiniz?";

    explicit Tarti2Presenter(VintesaPresenter& parent);

    // The waiting weighings read on a worker behind the please-wait dialog of
    // `view` (once the read takes long); none after its Cancel. A failure raises.
    static std::optional<std::vector<CiftTarti>> bekleyenleriOku(IView& view);

    // Shows the panel, then reads the waiting list again off the GUI thread.
    void start() override;

    void refreshView();
    void plakaSecildi();
    void seceBasildi();
    void birinciTartiSil();
    void birinciTartiTamamla();
    const char* ad() const override { return "Tarti2Presenter"; }
    void butonlariGizle() override;

    const std::map<std::string, CiftTarti>& bekleyenler() const noexcept { return bekleyenler_; }
    const std::optional<CiftTarti>& bekleyen() const noexcept { return bekleyen_; }

protected:
    void initData() override;
    void initView() override;

private:
    ITarti2View* v() const { return static_cast<ITarti2View*>(view()); }
    // The waiting weighing of the typed plate, if any.
    const CiftTarti* secili() const;
    bool silebilir() const;
    // After Delete or "Tamamla" committed, or a weighing found no longer waiting.
    void cikar(const CiftTarti& c);
    // The list as read again: the panel follows it, or closes when it is empty.
    // What the operator typed stays as it is.
    void listeyiYenile(const std::vector<CiftTarti>& liste);
    // The waiting plates in character order.
    std::vector<std::string> plakaListesi() const;
    void plakalariGoster(const std::vector<std::string>& plakalar);
    void plakaGoster(const std::string& plaka);
    // `islem` changes the re-read weighing inside the transaction.
    bool degistir(const CiftTarti& c, const std::function<void(Database&, CiftTarti&)>& islem,
                  CiftTarti& sonuc);

    std::map<std::string, CiftTarti> bekleyenler_;
    std::optional<CiftTarti> bekleyen_;
    // What the panel itself put into the plate field and its list.
    std::string gosterilen_;
    std::optional<std::vector<std::string>> gosterilenPlakalar_;
};

}  // namespace zozere
