// The keyboard rules of every window, in one place between the display and the
// toolkit, so that a key acts once, in the window where it was pressed:
// - A key's auto-repeat (a press that comes while the key is down) types,
//   deletes and moves in text fields, combo boxes, lists, trees and grids, and
//   moves the focus with Tab and the arrows. It never clicks a button, answers a
//   box, runs a menu item or accelerator (Ctrl, Alt, the F-keys, Escape), nor
//   moves the focus by Return.
// - A window acts only on presses that began while it was shown: the repeats
//   and the release of a key that was down when a window or panel appeared are
//   dropped, and so is a key typed before a modal dialog appeared over the
//   window it was meant for. A key typed while the dialog is shown goes to the
//   dialog, also while the focus is still on the window under it (the
//   toolkit's own questions included).
// - While the GUI thread waits for work (Tutma), the keys meant for the windows
//   that were there are held, clicks on them dropped and their close requests
//   kept. Once the wait and whatever its result opened have ended (the loop the
//   wait began in is idle again) the keys go, in order, to the window that then
//   has the focus, and the close requests are carried out. A message box that
//   opens meanwhile drops the keys: it waits for a fresh press. A key that was
//   down when the wait began (the one that started the work) is not held: its
//   repeats are dropped and its release goes to the toolkit, so the keys of a
//   please-wait dialog's Cancel (Escape, Return, Space, its Alt+letter) reach it.
// - A button activated from the keyboard clicks on the key's press.
// The units: view/klavye_ekran.h (the display's own marks), klavye_tuslar.h
// (the keys down), klavye_tutma.h (a wait's hold and replay, close requests),
// klavye_beklemeler.h (please-wait dialogs), klavye_dugme.h (buttons); the
// hook here asks them in turn.
#pragma once

#include "view/wxcompat.h"

class wxEventLoopBase;

namespace zozere::view {

class Klavye {
public:
    // initApp and shutdownApp: the rules apply while the toolkit runs.
    static void kur();
    static void kaldir();

    // The GUI thread waits for work while one lives; they nest.
    class Tutma {
    public:
        Tutma();
        ~Tutma();
        Tutma(const Tutma&) = delete;
        Tutma& operator=(const Tutma&) = delete;
    };

    // A please-wait dialog (shown or not): the keys that cancel it reach it
    // while nothing is typed ahead; the others are held for the window under it.
    static void beklemePenceresi(wxWindow* dialog, bool var);
    // A message box or question opens: the keys typed ahead are dropped.
    static void tutulanlariBirak();
    // A panel appeared inside a window: the keys down now do not act in it.
    static void acildi();
    // A loop of the toolkit has ended (the application object).
    static void dongudenCikti(const wxEventLoopBase* dongu);
};

}  // namespace zozere::view
