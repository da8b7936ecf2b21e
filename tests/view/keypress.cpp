#include "view/keypress.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/window.h>

namespace zozere::test {

namespace {

void sendKey(wxWindow* top, guint keyval, GdkModifierType state, bool queued)
{
    GdkDisplay* display = gtk_widget_get_display(top->m_widget);
    GdkKeymapKey* entries = nullptr;
    gint n = 0;
    ASSERT_TRUE(gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &entries, &n) && n > 0);
    const auto code = static_cast<guint16>(entries[0].keycode);
    g_free(entries);
    // Each key its own time: the toolkit takes a key with the time of the one
    // before for the same key again and passes it by.
    static guint32 time = 1;
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* e = gdk_event_new(type);
        e->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(top->m_widget)));
        e->key.time = ++time;
        e->key.state = state;
        e->key.keyval = keyval;
        e->key.hardware_keycode = code;
        gdk_event_set_device(e, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        if (queued)
            gdk_display_put_event(display, e);
        else
            gtk_main_do_event(e);
        gdk_event_free(e);
    }
}

}  // namespace

void pressKey(wxWindow* top, guint keyval, GdkModifierType state) { sendKey(top, keyval, state, false); }

void queueKey(wxWindow* top, guint keyval, GdkModifierType state) { sendKey(top, keyval, state, true); }

}  // namespace zozere::test
