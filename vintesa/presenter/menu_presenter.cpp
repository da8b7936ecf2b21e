/*
 * Implements the panel lifecycle shared by the weighing panels. start builds and shows the view,
 * and close, at most once, stops fresh reads, runs closeOthers, removes the view and tells the
 * main presenter. TartiPresenter adds indicator listening guarded by dinlemeMutex_ and closing_,
 * printer checks and saves through tartiYap. eylem runs save work on a worker thread under a
 * please-wait dialog. arkadaOku runs background reads whose results are applied only while the
 * panel is open and idle.
 */
#include "vintesa/presenter/menu_presenter.h"

#include <algorithm>

#include "model/collation.h"
#include "model/database.h"
#include "model/indikator.h"
#include "model/kurulum.h"
#include "model/log.h"
#include "model/printer.h"
#include "model/secenekler.h"
#include "presenter/arkaplan.h"
#include "presenter/gui.h"

namespace zozere {

MenuPresenter::MenuPresenter(VintesaPresenter& parent) : Presenter(&parent), parent_(parent) {}

MenuPresenter::~MenuPresenter() = default;

void MenuPresenter::start()
{
    initView();
    // initView may make no view, and then nothing is shown or started.
    if (!view_)
        return;
    parent_.view().showMenuView(*view_);
    view_->start();
}

void MenuPresenter::close()
{
    if (closed_)
        return;
    // The caller may be one of this panel's own handlers: stay alive until it returns.
    auto self = shared_from_this();
    closed_ = true;
    // Pending reads are stopped first, so their results never reach a view that is about to go.
    okumalar_.request_stop();
    closeOthers();
    if (IMenuView* v = view_) {
        // view_ is cleared before stop and hide, so read callbacks and acikken find no view from
        // here on.
        view_ = nullptr;
        v->stop();
        parent_.view().hideMenuView(*v);
    }
    parent_.menuClosed();
}

void MenuPresenter::hataGoster(const std::string& mesaj)
{
    if (!mesaj.empty())
        parent_.view().showError(mesaj);
}

bool MenuPresenter::yesNo(const std::string& mesaj) { return parent_.view().showYesNo(mesaj); }

// --- TartiPresenter ---

void TartiPresenter::start()
{
    {
        std::lock_guard lock(dinlemeMutex_);
        // Reset under the lock that indicator callbacks take, so they are allowed through again
        // after a restart.
        closing_ = false;
    }
    MenuPresenter::start();
    // The panel listens to the indicator only once its view exists and it is still open.
    if (view() && !closed())
        vintesa().setAktifIndikatorListener(std::dynamic_pointer_cast<TartiDinleyici>(shared_from_this()));
}

void TartiPresenter::initView()
{
    if (auto* v = tartiView()) {
        v->setFisli(false);
        v->setFissiz(false);
    }
}

bool TartiPresenter::closing() const
{
    std::lock_guard lock(dinlemeMutex_);
    return closing_;
}

void TartiPresenter::siradakiFisNoyuOku()
{
    arkadaOku([this](Database& db) -> std::function<void()> {
        // When the database holds no next number, nothing is shown. Otherwise the number is cached
        // and shown on the GUI thread.
        std::optional<std::int64_t> no = db.get_DatabaseBilgi().siradakiFisNo();
        if (!no)
            return {};
        return [this, n = *no] {
            vintesa().databaseBilgi.setSiradakiFisNo(n);
            fisNoGoster(n);
        };
    });
}

void TartiPresenter::closeOthers()
{
    {
        // Waits for a callback that is inside the panel.
        std::lock_guard lock(dinlemeMutex_);
        // acikken holds this lock while it runs, so setting the flag waits for a callback in
        // progress and blocks any later one.
        closing_ = true;
    }
    auto ben = std::dynamic_pointer_cast<TartiDinleyici>(shared_from_this());
    // Another panel may already be the listener, and only this panel's own registration is
    // removed.
    if (vintesa().aktifIndikatorListener() == ben)
        vintesa().setAktifIndikatorListener(nullptr);
}

void TartiPresenter::onTartiYapilabilir(const IndikatorStatus&)
{
    acikken([](ITartiView& v) {
        v.setFisli(true);
        v.setFissiz(true);
    });
}

void TartiPresenter::onTartiYapilamaz(bool)
{
    acikken([](ITartiView& v) {
        v.setFisli(false);
        v.setFissiz(false);
    });
}

void TartiPresenter::fisliTartiYap()
{
    auto self = shared_from_this();
    Isleyici isleyici(*this);
    if (!isleyici)
        return;
    try {
        // The printer is checked before saving, so a weighing with a ticket is not saved when the
        // ticket cannot be printed.
        auto printer = YaziciSecenekleri::getInstance()->fisYazicisi();
        if (!printer)
            throw ZozereException(_("Printer Error"));
        printer->isReady();
    } catch (const std::exception& e) {
        util::logException(e, "Yazıcı hazır değil");
        hataGoster(e.what());
        return;
    }
    if (!tartiYap())
        return;
    // Copied before tartiYapildi runs; a successful tartiYap is expected to have set ciftTarti_.
    CiftTarti kaydedilen = *ciftTarti_;
    vintesa().tartiYapildi();
    vintesa().fisYazdir(kaydedilen);
    close();
}

void TartiPresenter::fissizTartiYap()
{
    auto self = shared_from_this();
    Isleyici isleyici(*this);
    if (!isleyici)
        return;
    if (!tartiYap())
        return;
    vintesa().tartiYapildi();
    close();
}

IndikatorKayit indikatordenAl(Indikator& ind)
{
    util::indikatorKayitKontrol(ind);
    IndikatorKayit kayit = ind.kaydet();
    util::tartiKayitKontrol(kayit);
    // The operator saves only a weight the display could show.
    if (!VintesaPresenter::gostergeyeSigar(*kayit.agirlik))
        throw TartiYapmayaElverisliDegilException();
    return kayit;
}

// --- helpers ---

std::optional<std::string> MenuPresenter::eylem(const std::function<std::optional<std::string>(Database&)>& f)
{
    // A fresh read still waiting for the file would keep the save waiting too.
    okumalariDurdur();
    // If the worker never runs, sonuc stays empty and the result is no message.
    std::optional<std::string> sonuc;
    gui::ArkaPlanSonu son = gui::ArkaPlanSonu::Bitti;
    try {
        son = gui::arkaPlanda(parent_.view(), _(KAYDEDILIYOR), [&](std::stop_token) {
            try {
                DatabaseOturumu oturum;
                sonuc = f(*oturum);
            } catch (const std::exception& e) {
                util::logException(e);
                sonuc = std::string(e.what());
            }
        });
    } catch (const std::exception& e) {
        util::logException(e);
        sonuc = std::string(e.what());
    }
    // The operator's Cancel cut the wait short: the action did not happen,
    // which is what was asked for. A commit that came first stands.
    if (sonuc && son == gui::ArkaPlanSonu::Iptal) {
        // A non-empty message turns into an empty one, which hataGoster ignores. An action with no
        // message stays with no message.
        logInfo("Kaydetme iptal edildi: " + *sonuc);
        sonuc = std::string();
    }
    return sonuc;
}

void MenuPresenter::okumalariDurdur()
{
    okumalar_.request_stop();
    // A new source lets reads started later run again.
    okumalar_ = std::stop_source();
}

void MenuPresenter::arkadaOku(std::function<std::function<void()>(Database&)> oku)
{
    // A weak reference lets a pending read outlive the panel without keeping it alive.
    std::weak_ptr<MenuPresenter> ben = weak_from_this();
    // A save or the close ends a wait for a file another program holds.
    parent_.arkadaOku(okumalar_, [oku = std::move(oku), ben](Database& db) -> std::function<void()> {
        auto sonra = oku(db);
        if (!sonra)
            return {};
        return [ben, sonra = std::move(sonra)] {
            auto p = ben.lock();
            // The result is applied only while the panel is open, no handler is running and it
            // still has a view.
            if (p && !p->closed_ && !p->mesgul_ && p->view_)
                sonra();
        };
    });
}

void koduEkle(std::vector<Kod>& liste, const Kod& kod)
{
    // Empty or nameless codes are skipped, and a code with an existing name is not added again.
    if (kod.bos() || !kod.ad())
        return;
    for (const auto& k : liste)
        if (k.ad() == kod.ad())
            return;
    liste.push_back(kod);
    // Re-sorted after each insert, by Kod's ordering.
    std::stable_sort(liste.begin(), liste.end());
}

void plakayiEkle(std::vector<Plaka>& liste, const Plaka& plaka)
{
    for (const auto& p : liste)
        if (p.str() == plaka.str())
            return;
    liste.push_back(plaka);
    std::stable_sort(liste.begin(), liste.end());
}

std::vector<std::string> gorunurKodlar(const std::vector<Kod>& kodlar)
{
    std::vector<std::string> out;
    // Only visible codes with non-empty text are offered.
    for (const auto& k : kodlar)
        if (k.gorunur() && !k.str().empty())
            out.push_back(k.str());
    return out;
}

}  // namespace zozere
