// The detail dialog of a built report: its weighings in the report grid, the
// value selector of a per-value report, the detailed print, ticket reprints
// and the grid's copy.
#pragma once

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "model/kodalan.h"
#include "model/rapor.h"
#include "presenter/gui.h"
#include "presenter/presenter.h"
#include "presenter/viewfactory.h"
#include "quenbar/presenter/rapor_baslik.h"
#include "quenbar/presenter/tablo.h"

namespace zozere {

class IDetayliView : public IRaporBaslikView {
public:
    // The right-hand block of a per-value report: the selected value's figures.
    virtual void setCokluSay(const std::string& s) = 0;
    virtual void setCokluNet(const std::string& s) = 0;
    virtual void setKolonlar(const std::vector<std::string>& kolonlar) = 0;
    virtual void setHucreGetirFunc(quenbar::HucreFunc f) = 0;
    // Deletes every row, then appends `satirSayisi` rows when given.
    virtual void setRaporSonuc(std::optional<std::size_t> satirSayisi) = 0;
    virtual void setBekleyen(bool b) = 0;
    virtual void setKodAlanSay(int n) = 0;
    // Blanks every cell (painting no longer asks for cells) and repaints.
    virtual void setGosterme(bool g) = 0;
    // Paints the grid again, once the events being handled are over.
    virtual void tabloyuYenile() = 0;
    // Indexes of the wholly selected rows, in the grid's order.
    virtual std::vector<int> seciliTartilar() = 0;
    // Puts the grid's CSV text on the clipboard (nothing when it does not open).
    virtual void panoyaKoy(quenbar::CsvMetni metin) = 0;
    // The selector row of a per-value report, its first value selected.
    virtual void cokluParametreEkle(const std::string& ad, const std::vector<std::string>& degerler) = 0;
};

class DetayliPresenter;
using DetayliViewFactory = ViewFactory<IDetayliView, DetayliPresenter&, wxWindow*>;

class DetayliPresenter : public Presenter {
public:
    // Fills the dialog and shows it modally; returns when it has closed.
    DetayliPresenter(Presenter* parent, const Rapor& rapor, std::vector<KodAlan> kodAlanlar);
    ~DetayliPresenter() override;

    // The column labels for n code fields (waiting report: no net, one weighing).
    static std::vector<std::string> kolonlar(const std::vector<KodAlan>& kodAlanlar, bool bekleyen);
    // The text of column j of a weighing.
    static std::string hucreMetni(const CiftTarti& c, std::size_t j, const std::vector<KodAlan>& kodAlanlar,
                                  bool bekleyen);

    std::string hucreGetir(int i, int j);
    void cokluParametreDegisti(int i, int j);
    void yazdir();
    void tekrarFisYazdir();
    void close();
    void kopyala();
    // The user scrolled the grid or pressed a key on it: cells left empty by a
    // cancelled read are asked for again.
    void tabloHareketi();
    wxWindow* window() const override;

    bool error() const noexcept { return error_; }
    const std::optional<RaporSonuc>& raporSonuc() const noexcept { return raporSonuc_; }

    // The CSV of every row of `liste` (the shown result's list), read in order;
    // none when `dur` asked to stop first.
    std::optional<quenbar::CsvMetni> csvMetni(const std::shared_ptr<LazyCiftTartiList>& liste,
                                              const std::stop_token& dur);

private:
    void sonucGoster();
    void hataGoster(const std::exception& e);
    void baglantiBirak();
    // Reads row i of the shown list on a worker, behind the please-wait dialog,
    // and repaints the grid: the cell callback never waits for a lock.
    void arkadaYukle(std::size_t i);
    // Runs `is` on a worker behind the please-wait dialog showing `mesaj` while
    // painting leaves the list alone, then `okuyunca` on this thread once it has
    // read everything, before the grid shows again; false when the user
    // cancelled. After a read cancelled or failed the grid shows the rows
    // already read and starts no wait until the user moves.
    bool listeyiArkadaOku(const std::string& mesaj, const std::function<void(std::stop_token)>& is,
                          const std::function<void()>& okuyunca = {});

    IDetayliView* view_ = nullptr;
    const Rapor& rapor_;
    std::vector<KodAlan> kodAlanlar_;
    std::optional<RaporSonuc> raporSonuc_;
    bool error_ = false;
    // The list has one reader at a time: a worker reads it (a copy, a reprint's
    // rows, a row painting asked for, the detailed print; cells stay empty and
    // no other read starts meanwhile); a row read painting asked for is queued;
    // a read was cancelled or failed (only the rows already read show until the
    // grid is scrolled, a key is pressed on it or another result is shown).
    bool yukleniyor_ = false;
    bool okumaSirada_ = false;
    bool yuklemeIptal_ = false;
    gui::Guard guard_;
};

}  // namespace zozere
