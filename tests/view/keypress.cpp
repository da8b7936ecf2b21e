/*
 * Builds GDK key events by hand. Each one is either dispatched at once through gtk_main_do_event
 * or appended to the display's queue, to be handled when the loop reaches it. A keyval is mapped
 * to the hardware keycode of its first keymap entry, and each event gets a fresh timestamp.
 * sendKey sends a press followed by a release. queueHeldKey sends a chosen number of extra presses
 * as auto-repeat, then optionally the release.
 */
#include "view/keypress.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/window.h>

namespace zozere::test {

namespace {

// Takes the first keymap entry. If there is none, it records a non-fatal failure and returns 0,
// and the event is still sent with that code.
guint16 keycodeOf(GdkDisplay* display, guint keyval)
{
    GdkKeymapKey* entries = nullptr;
    gint n = 0;
    if (!gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &entries, &n) || n == 0) {
        ADD_FAILURE() << "no key for keyval " << keyval;
        return 0;
    }
    const auto code = static_cast<guint16>(entries[0].keycode);
    g_free(entries);
    return code;
}

// Each key its own time: the toolkit takes a key with the time of the one
// before for the same key again and passes it by.
guint32 nextTime()
{
    // One counter shared by every call across all tests; the first event gets time 2.
    static guint32 time = 1;
    return ++time;
}

void sendOne(wxWindow* top, GdkEventType type, guint keyval, guint16 code, GdkModifierType state, bool queued)
{
    GdkDisplay* display = gtk_widget_get_display(top->m_widget);
    GdkEvent* e = gdk_event_new(type);
    // The event holds its own reference to the window, which gdk_event_free drops.
    e->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(top->m_widget)));
    e->key.time = nextTime();
    e->key.state = state;
    e->key.keyval = keyval;
    e->key.hardware_keycode = code;
    gdk_event_set_device(e, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    // Queueing appends a copy, so e is freed here in both branches.
    if (queued)
        gdk_display_put_event(display, e);
    else
        gtk_main_do_event(e);
    gdk_event_free(e);
}

void sendKey(wxWindow* top, guint keyval, GdkModifierType state, bool queued)
{
    const guint16 code = keycodeOf(gtk_widget_get_display(top->m_widget), keyval);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE})
        sendOne(top, type, keyval, code, state, queued);
}

}  // namespace

void pressKey(wxWindow* top, guint keyval, GdkModifierType state) { sendKey(top, keyval, state, false); }

void queueKey(wxWindow* top, guint keyval, GdkModifierType state) { sendKey(top, keyval, state, true); }

void queueHeldKey(wxWindow* top, guint keyval, int repeats, bool release, GdkModifierType state)
{
    const guint16 code = keycodeOf(gtk_widget_get_display(top->m_widget), keyval);
    // The loop runs repeats + 1 times; for example, repeats 8 sends 9 presses. With release false,
    // the key is left down.
    for (int i = 0; i <= repeats; ++i)
        sendOne(top, GDK_KEY_PRESS, keyval, code, state, true);
    if (release)
        sendOne(top, GDK_KEY_RELEASE, keyval, code, state, true);
}

}  // namespace zozere::test
