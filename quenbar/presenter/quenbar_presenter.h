// The report program's main presenter: start-up, the data it loads once, the
// report builders of the three pages and the Help commands.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/database.h"
#include "model/util.h"
#include "presenter/presenter.h"
#include "presenter/viewfactory.h"
#include "quenbar/presenter/tarih_metni.h"

namespace zozere {

// filter(items, typed text, default filter) -> items to list.
using KomboFiltre = std::function<std::vector<std::string>(const std::vector<std::string>&, const std::string&,
                                                           const util::FilterFunc&)>;

class IQuenbarView : public IView {
public:
    virtual void cabukRaporEkle(const std::string& raporAdi) = 0;
    virtual void uzmanKodAlanEkle(const std::string& kodAlan, const std::vector<std::string>& kodlar) = 0;
    virtual void uzmanKodAlanSec(const std::string& kodAlan, const std::string& k) = 0;
    virtual std::string getUzmanKodAlan(const std::string& kodAlan) = 0;

    virtual void setUzmanPlakalar(std::vector<std::string> plakalar) = 0;
    virtual std::string getUzmanPlaka() = 0;
    virtual void setUzmanPlaka(const std::string& plaka) = 0;
    virtual void setUzmanPlakaFilterFunc(KomboFiltre f) = 0;
    virtual void setUzmanOperatorler(const std::vector<std::string>& operatorler) = 0;
    virtual std::string getUzmanOperator() = 0;
    virtual void setUzmanOperator(const std::string& op) = 0;
    // Nothing while its check box is cleared; From has second 0, To second 59.
    virtual std::optional<DateTime> getUzmanBaslangicTarihSaati() = 0;
    virtual void setUzmanBaslangicTarihSaati(const DateTime& t) = 0;
    virtual std::optional<DateTime> getUzmanBitisTarihSaati() = 0;
    virtual void setUzmanBitisTarihSaati(const DateTime& t) = 0;
    virtual void checkUzmanBaslangicTarihi(bool x) = 0;
    virtual void checkUzmanBitisTarihi(bool x) = 0;
    // The first date or time field of a ticked From or To whose text is no
    // date (or time); none when every such field holds one.
    virtual std::optional<quenbar::GecersizAlan> getUzmanGecersizAlan() = 0;
    // Gives the keyboard to that field.
    virtual void uzmanAlanaOdaklan(const quenbar::GecersizAlan& alan) = 0;
};

class QuenbarPresenter;
// The main window and its interactor, made hidden for the program name.
using QuenbarViewFactory = ViewFactory<IQuenbarView, QuenbarPresenter&, const std::string&>;

class QuenbarPresenter : public Presenter {
public:
    // Runs the whole program; returns when the main loop has ended (or start-up failed).
    QuenbarPresenter();
    ~QuenbarPresenter() override;

    void close();
    void initData();
    void initView();

    void genelBitmisRaporuVer();
    void genelBekleyenRaporuVer();
    void cabukBitmisRaporuVer();
    void cabukPlakaRaporuVer();
    void cabukOperatorRaporuVer();
    void cabukRaporVer(int i);
    void uzmanRaporuVer();
    void uzmanVarsayilanDegerlereDon();
    // The "Date Interval" row, or nothing without bounds.
    static std::optional<std::pair<std::string, std::string>> tarihParametresiGetir(
        const std::optional<DateTime>& baslangic, const std::optional<DateTime>& bitis);

    void hakkindaGoster();
    void klavuzGoster();

    wxWindow* window() const override;

    // What start-up loaded.
    // Every stored plate once, in the plain character order of its text.
    const std::vector<Plaka>& plakalarDict() const noexcept { return plakalarDict_; }
    // The loaded plate of that text, or none.
    const Plaka* plakaBul(const std::string& ad) const;
    const std::vector<std::string>& plakalar() const noexcept { return plakalar_; }
    const std::vector<KodAlan>& kodAlanlar() const noexcept { return kodAlanlar_; }
    const std::map<std::string, std::map<std::string, Kod>>& kodlarDict() const noexcept { return kodlarDict_; }
    const std::map<std::string, std::vector<std::string>>& kodlar() const noexcept { return kodlar_; }
    const std::map<std::string, KOperator>& operatorlerDict() const noexcept { return operatorlerDict_; }
    const std::vector<std::string>& operatorler() const noexcept { return operatorler_; }
    // True once the installation check and the load passed.
    bool basladi() const noexcept { return basladi_; }

private:
    enum class Tur { Plaka, Operator, Kod };
    void cabukRapor(const std::string& baslik, std::optional<Tur> tur, const std::string& etiket,
                    const std::vector<std::string>& degerler, const KodAlan* kodAlan);
    void raporGoster(Rapor& rapor);
    // Runs the queries of a report on a connection of the database object,
    // behind the please-wait dialog when they take long; false after a failure
    // (shown) or a cancel.
    bool sorgula(const std::function<void(Database&)>& sorgu);

    IQuenbarView* view_ = nullptr;
    bool basladi_ = false;
    std::vector<Plaka> plakalarDict_;
    std::vector<std::string> plakalar_;
    std::vector<KodAlan> kodAlanlar_;
    std::map<std::string, std::map<std::string, Kod>> kodlarDict_;
    std::map<std::string, std::vector<std::string>> kodlar_;
    std::map<std::string, KOperator> operatorlerDict_;
    std::vector<std::string> operatorler_;
};

}  // namespace zozere
