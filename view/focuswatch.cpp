// The GTK side of the focus trace. GTK hands the focus to inner widgets the
// toolkit knows nothing of (the button of a read-only combo box, the entry of a
// date picker, the parts of the file chooser), and then no wxEVT_SET_FOCUS
// comes. Every focus-in of every widget is seen here instead and named after
// the window that holds it.
#include "view/focuswatch.h"

#include <string>

#include "presenter/uitrace.h"
#include "view/windowtrace.h"

#if defined(__WXGTK__)
#include <gtk/gtk.h>
#endif

namespace zozere::view::windowtrace {

#if defined(__WXGTK__)
namespace {

// The deepest window of the toolkit whose widget is `widget` or holds it.
wxWindow* holderOf(GtkWidget* widget)
{
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    wxWindow* holder = nullptr;
    for (wxWindow* t : wxTopLevelWindows)
        if (t->m_widget == top)
            holder = t;
    // A native dialog (the file dialog) is not in that list, but it is shown.
    for (wxWindow* t : shownWindows())
        if (!holder && t->m_widget == top)
            holder = t;
    for (bool deeper = holder != nullptr; deeper;) {
        deeper = false;
        for (wxWindow* c : holder->GetChildren()) {
            if (c->IsTopLevel() || !c->m_widget)
                continue;
            if (c->m_widget == widget || gtk_widget_is_ancestor(widget, c->m_widget)) {
                holder = c;
                deeper = true;
                break;
            }
        }
    }
    return holder;
}

std::string gtkText(const char* s)
{
    return s ? trimmed(wxString::FromUTF8(s)) : std::string();
}

// The first label shown inside `widget` (a button's text beside its picture).
std::string labelInside(GtkWidget* widget)
{
    if (GTK_IS_LABEL(widget))
        return gtk_widget_get_visible(widget) ? gtkText(gtk_label_get_text(GTK_LABEL(widget))) : std::string();
    if (!GTK_IS_CONTAINER(widget))
        return {};
    std::string found;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* c = children; c && found.empty(); c = c->next)
        found = labelInside(GTK_WIDGET(c->data));
    g_list_free(children);
    return found;
}

// A widget of GTK's own, named as the user reads it.
// The drop-down whose inner part (its button) `widget` is, if any.
GtkComboBox* comboAround(GtkWidget* widget)
{
    for (GtkWidget* w = widget; w && !GTK_IS_WINDOW(w); w = gtk_widget_get_parent(w))
        if (GTK_IS_COMBO_BOX(w))
            return GTK_COMBO_BOX(w);
    return nullptr;
}

std::string mnemonicLabel(GtkWidget* widget)
{
    std::string text;
    if (GList* labels = gtk_widget_list_mnemonic_labels(widget)) {
        if (GTK_IS_LABEL(labels->data))
            text = gtkText(gtk_label_get_text(GTK_LABEL(labels->data)));
        g_list_free(labels);
    }
    return text;
}

// The text a drop-down shows: its chosen item.
std::string comboText(GtkComboBox* combo)
{
    if (GTK_IS_COMBO_BOX_TEXT(combo)) {
        gchar* active = gtk_combo_box_text_get_active_text(GTK_COMBO_BOX_TEXT(combo));
        std::string text = gtkText(active);
        g_free(active);
        return text;
    }
    return labelInside(GTK_WIDGET(combo));
}

// A widget of GTK's own, named as the user reads it, else by its kind.
void writeNativeFocus(const wxWindow* holder, GtkWidget* widget)
{
    GtkWidget* const key = widget;
    GtkComboBox* combo = comboAround(widget);
    if (combo)
        widget = GTK_WIDGET(combo);
    std::string kind = "other";
    if (GTK_IS_CHECK_BUTTON(widget))
        kind = "check";
    else if (GTK_IS_BUTTON(widget))
        kind = "button";
    else if (combo)
        kind = "combo";
    else if (GTK_IS_ENTRY(widget) || GTK_IS_TEXT_VIEW(widget) || GTK_IS_SPIN_BUTTON(widget))
        kind = "text";
    else if (GTK_IS_TREE_VIEW(widget) || GTK_IS_LIST_BOX(widget) || GTK_IS_LIST_BOX_ROW(widget) ||
             GTK_IS_FLOW_BOX(widget) || GTK_IS_ICON_VIEW(widget))
        kind = "list";
    std::string text = mnemonicLabel(widget);
    if (text.empty())
        if (AtkObject* a = gtk_widget_get_accessible(widget))
            text = gtkText(atk_object_get_name(a));
    if (text.empty() && combo)
        text = comboText(combo);
    if (text.empty() && GTK_IS_BUTTON(widget)) {
        text = gtkText(gtk_button_get_label(GTK_BUTTON(widget)));
        if (text.empty())
            text = labelInside(widget);
    }
    if (text.empty()) {
        gchar* tip = gtk_widget_get_tooltip_text(widget);
        text = gtkText(tip);
        g_free(tip);
    }
    if (text.empty() && GTK_IS_ENTRY(widget))
        text = gtkText(gtk_entry_get_placeholder_text(GTK_ENTRY(widget)));
    if (text.empty())
        text = kind;
    writeFocus(key, holder, text, kind);
}

void forgetWidget(GtkWidget* widget, gpointer) { forgetFocus(widget); }

gboolean onFocusIn(GSignalInvocationHint*, guint count, const GValue* params, gpointer)
{
    if (count == 0 || !uitrace::enabled())
        return TRUE;
    auto* widget = static_cast<GtkWidget*>(g_value_get_object(&params[0]));
    // A top-level window's own focus-in only passes the focus on to its child.
    if (!widget || GTK_IS_WINDOW(widget))
        return TRUE;
    wxWindow* holder = holderOf(widget);
    if (!holder)
        return TRUE;
    if (!holder->IsTopLevel() || holder->m_widget == widget || holder->m_wxwindow == widget) {
        onFocus(holder);
        return TRUE;
    }
    // Inside a top-level window but in no window of its: a native dialog's part.
    if (!focusMoved(widget))
        return TRUE;
    if (!g_object_get_data(G_OBJECT(widget), "zozere-focus-watch")) {
        g_object_set_data(G_OBJECT(widget), "zozere-focus-watch", widget);
        g_signal_connect(widget, "destroy", G_CALLBACK(forgetWidget), nullptr);
    }
    writeNativeFocus(holder, widget);
    return TRUE;
}

// A key or a button pressed starts the next move: the one before is written first.
gboolean onPress(GSignalInvocationHint*, guint, const GValue*, gpointer)
{
    flushFocus();
    return TRUE;
}

}  // namespace

void watchFocus()
{
    static bool watching = false;
    if (watching || !uitrace::enabled())
        return;
    watching = true;
    g_type_class_unref(g_type_class_ref(GTK_TYPE_WIDGET));
    g_signal_add_emission_hook(g_signal_lookup("focus-in-event", GTK_TYPE_WIDGET), 0, onFocusIn, nullptr,
                               nullptr);
    for (const char* press : {"key-press-event", "button-press-event"})
        g_signal_add_emission_hook(g_signal_lookup(press, GTK_TYPE_WIDGET), 0, onPress, nullptr, nullptr);
}
#else
void watchFocus() {}
#endif

}  // namespace zozere::view::windowtrace
