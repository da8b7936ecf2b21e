// The report program's main window: a tree book with the General, Quick and
// Expert report pages, and the File and Help menus.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "quenbar/presenter/kisayol.h"
#include "quenbar/presenter/quenbar_presenter.h"
#include "quenbar/view/tarihsaat.h"
#include "view/windowview.h"

class wxTreebook;
class wxTranslations;

namespace zozere {

class MyComboBox;
class QuenbarInteractor;

class QuenbarView : public view::FrameView<IQuenbarView> {
public:
    explicit QuenbarView(const std::string& programIsmi);
    ~QuenbarView() override;

    void start() override;
    void stop() override;

    void cabukRaporEkle(const std::string& raporAdi) override;
    void uzmanKodAlanEkle(const std::string& kodAlan, const std::vector<std::string>& kodlar) override;
    void uzmanKodAlanSec(const std::string& kodAlan, const std::string& k) override;
    std::string getUzmanKodAlan(const std::string& kodAlan) override;
    void setUzmanPlakalar(std::vector<std::string> plakalar) override;
    std::string getUzmanPlaka() override;
    void setUzmanPlaka(const std::string& plaka) override;
    void setUzmanPlakaFilterFunc(KomboFiltre f) override;
    void setUzmanOperatorler(const std::vector<std::string>& operatorler) override;
    std::string getUzmanOperator() override;
    void setUzmanOperator(const std::string& op) override;
    std::optional<DateTime> getUzmanBaslangicTarihSaati() override;
    void setUzmanBaslangicTarihSaati(const DateTime& t) override;
    std::optional<DateTime> getUzmanBitisTarihSaati() override;
    void setUzmanBitisTarihSaati(const DateTime& t) override;
    void checkUzmanBaslangicTarihi(bool x) override;
    void checkUzmanBitisTarihi(bool x) override;
    std::optional<quenbar::GecersizAlan> getUzmanGecersizAlan() override;
    void uzmanAlanaOdaklan(const quenbar::GecersizAlan& alan) override;

    std::string kisayolKarakteriBul(const std::string& s);

    // Position of a Quick-page code-field button; -1 for another window.
    int cabukRaporIndex(const wxObject* button) const;
    wxTreebook* book() const { return book_; }
    wxWindow* genelPage() const { return genel_; }
    wxWindow* cabukPage() const { return cabuk_; }
    // Laid out after the window's first idle, or sooner when shown or read.
    wxWindow* uzmanPage() const { return uzman_; }

    void setInteractor(std::unique_ptr<QuenbarInteractor> i);

private:
    void sayfaIzi(int index);
    // Lays the Expert page out once, then applies what was set before.
    void uzmanKur();
    // Makes the toolkit's Tab order of the book and the Expert page anew.
    void sekmeSirasiniKur();
    void onIlkBosta(wxIdleEvent& e);
    // Runs `f` on the Expert page now, or once it is laid out.
    void uzmanda(std::function<void()> f);

    wxTreebook* book_ = nullptr;
    wxWindow* genel_ = nullptr;
    wxWindow* cabuk_ = nullptr;
    wxWindow* uzman_ = nullptr;
    std::vector<wxWindow*> cabukRaporlar_;
    std::map<std::string, MyComboBox*> kodAlanDict_;
    quenbar::KisayolListesi kisayolKarakterleri_;
    wxTranslations* locale_ = nullptr;
    TarihSaatGrubu baslangic_;
    TarihSaatGrubu bitis_;
    MyComboBox* plaka_ = nullptr;
    MyComboBox* operator_ = nullptr;
    std::unique_ptr<QuenbarInteractor> interactor_;
    bool stopped_ = false;
    bool uzmanKuruldu_ = false;
    std::vector<std::function<void()>> uzmanBekleyen_;
};

}  // namespace zozere
