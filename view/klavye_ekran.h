// What the display itself says of the keys and the top-level windows, read
// before the toolkit translates its events: whether a press is an auto-repeat,
// and in which order keys were typed and windows appeared.
#pragma once

#include <deque>
#include <map>
#include <optional>

#include <gdk/gdk.h>

namespace zozere::view::klavye {

class EkranIzi {
public:
    EkranIzi();
    ~EkranIzi();
    EkranIzi(const EkranIzi&) = delete;
    EkranIzi& operator=(const EkranIzi&) = delete;

    // The display's mark of this press as its auto-repeat; none where it says nothing.
    std::optional<bool> tekrar(const GdkEventKey& k) const;
    // The key was typed before the top-level window `pencere` last appeared;
    // true where the display does not tell (a key the program made itself).
    bool oncedenMi(const GdkEventKey& k, GdkWindow* pencere) const;

private:
    struct Tus {
        guint16 kod;
        guint32 zaman;
        bool basma;
        bool tekrar;
        unsigned long sira;
    };
    const Tus* bul(const GdkEventKey& k) const;
#ifdef GDK_WINDOWING_X11
    static GdkFilterReturn xOlayi(GdkXEvent* xe, GdkEvent*, gpointer veri);
#endif

    int xi_ = -1;             // the display's input extension; -1 without one
    unsigned long sira_ = 0;  // the display's events seen, in its order
    std::deque<Tus> tuslar_;  // the latest key events
    std::map<unsigned long, unsigned long> acilislar_;  // a window's last map, by its id
};

}  // namespace zozere::view::klavye
