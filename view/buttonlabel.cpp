/*
 * Undoes GTK's stock relabelling of a wxButton: showOwnLabel turns the stock flag off and sets the
 * wx label again, with its mnemonics converted by gtkMnemonic. On other toolkits it does nothing.
 */
#include "view/buttonlabel.h"

#include <wx/button.h>

#ifdef __WXGTK__
// The stock flag is deprecated in GTK 3 but still honoured by it.
#define GDK_DISABLE_DEPRECATION_WARNINGS
#include <gtk/gtk.h>
#endif

namespace zozere::view {

namespace {

// "&Yes" -> "_Yes"; "&&" stays a literal "&", a literal "_" is doubled.
wxString gtkMnemonic(const wxString& label)
{
    wxString out;
    for (std::size_t i = 0; i < label.length(); ++i) {
        const wxUniChar c = label[i];
        if (c == '&') {
            // Example: "Save && &Quit_" becomes "Save & _Quit__".
            if (i + 1 < label.length() && label[i + 1] == '&') {
                out += '&';
                ++i;
            } else {
                out += '_';
            }
        } else if (c == '_') {
            out += "__";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

void showOwnLabel(wxWindow* w)
{
#ifdef __WXGTK__
    auto* button = dynamic_cast<wxButton*>(w);
    if (!button)
        return;
    auto* widget = static_cast<GtkWidget*>(button->GetHandle());
    // Only buttons that still use stock are changed, so a second call on the same button changes
    // nothing.
    if (!widget || !GTK_IS_BUTTON(widget) || !gtk_button_get_use_stock(GTK_BUTTON(widget)))
        return;
    gtk_button_set_use_stock(GTK_BUTTON(widget), FALSE);
    // Underline on makes GTK read '_' as the mnemonic mark that gtkMnemonic wrote.
    gtk_button_set_use_underline(GTK_BUTTON(widget), TRUE);
    gtk_button_set_label(GTK_BUTTON(widget), gtkMnemonic(button->GetLabel()).utf8_str());
#else
    (void)w;
#endif
}

}  // namespace zozere::view
