// The first-weighing panel (F1): plate and codes, then the weighing waits.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/koperator.h"
#include "vintesa/presenter/menu_presenter.h"

class wxWindow;

namespace zozere {

class ITarti1View : public ITartiView {
public:
    virtual void setKOperator(const std::string& ad) = 0;
    virtual void setPlakalar(const std::vector<std::string>& plakalar) = 0;
    virtual std::string plaka() const = 0;
    virtual void setPlaka(const std::string& plaka) = 0;
    // The plate combo is made wide enough for this many characters.
    virtual void setPlakaMax(int n) = 0;
    virtual void setPlakaFilterFunc(PlakaFiltre f) = 0;
    // One row: the field's name and a colon, and a combo of `kodlist`.
    virtual void addKodAlan(const KodAlan& kodAlan, const std::vector<std::string>& kodlist, int maxLen) = 0;
    virtual void setKod(const KodAlan& kodAlan, const std::string& kod) = 0;
    virtual std::string getKod(const KodAlan& kodAlan) const = 0;
};

class Tarti1Presenter;
// Makes the view and its interactor inside the main window `parent`.
using Tarti1ViewFactory = ViewFactory<ITarti1View, Tarti1Presenter&, wxWindow*>;

class Tarti1Presenter : public TartiPresenter {
public:
    explicit Tarti1Presenter(VintesaPresenter& parent);

    // Shows the panel, then reads the next ticket number again off the GUI thread.
    void start() override;
    void plakaSecildi();
    const char* ad() const override { return "Tarti1Presenter"; }
    void butonlariGizle() override;
    std::int64_t fisNo() const noexcept { return fisNo_; }

protected:
    void initData() override;
    void initView() override;
    bool tartiYap() override;

private:
    ITarti1View* v() const { return static_cast<ITarti1View*>(view()); }
    void fisNoGoster(std::int64_t no) override;

    std::optional<KOperator> kOperator_;
    std::int64_t fisNo_ = 1;
};

}  // namespace zozere
