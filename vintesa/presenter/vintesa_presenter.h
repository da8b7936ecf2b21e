// The operator program's main presenter: start-up, login, the program state the
// weighing panels share, the indicator callbacks, the live display, the
// indicator commands and the shut-down.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "model/cifttarti.h"
#include "model/koperator.h"
#include "model/databasebilgi.h"
#include "model/indikator.h"
#include "model/kod.h"
#include "model/kodalan.h"
#include "model/plaka.h"
#include "model/sabitdara.h"
#include "model/tartikacirma.h"
#include "presenter/gui.h"
#include "presenter/presenter.h"
#include "vintesa/presenter/tartikacirma_denetimi.h"

namespace zozere {

class Database;
class MenuPresenter;  // panels: the base of the weighing panels

// Display mode of one indicator's record in the main window.
enum class IndikatorModu { calisiyor, ariyor, bulunamadi, mesaj };

// The main window's record of one configured indicator.
struct IndikatorGosterimi {
    std::string aciklama;      // short text: indicator button and list item
    IndikatorModu mod = IndikatorModu::bulunamadi;
    std::string uzunAciklama;  // overlay text; the short text when empty
};

// What the seven-cell display and its signs show, in one update.
struct Gosterge {
    std::string agirlik = "       ";  // the seven-cell text
    std::string birim;
    bool net = false;
    bool zero = false;
    bool stability = false;
    bool testModu = false;
    bool yesil = false;                // green when the reading may be weighed
    friend bool operator==(const Gosterge&, const Gosterge&) = default;
};

// The open weighing panel as far as the indicator callbacks see it. Called on
// the active indicator's thread.
class TartiDinleyici {
public:
    virtual ~TartiDinleyici() = default;
    virtual void onTartiYapilabilir(const IndikatorStatus& status) = 0;
    virtual void onTartiYapilamaz(bool agirliklarEsit) = 0;
};

// The main window (VintesaView).
class IVintesaView : public IView {
public:
    // --- any thread: each call posts one update to the GUI thread ---
    // The display and its signs; applied only while record `indikator` is the
    // shown one when the update reaches the GUI thread.
    virtual void setGosterge(int indikator, const Gosterge& gosterge) = 0;
    // Nothing when record i already has this short text and mode.
    virtual void setIndikator(int i, const std::string& aciklama, IndikatorModu mod,
                              const std::string& uzunAciklama = {}) = 0;
    // The fatal path: an error dialog, then the window closes as by its close box
    // (after any modal dialog or print job under way has ended).
    virtual void closeWithError(const std::string& mesaj) = 0;
    // An error dialog over the window, the program going on (after any modal
    // dialog or print job under way has ended).
    virtual void showErrorLater(const std::string& mesaj) = 0;

    // --- GUI thread ---
    virtual void indikatorEkle(const std::string& aciklama, IndikatorModu mod,
                               const std::string& uzunAciklama = {}) = 0;
    virtual void setAktifIndikator(int i) = 0;
    virtual void hideAllButTarti1() = 0;
    virtual void hideAllButTarti2() = 0;
    virtual void hideAllButSabitDaraliTarti() = 0;
    virtual void hideAllButManuelTarti() = 0;
    virtual void showAllMenus() = 0;
    // Adds the panel's window to the panel area and widens the window for it.
    virtual void showMenuView(IView& panel) = 0;
    // Destroys the open panel's window; the window goes back to its default size.
    virtual void hideMenuView(IView& panel) = 0;
    virtual void setMenuDegisiyor(bool degisiyor) = 0;
    // The shared About dialog with `parent` as its presenter.
    virtual void hakkindaGoster(Presenter& parent) = 0;
};

class VintesaPresenter : public Presenter, public IndikatorListener {
public:
    // Runs the program; returns when the main loop has ended or start-up stopped.
    VintesaPresenter();
    // panels: for tests, no start-up: the caller fills the state and owns `view`.
    explicit VintesaPresenter(IVintesaView& view) : view_(&view) {}
    ~VintesaPresenter() override;

    // 0 after Exit, the close box or a cancelled login; 1 after a refusal at
    // start-up or the fatal path.
    int exitStatus() const noexcept { return exitStatus_; }
    wxWindow* window() const override;
    IVintesaView& view() const { return *view_; }

    // --- loaded data (GUI thread; the panels update them after a commit) ---
    DatabaseBilgi databaseBilgi;
    std::vector<Plaka> plakalar;
    std::vector<KodAlan> kodAlanlar;
    std::vector<std::vector<Kod>> kodlar;
    std::vector<CiftTarti> bekleyenler;
    std::vector<SabitDara> sabitDaralar;
    std::map<std::string, std::optional<CiftTarti>> enSonCiftTartilar;
    std::vector<std::shared_ptr<Indikator>> indikatorler;

    // --- working fields ---
    std::optional<CiftTarti> enSonTarti;
    // -1: none.
    std::atomic<int> aktifIndikatorIndex{-1};
    std::shared_ptr<Indikator> aktifIndikator() const;
    // The open panel that hears whether the reading may be weighed.
    std::shared_ptr<TartiDinleyici> aktifIndikatorListener() const;
    void setAktifIndikatorListener(std::shared_ptr<TartiDinleyici> dinleyici);
    std::atomic<bool> komutVerilebilir{true};
    // The first weight of the vehicle in the open second-step panel.
    std::optional<Agirlik> birinciAgirlik() const;
    void setBirinciAgirlik(std::optional<Agirlik> agirlik);
    std::shared_ptr<MenuPresenter> menu;  // GUI thread
    bool showingMenu = false;
    bool changingMenu = false;
    std::atomic<bool> kapaniyor{false};
    std::atomic<bool> ara{false};
    std::atomic<bool> indikatorAraniyor{false};

    // The missed-weighing control; made at start-up after the load.
    std::unique_ptr<TartiKacirmaDenetimi> tartiKacirma;
    // How the control's batch thread reaches this presenter: a new record that
    // cannot be stored takes the fatal path, a busy spell shows its message.
    TartiKacirmaDenetimi::Bildirim tartiKacirmaBildirimi();

    // --- commands of the main window (GUI thread) ---
    void close();
    void hakkindaGoster();
    void klavuzGoster();
    void indikatorAra();
    void indikatorBaglantilariniDurdur();
    void setAktifIndikator(int i);
    void sifirla();
    void daraAl();
    void daraSil();

    // panels: defined with the weighing panels.
    void showTarti1();
    void showTarti2();
    void showSabitDaraliTarti();
    void showManuelTarti();
    void closeTartiMenu();
    void menuClosed();
    void changeMenu(std::shared_ptr<MenuPresenter> yeniMenu);
    void fisYazdir(const CiftTarti& ciftTarti, bool tekrar = false);
    void tekrarFisYazdir();
    // A weighing or a constant tare was saved on the active indicator.
    void tartiYapildi();

    // --- listener callbacks (indicator threads) ---
    void onIndikatorAraniyor(Indikator& ind) override;
    void onIndikatorBulundu(Indikator& ind) override;
    void onIndikatorBulunamadi(Indikator& ind) override;
    void onIndikatorStatus(Indikator& ind, const IndikatorStatus& status) override;
    void onIndikatorBaglantisiKoptu(Indikator& ind) override;
    void onIndikatorBaglantisiDurdu(Indikator& ind) override;

    // --- internal operations, also used by the panels ---
    // Red blanks, and the open panel hears that nothing may be weighed.
    void resetView();
    void onTartiYapilabilir(const IndikatorStatus& status);
    void onTartiYapilamaz(bool agirliklarEsit = false);
    // Runs `is` once after `gecikme` on a thread of its own, joined at shut-down.
    // Nothing is run once the program is closing.
    void zamanla(std::chrono::milliseconds gecikme, std::function<void()> is);
    // Runs `is` at once on a thread of its own, joined at shut-down, which sets
    // its stop token first.
    void arkadaCalistir(std::function<void(std::stop_token)> is) { threadCalistir(std::move(is)); }
    // Reads the database for the GUI thread: `oku` runs in a database action on
    // a thread of its own and returns what to do with its result, which is
    // posted to the GUI thread while this presenter lives. The shut-down or
    // `durdur` ends a wait for a file another program holds, and then nothing
    // is posted. A failed read is logged; `hata`, when given, gets its text on
    // the GUI thread.
    void arkadaOku(std::stop_source durdur, std::function<std::function<void()>(Database&)> oku,
                   std::function<void(const std::string&)> hata = {});
    void komutTimerBaslat();
    void enableKomutVerilebilir() noexcept { komutVerilebilir = true; }

    // Texts of an indicator.
    static std::string araniyorText(const Indikator& ind);
    static std::string bulunamadiText(const Indikator& ind);
    static std::string calisiyorText(const Indikator& ind);
    // The seven-cell text and signs of a reading (colour left red).
    static Gosterge gostergeHesapla(const IndikatorStatus& status);
    // The seven cells can show the weight's number text (the point shares the
    // cell of the digit before it). A weight that does not fit is over range.
    static constexpr int GOSTERGE_HANESI = 7;
    static bool gostergeyeSigar(const Agirlik& agirlik);
    // Centred y of the main window -> its y on the screen.
    static int pencereY(int ortalanmisY) noexcept { return ortalanmisY / 6; }

    // Process-wide texts of the start-up.
    static constexpr const char* KURULUM_HATASI =
        N_("Your settings are not valid. Please make setup using Admin program.");
    // The error's text of a failed store at the close, and what it cost.
    static constexpr const char* KACIRMA_SAKLANAMADI = N_("%s\nAn unsaved weighing record was not stored.");
    static constexpr const char* OPERATOR_YOK =
        N_("There is not any operator. Please create operators using Admin program before using Operator program.");

private:
    struct Thread {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> bitti;
    };

    bool baslat();
    bool operatorleriOku(std::map<std::string, KOperator>& operatorler);
    bool yukle();
    void indikatorleriKur();
    void kapat(bool loopuBitir);
    // At the close: stores the missed-weighing records still waiting, behind the
    // please-wait dialog; the operator hears of a record that could not be.
    void kalanlariSakla();
    // The fatal path: closing starts, the view shows `mesaj` and closes.
    void olumcul(const std::string& mesaj);
    void _indikatorAra();
    int indeks(const Indikator& ind) const;
    bool aktifMi(int i) const { return i >= 0 && aktifIndikatorIndex.load() == i; }
    bool surekliAra() const;
    void resetView(int i);
    void gostergeGonder(int i, const Gosterge& g);
    void komut(void (Indikator::*islem)());
    void threadCalistir(std::function<void(std::stop_token)> is);
    void threadleriBitir();

    IVintesaView* view_ = nullptr;
    int exitStatus_ = 0;
    bool kapandi_ = false;

    // Each indicator's running text with the identity it was made of; used by
    // that indicator's thread only.
    struct CalisiyorMetni {
        std::uint64_t kimlik = 0;
        std::string metin;
    };
    const std::string& calisiyorMetni(int i, const Indikator& ind);
    std::vector<CalisiyorMetni> calisiyorMetinleri_;

    mutable std::mutex listenerMutex_;
    std::shared_ptr<TartiDinleyici> aktifIndikatorListener_;
    std::optional<Agirlik> birinciAgirlik_;

    // Calls posted to the GUI thread run only while it lives.
    std::shared_ptr<const bool> canli_ = std::make_shared<const bool>(true);
    // F2 with nothing held waits for the read of the waiting list.
    bool bekleyenlerOkunuyor_ = false;

    std::mutex threadMutex_;
    std::vector<Thread> threadler_;  // the search and the one-shot timers
    std::mutex bekleMutex_;
    std::condition_variable_any bekleCv_;
};

}  // namespace zozere
