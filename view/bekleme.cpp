#include "view/bekleme.h"

#include <algorithm>
#include <memory>

#include <wx/weakref.h>

#include "view/klavye.h"
#include "view/messageview.h"
#include "view/util.h"
#include "view/windowtrace.h"

namespace zozere::view {
namespace {

struct Katilan {
    std::function<void()> iptal;
    std::function<bool()> bitti;
};

// The dialog of one top-level window and the works behind it.
struct Ortak {
    wxWindow* ust = nullptr;
    wxWeakRef<WaitingView> dialog;
    std::vector<Katilan*> isler;
    bool ekranda = false;
};

// GUI thread only.
std::vector<std::shared_ptr<Ortak>> ortaklar;

std::shared_ptr<Ortak> ortakBul(wxWindow* ust)
{
    for (const auto& o : ortaklar)
        if (o->ust == ust)
            return o;
    auto o = std::make_shared<Ortak>();
    o->ust = ust;
    ortaklar.push_back(o);
    return o;
}

void iptalEt(const std::weak_ptr<Ortak>& zayif)
{
    std::shared_ptr<Ortak> o = zayif.lock();
    if (!o)
        return;
    // Copied first: a cancel may end a work and its wait. A work that has
    // ended is past stopping.
    const std::vector<Katilan*> isler = o->isler;
    for (Katilan* is : isler)
        if (std::find(o->isler.begin(), o->isler.end(), is) != o->isler.end() && is->iptal && !is->bitti())
            is->iptal();
}

void katil(const std::shared_ptr<Ortak>& o, Katilan& is, const BeklenenIs& tanim)
{
    o->isler.push_back(&is);
    if (!o->dialog) {
        auto* dialog = new WaitingView(o->ust, tanim.mesaj, tanim.resimler,
                                       [zayif = std::weak_ptr<Ortak>(o)] { iptalEt(zayif); });
        o->dialog = dialog;
        Klavye::beklemePenceresi(dialog, true);
    } else if (o->dialog->IsShown()) {
        return;
    }
    // New, or hidden once every work behind it had ended: on screen again
    // before a work that joins it now returns.
    o->ekranda = false;
    o->dialog->open();
    windowtrace::whenOnScreen(o->dialog, [zayif = std::weak_ptr<Ortak>(o), d = o->dialog.get()] {
        if (auto p = zayif.lock(); p && p->dialog == d && d->IsShown())
            p->ekranda = true;
    });
}

// Every work behind the dialog has ended: it goes from the screen, though the
// loops of works still on the stack have yet to return.
void bak(Ortak& o)
{
    if (!o.dialog || !o.ekranda)
        return;
    if (std::all_of(o.isler.begin(), o.isler.end(), [](Katilan* is) { return is->bitti(); }))
        o.dialog->shut();
}

void ayril(const std::shared_ptr<Ortak>& o, Katilan& is)
{
    std::erase(o->isler, &is);
    if (!o->isler.empty()) {
        bak(*o);
        return;
    }
    if (WaitingView* dialog = o->dialog) {
        Klavye::beklemePenceresi(dialog, false);
        dialog->shut();
        dialog->Destroy();
    }
    std::erase(ortaklar, o);
}

}  // namespace

void bekle(wxWindow* pencere, const BeklenenIs& is, std::chrono::milliseconds gecikme)
{
    const bool hemen = gecikme.count() == 0;
    if (!hemen && is.bitti())
        return;
    Klavye::Tutma tutma;
    wxWindow* ust = pencere ? wxGetTopLevelParent(pencere) : nullptr;
    const std::shared_ptr<Ortak> ortak = ortakBul(ust ? ust : pencere);
    Katilan kayit{is.iptal, is.bitti};
    const auto bas = std::chrono::steady_clock::now();
    bool katildi = false;
    auto adim = [&] {
        if (!katildi && (hemen || (!is.bitti() && std::chrono::steady_clock::now() - bas >= gecikme))) {
            katildi = true;
            katil(ortak, kayit, is);
        }
        if (katildi)
            bak(*ortak);
    };
    adim();
    runLoopUntil([&] { return is.bitti() && (!hemen || ortak->ekranda || !ortak->dialog); }, adim);
    if (katildi)
        ayril(ortak, kayit);
    else if (ortak->isler.empty() && !ortak->dialog)
        std::erase(ortaklar, ortak);
}

void KendiBeklemeleri::goster(wxWindow* pencere, const std::string& mesaj, const std::vector<wxBitmap>& resimler,
                              std::function<void()> iptal)
{
    if (erkenGizle_ > 0) {
        --erkenGizle_;
        return;
    }
    bool gizlendi = false;
    acik_.push_back(&gizlendi);
    bekle(pencere, BeklenenIs{mesaj, resimler, std::move(iptal), [&gizlendi] { return gizlendi; }},
          std::chrono::milliseconds(0));
    std::erase(acik_, &gizlendi);
}

void KendiBeklemeleri::gizle()
{
    for (auto it = acik_.rbegin(); it != acik_.rend(); ++it)
        if (!**it) {
            **it = true;
            return;
        }
    ++erkenGizle_;
}

}  // namespace zozere::view
