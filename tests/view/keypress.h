// Keys as GTK receives them from the display, handled at once: no idle time
// runs between them, as in a program too busy to catch up.
#pragma once

#include <gdk/gdk.h>

#include "view/wxcompat.h"

namespace zozere::test {

// Presses and releases `keyval` with `state` (GDK_MOD1_MASK: Alt) on the
// top-level window `top`; the key goes where the keyboard focus is.
void pressKey(wxWindow* top, guint keyval, GdkModifierType state = GdkModifierType(0));
// The same key put in the display's queue, to be handled as the toolkit's loop
// comes to it, as a key typed while the program is busy.
void queueKey(wxWindow* top, guint keyval, GdkModifierType state = GdkModifierType(0));

// A held key put in the display's queue: its press, `repeats` more presses
// with no release between (the auto-repeat), then, with `release`, its release.
void queueHeldKey(wxWindow* top, guint keyval, int repeats, bool release = true,
                  GdkModifierType state = GdkModifierType(0));

}  // namespace zozere::test
