// The second-weighing step shared by normal (from the waiting list), manual-tare
// and constant-tare weighings, with the live gross, tare and net figures.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/koperator.h"
#include "vintesa/presenter/menu_presenter.h"

class wxWindow;

namespace zozere {

class IIkinciTartimView : public ITartiView {
public:
    virtual void setKOperator(const std::string& ad) = 0;
    virtual void setPlaka(const std::string& plaka) = 0;
    // One row: the field's name and a colon, a combo of `kodlist` holding `kod`.
    virtual void addKodAlan(const std::string& kod, const KodAlan& kodAlan,
                            const std::vector<std::string>& kodlist, int maxLen) = 0;
    virtual std::string getKod(const KodAlan& kodAlan) const = 0;
    // Any thread: each posts to the GUI thread; the newest value is applied.
    virtual void setDara(const std::string& metin) = 0;
    virtual void setBrut(const std::string& metin) = 0;
    virtual void setNet(const std::string& metin) = 0;
};

class IkinciTartimPresenter;
// Makes the view and its interactor inside the main window `parent`.
using IkinciTartimViewFactory = ViewFactory<IIkinciTartimView, IkinciTartimPresenter&, wxWindow*>;

class IkinciTartimPresenter : public TartiPresenter {
public:
    static constexpr const char* BEKLEMIYOR = N_("This vehicle is no longer waiting.");

    // `ciftTarti`: a waiting weighing, or a new manual-tare or constant-tare one.
    IkinciTartimPresenter(VintesaPresenter& parent, CiftTarti ciftTarti);

    void start() override;
    void onTartiYapilabilir(const IndikatorStatus& status) override;
    void onTartiYapilamaz(bool agirliklarEsit) override;
    const char* ad() const override { return "IkinciTartimPresenter"; }
    void butonlariGizle() override {}
    // The weighing being completed (unchanged until a save commits).
    const CiftTarti& tarti() const noexcept { return tarti_; }

    // The three figures for a first weight a1 and a reading a2: gross, tare, net.
    struct Rakamlar {
        std::string brut, dara, net;
    };
    static Rakamlar rakamlar(const Agirlik& a1, const Agirlik& a2);

protected:
    void initData() override;
    void initView() override;
    bool tartiYap() override;
    void closeOthers() override;

private:
    IIkinciTartimView* v() const { return static_cast<IIkinciTartimView*>(view()); }
    void fisNoGoster(std::int64_t no) override;
    bool bekleyenMi() const { return tarti_.flag() == CiftTarti::FLAG_BEKLIYOR; }

    CiftTarti tarti_;
    std::optional<KOperator> kOperator_;
};

// A new weighing of `plaka` on the first weighing `birinci`, for this panel,
// from what the station holds: its next ticket number and each code field empty.
CiftTarti ikinciTartimIcin(const VintesaPresenter& p, const std::optional<Plaka>& plaka,
                           const std::optional<TekTarti>& birinci, int flag);

}  // namespace zozere
