// The weighing panels' framework: the panel base MenuPresenter, the base of the
// panels that take a reading and save it (TartiPresenter) and their views.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "model/cifttarti.h"
#include "model/util.h"
#include "presenter/presenter.h"
#include "presenter/viewfactory.h"
#include "vintesa/presenter/vintesa_presenter.h"

namespace zozere {

class Database;
struct IndikatorKayit;

// The plate combo's filter: (items, typed text, default filter) -> items to list.
using PlakaFiltre = std::function<std::vector<std::string>(
    const std::vector<std::string>&, const std::string&, const util::FilterFunc&)>;

// A panel inside the main window's panel area. start() shows it (the first
// control gets the focus); the main window destroys it (hideMenuView) after
// stop(), which only tells the view that it is going.
class IMenuView : public IView {
public:
};

// A panel with With Ticket and Without Ticket.
class ITartiView : public IMenuView {
public:
    virtual void setFisNo(const std::string& fisNo) = 0;
    // Any thread: each posts to the GUI thread; the newest value is applied.
    virtual void setFisli(bool etkin) = 0;
    virtual void setFissiz(bool etkin) = 0;
    virtual void initTarti() = 0;
};

class MenuPresenter : public Presenter, public std::enable_shared_from_this<MenuPresenter> {
public:
    static constexpr const char* KAYDEDILIYOR = N_("Saving. Please wait...");

    explicit MenuPresenter(VintesaPresenter& parent);
    ~MenuPresenter() override;

    // Builds the view (initView) and shows it in the main window.
    virtual void start();
    // At most once: stops listening, the main window removes the view, the main
    // presenter hears that the panel closed.
    void close();

    bool closed() const noexcept { return closed_; }
    // A message set while the panel prepared its data: it is not shown then.
    const std::optional<std::string>& error() const noexcept { return error_; }
    VintesaPresenter& vintesa() const noexcept { return parent_; }
    IMenuView* view() const noexcept { return view_; }
    wxWindow* window() const override { return view_ ? view_->window() : nullptr; }
    // The presenter class's name, as the UI trace reports the panel.
    virtual const char* ad() const = 0;
    // Only this panel's weighing button stays, disabled (opening it).
    virtual void butonlariGizle() = 0;

protected:
    // Held by a handler for its whole run: another handler of the panel that
    // arrives meanwhile (a second click while a dialog runs its own loop) does
    // nothing, and neither does one after the panel closed.
    class Isleyici {
    public:
        explicit Isleyici(MenuPresenter& p) : p_(p), gecerli_(!p.closed_ && !p.mesgul_)
        {
            if (gecerli_)
                p_.mesgul_ = true;
        }
        ~Isleyici()
        {
            if (gecerli_)
                p_.mesgul_ = false;
        }
        Isleyici(const Isleyici&) = delete;
        Isleyici& operator=(const Isleyici&) = delete;
        explicit operator bool() const noexcept { return gecerli_; }

    private:
        MenuPresenter& p_;
        bool gecerli_;
    };

    // A database action of a save: `f` runs inside it on a worker thread while
    // the main window keeps painting (with the please-wait dialog once it takes
    // long) and returns the message to show, or none; an exception of `f` gives
    // its text, and an action that Cancel ended gives an empty message (shown as
    // nothing). `f` touches no view: what it needs of the view is read before.
    std::optional<std::string> eylem(const std::function<std::optional<std::string>(Database&)>& f);
    // Ends the waits of the panel's fresh reads still under way (their results
    // are dropped): an action the operator waits for needs the database first.
    void okumalariDurdur();
    // A fresh value from the database for the open panel: `oku` runs in a
    // database action on a thread of its own and returns what to do with its
    // result, which runs on the GUI thread unless the panel has closed or one
    // of its handlers is running by then. A failed read is logged and dropped.
    void arkadaOku(std::function<std::function<void()>(Database&)> oku);

    virtual void initData() {}
    // Makes the view (setView) and fills it.
    virtual void initView() = 0;
    virtual void closeOthers() {}
    void setView(IMenuView* v) noexcept { view_ = v; }
    void setError(std::string mesaj) { error_ = std::move(mesaj); }
    // Shows a message over the main window; an empty one shows nothing.
    void hataGoster(const std::string& mesaj);
    bool yesNo(const std::string& mesaj);

private:
    VintesaPresenter& parent_;
    IMenuView* view_ = nullptr;  // the main window destroys it
    bool closed_ = false;
    bool mesgul_ = false;
    // Ends the waits of the panel's fresh reads: a save or the close needs the
    // database more than they do.
    std::stop_source okumalar_;
    std::optional<std::string> error_;
};

class TartiPresenter : public MenuPresenter, public TartiDinleyici {
public:
    using MenuPresenter::MenuPresenter;

    void start() override;
    void fisliTartiYap();
    void fissizTartiYap();
    void onTartiYapilabilir(const IndikatorStatus& status) override;
    void onTartiYapilamaz(bool agirliklarEsit) override;

    // The weighing saved, after a successful save.
    const std::optional<CiftTarti>& ciftTarti() const noexcept { return ciftTarti_; }
    bool closing() const;

protected:
    // True only when the weighing was saved.
    virtual bool tartiYap() = 0;
    void initView() override;
    void closeOthers() override;
    ITartiView* tartiView() const noexcept { return static_cast<ITartiView*>(view()); }
    // Reads the next ticket number off the GUI thread (another station may have
    // issued numbers since the station loaded its own) and shows it.
    void siradakiFisNoyuOku();
    virtual void fisNoGoster(std::int64_t) {}
    // Runs `f` with the view while the panel is open and not closing; the view
    // cannot go while `f` runs (indicator threads).
    template <typename F>
    void acikken(F&& f)
    {
        std::lock_guard lock(dinlemeMutex_);
        if (!closing_ && view())
            f(*tartiView());
    }

    std::optional<CiftTarti> ciftTarti_;

private:
    mutable std::mutex dinlemeMutex_;
    bool closing_ = false;
};

// The indicator, checked against the installation's division, stores a
// weighing; the checks and the store raise their exceptions.
IndikatorKayit indikatordenAl(Indikator& ind);

// Code text to the code; the empty code stays out of the pick lists.
void koduEkle(std::vector<Kod>& liste, const Kod& kod);
void plakayiEkle(std::vector<Plaka>& liste, const Plaka& plaka);
// The visible code texts of a field's list.
std::vector<std::string> gorunurKodlar(const std::vector<Kod>& kodlar);

}  // namespace zozere
