// The please-wait dialogs, in one place. Each top-level window has at most one;
// every work that waits behind it joins it and leaves it again, the dialog
// stays up while any work that joined it runs, and its Cancel asks each of
// them to stop. The GUI thread runs a loop of its own for each work (painting,
// posted calls; keys are held by view/klavye.h), and no loop belongs to the
// dialog: a work that ends while another started later still runs returns as
// soon as the later one has.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "view/wxcompat.h"

namespace zozere::view {

struct BeklenenIs {
    std::string mesaj;
    std::vector<wxBitmap> resimler;
    std::function<void()> iptal;
    std::function<bool()> bitti;
};

// A view whose please-wait dialog shows frames of its own.
class BeklemeResimleri {
public:
    virtual std::vector<wxBitmap> waitImages() const = 0;

protected:
    ~BeklemeResimleri() = default;
};

// Returns once `is.bitti()`. When the work still runs after `gecikme` it joins
// the dialog of `pencere`'s top-level window; with no delay it joins at once,
// ended or not, and returns only when the dialog has been on screen.
void bekle(wxWindow* pencere, const BeklenenIs& is, std::chrono::milliseconds gecikme);

// A view's own waits (showWait and hideWait of a view): each show waits behind
// the window's dialog until a hide ends it, the innermost wait first; a hide
// that comes before its show makes that show wait for nothing.
class KendiBeklemeleri {
public:
    void goster(wxWindow* pencere, const std::string& mesaj, const std::vector<wxBitmap>& resimler,
                std::function<void()> iptal);
    // GUI thread.
    void gizle();

private:
    std::vector<bool*> acik_;  // the shows still waiting, outermost first
    int erkenGizle_ = 0;
};

}  // namespace zozere::view
