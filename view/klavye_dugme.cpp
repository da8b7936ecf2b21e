#include "view/klavye_dugme.h"

#include <gtk/gtk.h>

namespace zozere::view::klavye {
namespace {

void hemenTikla(GtkButton* button) { gtk_button_clicked(button); }

}  // namespace

void dugmelerBasincaTiklar()
{
    static const bool kuruldu = [] {
        // The class, and with it its signal, kept for the process's life.
        g_type_class_ref(GTK_TYPE_BUTTON);
        g_signal_override_class_handler("activate", GTK_TYPE_BUTTON, G_CALLBACK(hemenTikla));
        return true;
    }();
    (void)kuruldu;
}

}  // namespace zozere::view::klavye
