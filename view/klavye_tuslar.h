// Which keys are down, since when and where they were pressed: the repeat and
// stale-press rules, and whether a key was down before a wait began.
#pragma once

#include <map>

#include <gdk/gdk.h>

namespace zozere::view::klavye {

class EkranIzi;

// One key event as the keys down see it.
struct TusHali {
    bool tekrar = false;        // a press of a key that is down: its auto-repeat
    bool bayat = false;         // of a key pressed in another window, or before a window or panel appeared
    bool tutmadanOnce = false;  // of a key whose press reached the toolkit before the wait began
};

class Basililar {
public:
    explicit Basililar(const EkranIzi& ekran) : ekran_(ekran) {}

    // A key's press or release as it comes, in the top-level window `ust`.
    TusHali gordu(const GdkEventKey& k, GdkWindow* ust);
    // This press of a key goes to the toolkit (a key typed ahead as it is replayed).
    void teslim(const GdkEventKey& k);
    // A wait begins: the keys whose press the toolkit has had were down before it.
    void tutmaBasladi();
    // A window or panel appeared: the keys down now do not act in it.
    void acildi() { ++nesil_; }

private:
    struct Basili {
        GdkWindow* ust;
        unsigned nesil;
        guint32 bas;  // the press's time
        guint32 son;  // the last repeat's
        bool teslim;
        bool tutmadanOnce;
    };
    const EkranIzi& ekran_;
    unsigned nesil_ = 0;  // windows and panels that have appeared
    std::map<guint16, Basili> basili_;
};

// An auto-repeat that may act where the focus is now: it moves the focus or
// the caret, or types and deletes in a field, list or grid.
bool tekrarGecer(const GdkEventKey& k);

}  // namespace zozere::view::klavye
