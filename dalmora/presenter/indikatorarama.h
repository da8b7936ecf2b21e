// The indicator search of the setup wizard and of the change-indicator dialog:
// every driver family in turn on the shared worker, behind the waiting dialog.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zozere {

class IView;
class Indikator;

// The list a search fills. indikatorEkle may be called from any thread (the
// view posts the row to the GUI thread); tumIndikatorleriSil on the GUI thread.
class IIndikatorListesi {
public:
    virtual ~IIndikatorListesi() = default;
    virtual void indikatorEkle(const std::string& ad, const std::string& adres, const std::string& seriNo,
                               const std::string& ceker, const std::string& taksimat) = 0;
    virtual void tumIndikatorleriSil() = 0;
    // Positions of the selected rows, ascending.
    virtual std::vector<int> indikatorler() = 0;
};

class IndikatorArama {
public:
    // Makes a new driver of one family (no listener, no thread).
    using Aile = std::function<std::shared_ptr<Indikator>()>;

    // R310, Q5, Baykon, Leon: the order families are tried in.
    static std::vector<Aile> varsayilanAileler();
    // For tests: the families every later search tries; empty restores the default.
    static void setAileler(std::vector<Aile> aileler);

    // `view` shows the waiting dialog, `liste` gets the rows.
    IndikatorArama(IView& view, IIndikatorListesi& liste);
    IndikatorArama(const IndikatorArama&) = delete;
    IndikatorArama& operator=(const IndikatorArama&) = delete;

    // GUI thread: runs a search unless one runs; returns when it has ended
    // and the waiting dialog has closed.
    void indikatorAra();
    // The Cancel of the waiting dialog.
    void aramaIptal();
    bool indikatorAraniyor() const noexcept { return araniyor_.load(); }

    // The drivers found by the last search, in the order found. Read only when
    // no search runs.
    std::vector<std::shared_ptr<Indikator>> indikatorList() const;
    // The found drivers at the given row positions (out-of-range ones skipped).
    std::vector<std::shared_ptr<Indikator>> secilenler(const std::vector<int>& satirlar) const;

    // The text of a row's first column: brand, a blank and model, trimmed.
    static std::string indikatorAdi(const Indikator& ind);

private:
    void indikatorControl(std::vector<Aile> aileler);

    IView& view_;
    IIndikatorListesi& liste_;
    std::atomic<bool> araniyor_{false};
    std::atomic<bool> aramayaDevam_{false};
    mutable std::mutex mutex_;  // xIndikator_ and list_
    std::shared_ptr<Indikator> xIndikator_;
    std::vector<std::shared_ptr<Indikator>> list_;
};

}  // namespace zozere
