// One wait of the GUI thread, as the keyboard sees it: the windows that were
// there when it began, the keys typed at them meanwhile (replayed in order
// once the wait and what it opened have ended), and their close requests.
#pragma once

#include <deque>
#include <set>
#include <vector>

#include <gdk/gdk.h>

class wxEventLoopBase;

namespace zozere::view::klavye {

class Basililar;
class Beklemeler;

class Tutucu {
public:
    explicit Tutucu(const Beklemeler& beklemeler) : beklemeler_(beklemeler) {}
    ~Tutucu();
    Tutucu(const Tutucu&) = delete;
    Tutucu& operator=(const Tutucu&) = delete;

    // A wait begins; true for the outermost one of a new hold.
    bool basla();
    void bitti();
    // Keys for the windows that were there are held.
    bool suruyor() const { return derinlik_ > 0 || donusBekliyor_; }
    // One of the windows there when the wait began.
    bool eski(GdkWindow* g) const { return eskiler_.count(g) != 0; }
    bool tutulanVar() const { return !tutulan_.empty(); }
    // Keeps a copy of a key event, sent to `alt` when it was typed at a
    // please-wait dialog for the window under it.
    void tut(const GdkEvent* e, bool tekrar, GdkWindow* alt);
    // The keys typed ahead are dropped.
    void birak();
    // A top-level window was mapped: a dialog opened once the wait was over
    // (its result is a window of its own) ends the hold, and what was typed
    // ahead is not for it.
    void yeniPencere(GdkWindow* w);
    void dongudenCikti(const wxEventLoopBase* dongu);
    // The wait and whatever it opened have ended: the loop it began in is idle again.
    bool donmeli() const;
    // The held keys to the window they were typed at, while it takes keys; a
    // press that goes to the toolkit is told to the keys down.
    void donus(Basililar& basililar);
    // Nothing holds any more: the windows of the last wait are forgotten.
    void eskileriBirak();

private:
    struct Tutulan {
        GdkEvent* olay;
        bool tekrar;
    };
    const Beklemeler& beklemeler_;
    int derinlik_ = 0;            // waits running
    bool donusBekliyor_ = false;  // held keys wait for the loop the wait began in
    const wxEventLoopBase* kokDongu_ = nullptr;  // the loop the first wait began in
    bool kokBitti_ = false;                      // and it has ended
    std::set<GdkWindow*> eskiler_;  // the windows there when the wait began, referenced
    std::deque<Tutulan> tutulan_;
};

// The close requests of the windows a wait holds, carried out after it.
class Kapatmalar {
public:
    ~Kapatmalar();
    void sakla(const GdkEvent* e);
    bool bos() const { return olaylar_.empty(); }
    // For the windows no dialog covers now; the others wait on.
    void kapat();

private:
    std::vector<GdkEvent*> olaylar_;
};

// The modal dialog holding the toolkit's grab over the windows of the
// top-level `w`'s group, when that is not `w` itself; popups (menus, lists)
// do not count.
GdkWindow* ortu(GdkWindow* w);

}  // namespace zozere::view::klavye
