// The setup wizard: makes or takes over an installation.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dalmora/presenter/kur_view.h"
#include "model/agirlik.h"
#include "model/fisformat.h"
#include "model/kodalan.h"
#include "presenter/presenter.h"
#include "presenter/viewfactory.h"

namespace zozere {

class IndikatorSecenekleri;
class KurPresenter;
class SQLiteDatabase;
class YaziciSecenekleri;
class ZozereConfig;

// The window of the wizard, made with its presenter and the program title.
using KurViewFactory = ViewFactory<IKurView, KurPresenter&, const std::string&>;

class KurPresenter : public Presenter {
public:
    enum Sayfa { SAYFA0, SAYFA1, SAYFA2, SAYFA3, SAYFA4, SAYFA5, SAYFA6, SAYFA7, SAYFA8, SAYFA9, SAYFA10 };

    // Whether the data folder can be written to; replaceable for tests. An empty
    // function restores the default (a file is created in it and removed).
    using YazmaSinamasi = std::function<bool(const std::filesystem::path& klasor)>;
    static YazmaSinamasi setYazmaSinamasi(YazmaSinamasi sinama);

    // Runs the wizard modally (no parent window); returns when it has ended.
    KurPresenter();
    ~KurPresenter() override;

    // result(): the wizard finished the installation.
    // True when the wizard has just set the administrator password.
    bool yeniYoneticiSifresi() const noexcept { return yeniYoneticiSifresi_; }
    wxWindow* window() const override;

    int sonrakiSayfaGetir() const;
    void varOlanKurulumuKontrolEt();
    void initKodAlanlar();
    bool sayfaDegistir(int sayfa, bool ileri);
    void sayfaDegisti(int sayfa, bool ileri);
    void sayfa1Degisti();
    void sayfa6Degisti();
    void sayfa7Degisti();
    void sayfa9Degisti();
    void sayfa10Degisti();
    void indikatorAra();
    void aramaIptal();
    bool iptalEt(int sayfa);

    bool kurulumuBitir();
    bool yeniDbYarat();
    bool yeniCfgYarat();
    bool yeniFisFormatYarat();

    // What the presenter holds, for its callers and tests.
    bool indikatorAraniyor() const;
    int sonraki(int sayfa) const { return sonraki_.at(static_cast<std::size_t>(sayfa)); }
    int onceki(int sayfa) const { return onceki_.at(static_cast<std::size_t>(sayfa)); }
    const Agirlik& taksimat() const noexcept { return taksimat_; }
    const std::vector<KodAlan>& kodAlanlar() const noexcept { return kodAlanlar_; }
    bool mevcutDbVar() const noexcept { return mevcutDb_ != nullptr; }
    bool mevcutCfgVar() const noexcept { return mevcutCfg_ != nullptr; }
    bool mevcutFisFormatVar() const noexcept { return mevcutFisFormat_.has_value(); }
    const std::optional<std::filesystem::path>& mevcutDbYolu() const noexcept { return mevcutDbYolu_; }
    // The options the finishing writes, as the pages show them now: those read
    // on page 10 where its box is ticked on the import route, else the wizard's own.
    std::shared_ptr<IndikatorSecenekleri> indikatorSecenekleri() const;
    std::shared_ptr<YaziciSecenekleri> yaziciSecenekleri() const;

private:
    void baglantiKur(int sayfa, int sonraki);
    void eksikleriAyarla();
    bool sayfa2Kontrol();
    bool sayfa3Kontrol();
    bool sayfa4Kontrol();
    bool sayfa8Kontrol();
    bool sayfa10Kontrol();
    bool secenekAlinir() const;
    void importedDbBirak() noexcept;

    bool mevcutKurulumuAl();
    bool kopyalaYolu(const Sayfa8Secimi& secim);
    bool birlestirYolu(const Sayfa8Secimi& secim);
    void fisFormatiYenile();

    IKurView* view_ = nullptr;  // stopped, never deleted, by the presenter
    std::unique_ptr<IndikatorArama> arama_;

    // The wizard's own options (page 2 fills the indicators) and those read
    // from the file accepted on page 10, kept apart so a box unticked later
    // leaves the wizard's own in place.
    std::shared_ptr<IndikatorSecenekleri> indikatorSecenekleri_;
    std::shared_ptr<YaziciSecenekleri> yaziciSecenekleri_;
    std::shared_ptr<IndikatorSecenekleri> alinanIndikatorSecenekleri_;
    std::shared_ptr<YaziciSecenekleri> alinanYaziciSecenekleri_;
    FisFormat fisFormat_;
    std::string yoneticiSifresi_;
    std::vector<KodAlan> kodAlanlar_;
    Agirlik taksimat_;
    bool indikatorEksik_ = true;
    bool yoneticiSifresiEksik_ = true;
    bool kodAlanlarEksik_ = true;

    std::unique_ptr<SQLiteDatabase> mevcutDb_;
    std::optional<std::filesystem::path> mevcutDbYolu_;
    std::unique_ptr<ZozereConfig> mevcutCfg_;
    std::optional<FisFormat> mevcutFisFormat_;
    std::shared_ptr<IndikatorSecenekleri> mevcutIndikatorSecenekleri_;
    std::shared_ptr<YaziciSecenekleri> mevcutYaziciSecenekleri_;

    // The file chosen on page 8 and the private copy every read goes to.
    std::optional<std::filesystem::path> importedDbYolu_;
    std::optional<std::filesystem::path> importedKopya_;
    std::unique_ptr<SQLiteDatabase> importedDb_;
    std::optional<std::filesystem::path> importedCfg_;

    std::array<int, IKurView::SAYFA_SAYISI> sonraki_{};
    std::array<int, IKurView::SAYFA_SAYISI> onceki_{};

    bool yeniYoneticiSifresi_ = false;
};

}  // namespace zozere
