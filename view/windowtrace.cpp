#include "view/windowtrace.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <wx/calctrl.h>
#include <wx/combo.h>
#include <wx/dataview.h>
#include <wx/datectrl.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/spinctrl.h>
#include <wx/srchctrl.h>
#include <wx/statbox.h>
#include <wx/timectrl.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>
#include <wx/vlbox.h>

#include "presenter/uitrace.h"
#include "view/bitmaptextbutton.h"

#if defined(__WXGTK__)
#include <X11/Xlib.h>
#include <gtk/gtk.h>
#endif

namespace zozere::view::windowtrace {

namespace {

struct State {
    std::string title;
    bool shown = false;
    bool reported = false;
    std::vector<std::function<void()>> onScreen;
};

// GUI thread only. `order` lists the reported windows, oldest first.
std::map<const wxObject*, State> windows;
std::vector<wxWindow*> order;

bool isTopLevel(wxWindow* w) { return w && dynamic_cast<wxTopLevelWindow*>(w) != nullptr; }

// The title on screen. A file dialog keeps its title as its message: the
// native dialog of GTK is made with it and the window's own title stays empty.
std::string titleOf(wxTopLevelWindow* w)
{
    wxString title = w->GetTitle();
    if (title.empty())
        if (auto* file = dynamic_cast<wxFileDialogBase*>(w))
            title = file->GetMessage();
    return utf8(title);
}

void writeShown(const State& s, bool shown) { uitrace::write("window", {{"title", s.title}, {"shown", shown}}); }

// Without a window manager a new window gets no keyboard focus unless it takes
// it. The request reaches the display before the trace says the window is there,
// so keys sent after that event go to it.
void takeFocus(wxWindow* w)
{
    auto* top = dynamic_cast<wxTopLevelWindow*>(w);
    if (!top || !top->IsShown())
        return;
    top->Raise();
#if defined(__WXGTK__)
    const wxDisplayInfo display = wxGetDisplayInfo();
    if (display.type == wxDisplayX11 && display.dpy)
        XSync(static_cast<Display*>(display.dpy), False);
#endif
}

void report(wxWindow* w)
{
    auto it = windows.find(w);
    if (it == windows.end() || !it->second.shown || it->second.reported)
        return;
    takeFocus(w);
    it->second.reported = true;
    order.push_back(w);
    writeShown(it->second, true);
    std::vector<std::function<void()>> then = std::move(it->second.onScreen);
    it->second.onScreen.clear();
    for (auto& f : then)
        f();
}

// The window goes: report it and give the focus back to the window it came from.
void gone(const wxObject* key, bool destroying)
{
    auto it = windows.find(key);
    if (it == windows.end())
        return;
    State s = std::move(it->second);
    windows.erase(it);
    order.erase(std::remove(order.begin(), order.end(), key), order.end());
    if (!s.shown)
        return;
    if (!s.reported) {
        // Gone before it was reported: it was there all the same. A window being
        // destroyed is past running its own callbacks.
        writeShown(s, true);
        if (!destroying)
            for (auto& f : s.onScreen)
                f();
    }
    writeShown(s, false);

    wxWindow* next = nullptr;
    if (!destroying) {
        auto* w = static_cast<wxWindow*>(const_cast<wxObject*>(key));
        wxWindow* parent = w->GetParent() ? wxGetTopLevelParent(w->GetParent()) : nullptr;
        if (parent && std::find(order.begin(), order.end(), parent) != order.end())
            next = parent;
    }
    if (!next && !order.empty())
        next = order.back();
    if (next)
        takeFocus(next);
}

struct Described {
    std::string kind;
    std::string text;
};
// Controls that named themselves; dropped when they are destroyed.
std::map<const wxObject*, Described> described;
// The control the last `focus` event named, to write one event per move: a
// window of the toolkit, or a widget of GTK's own that no window wraps.
const void* lastFocus = nullptr;

template <class T>
bool is(const wxWindow* w)
{
    return dynamic_cast<const T*>(w) != nullptr;
}

// Controls made of inner windows that take the focus in their stead.
bool isComposite(const wxWindow* w)
{
    return described.count(w) || is<wxComboCtrl>(w) || is<wxGrid>(w) || is<wxDatePickerCtrlBase>(w) ||
           is<wxTimePickerCtrlBase>(w) || is<wxCalendarCtrlBase>(w) || is<wxListCtrl>(w) ||
           is<wxDataViewCtrl>(w) || is<wxSpinCtrl>(w) || is<wxSpinCtrlDouble>(w) || is<wxSearchCtrlBase>(w) ||
           is<wxComboBox>(w) || is<wxTreeCtrl>(w);
}

std::string kindOf(const wxWindow* w)
{
    if (auto it = described.find(w); it != described.end())
        return it->second.kind;
    if (is<wxButton>(w) || is<wxToggleButtonBase>(w) || is<BitmapTextButton>(w))
        return "button";
    if (is<wxCheckBox>(w) || is<wxRadioButton>(w))
        return "check";
    if (is<wxDatePickerCtrlBase>(w) || is<wxTimePickerCtrlBase>(w) || is<wxCalendarCtrlBase>(w))
        return "date";
    if (is<wxComboBox>(w) || is<wxChoice>(w) || is<wxComboCtrl>(w))
        return "combo";
    if (is<wxTextCtrl>(w) || is<wxSpinCtrl>(w) || is<wxSpinCtrlDouble>(w) || is<wxSearchCtrlBase>(w))
        return "text";
    if (is<wxListBox>(w) || is<wxListCtrl>(w) || is<wxDataViewCtrl>(w) || is<wxVListBox>(w))
        return "list";
    if (is<wxTreeCtrl>(w))
        return "tree";
    if (is<wxGrid>(w))
        return "grid";
    return "other";
}

std::string trimmed(const wxString& s)
{
    wxString t = s;
    t.Trim(true).Trim(false);
    return uitrace::withoutMnemonics(utf8(t));
}

// The static text placed just before `w` among its siblings, up to the
// previous control that takes the focus.
std::string labelBefore(const wxWindow* w)
{
    const wxWindow* parent = w->GetParent();
    if (!parent)
        return {};
    const wxWindowList& children = parent->GetChildren();
    const wxWindow* label = nullptr;
    for (const wxWindow* c : children) {
        if (c == w)
            break;
        if (is<wxStaticText>(c))
            label = c;
        else if (!is<wxStaticBox>(c) && c->IsShown() && c->AcceptsFocus())
            label = nullptr;
    }
    return label ? trimmed(label->GetLabel()) : std::string();
}

// The static text laid out just before `w` in its sizer (a grid's label
// column), when one is: the order the windows were made in may differ.
std::string labelBeside(const wxWindow* w)
{
    const wxSizer* sizer = w->GetContainingSizer();
    if (!sizer)
        return {};
    const wxSizerItemList& items = sizer->GetChildren();
    const wxWindow* label = nullptr;
    for (const wxSizerItem* item : items) {
        const wxWindow* c = item->GetWindow();
        if (c == w)
            return label ? trimmed(label->GetLabel()) : std::string();
        if (!c || !c->IsShown())
            continue;
        label = is<wxStaticText>(c) ? c : nullptr;
    }
    return {};
}

// The label of the static box around `w`, if any.
std::string boxAround(const wxWindow* w)
{
    for (const wxWindow* p = w; p && !p->IsTopLevel(); p = p->GetParent()) {
        if (auto* box = dynamic_cast<const wxStaticBox*>(p->GetParent()))
            return trimmed(box->GetLabel());
        const wxWindow* parent = p->GetParent();
        if (!parent)
            break;
        const wxRect r = p->GetRect();
        for (const wxWindow* c : parent->GetChildren())
            if (c != p && is<wxStaticBox>(c) && c->IsShown() && c->GetRect().Contains(r))
                return trimmed(c->GetLabel());
    }
    return {};
}

std::string textOf(const wxWindow* w, const std::string& kind)
{
    if (auto it = described.find(w); it != described.end() && !it->second.text.empty())
        return it->second.text;
    if (kind == "button" || kind == "check")
        return trimmed(w->GetLabel());
    std::string t = labelBeside(w);
    if (t.empty())
        t = labelBefore(w);
    if (t.empty() && kind == "list")
        if (auto* list = dynamic_cast<const wxListCtrl*>(w); list && list->InReportView() && list->GetColumnCount() > 0) {
            wxListItem col;
            col.SetMask(wxLIST_MASK_TEXT);
            if (list->GetColumn(0, col))
                t = trimmed(col.GetText());
        }
    if (t.empty())
        t = boxAround(w);
    if (t.empty())
        t = utf8(w->GetName());
    return t;
}

void writeFocus(const wxWindow* holder, const std::string& control, const std::string& kind)
{
    auto* top = dynamic_cast<const wxTopLevelWindow*>(wxGetTopLevelParent(const_cast<wxWindow*>(holder)));
    const std::string title = top ? titleOf(const_cast<wxTopLevelWindow*>(top)) : std::string();
    uitrace::write("focus", {{"window", title}, {"control", control}, {"kind", kind}});
}

#if defined(__WXGTK__)
// GTK hands the focus to inner widgets the toolkit knows nothing of (the button
// of a read-only combo box, the entry of a date picker, the parts of the file
// chooser), and then no wxEVT_SET_FOCUS comes. Every focus-in of every widget
// is seen here instead and named after the window that holds it.

// The deepest window of the toolkit whose widget is `widget` or holds it.
wxWindow* holderOf(GtkWidget* widget)
{
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    wxWindow* holder = nullptr;
    for (wxWindow* t : wxTopLevelWindows)
        if (t->m_widget == top)
            holder = t;
    // A native dialog (the file dialog) is not in that list, but it is shown.
    for (const auto& [key, state] : windows)
        if (auto* t = static_cast<wxWindow*>(const_cast<wxObject*>(key)); !holder && state.shown && t->m_widget == top)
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
void writeNativeFocus(const wxWindow* holder, GtkWidget* widget)
{
    std::string kind = "other";
    if (GTK_IS_CHECK_BUTTON(widget))
        kind = "check";
    else if (GTK_IS_BUTTON(widget))
        kind = "button";
    else if (GTK_IS_COMBO_BOX(widget))
        kind = "combo";
    else if (GTK_IS_ENTRY(widget) || GTK_IS_TEXT_VIEW(widget) || GTK_IS_SPIN_BUTTON(widget))
        kind = "text";
    else if (GTK_IS_TREE_VIEW(widget) || GTK_IS_LIST_BOX(widget) || GTK_IS_LIST_BOX_ROW(widget) ||
             GTK_IS_FLOW_BOX(widget) || GTK_IS_ICON_VIEW(widget))
        kind = "list";
    std::string text;
    if (GList* labels = gtk_widget_list_mnemonic_labels(widget)) {
        if (GTK_IS_LABEL(labels->data))
            text = gtkText(gtk_label_get_text(GTK_LABEL(labels->data)));
        g_list_free(labels);
    }
    if (text.empty())
        if (AtkObject* a = gtk_widget_get_accessible(widget))
            text = gtkText(atk_object_get_name(a));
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
    if (text.empty())
        text = gtkText(gtk_widget_get_name(widget));
    writeFocus(holder, text, kind);
}

void forgetWidget(GtkWidget* widget, gpointer)
{
    if (lastFocus == widget)
        lastFocus = nullptr;
}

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
    if (lastFocus == widget)
        return TRUE;
    lastFocus = widget;
    if (!g_object_get_data(G_OBJECT(widget), "zozere-focus-watch")) {
        g_object_set_data(G_OBJECT(widget), "zozere-focus-watch", widget);
        g_signal_connect(widget, "destroy", G_CALLBACK(forgetWidget), nullptr);
    }
    writeNativeFocus(holder, widget);
    return TRUE;
}

void watchFocus()
{
    static bool watching = false;
    if (watching || !uitrace::enabled())
        return;
    watching = true;
    g_type_class_unref(g_type_class_ref(GTK_TYPE_WIDGET));
    g_signal_add_emission_hook(g_signal_lookup("focus-in-event", GTK_TYPE_WIDGET), 0, onFocusIn, nullptr,
                               nullptr);
}
#else
void watchFocus() {}
#endif

}  // namespace

FocusInfo focusInfo(wxWindow* w)
{
    FocusInfo info;
    if (!w)
        return info;
    // The outermost composite between the window and its top-level window.
    wxWindow* control = w;
    for (wxWindow* p = w; p && !p->IsTopLevel(); p = p->GetParent())
        if (isComposite(p))
            control = p;
    info.control = control;
    info.kind = kindOf(control);
    info.text = textOf(control, info.kind);
    return info;
}

void onFocus(wxWindow* w)
{
    if (!w || !uitrace::enabled())
        return;
    FocusInfo info = focusInfo(w);
    if (info.control == lastFocus)
        return;
    lastFocus = info.control;
    writeFocus(info.control, info.text, info.kind);
}

void describeFocus(wxWindow* control, std::string kind, std::string text)
{
    described[control] = {std::move(kind), std::move(text)};
}

void onShow(wxWindow* w, bool shown)
{
    watchFocus();
    if (!isTopLevel(w))
        return;
    if (!shown) {
        gone(w, false);
        return;
    }
    State& s = windows[w];
    if (s.shown)
        return;
    s.shown = true;
    s.title = titleOf(dynamic_cast<wxTopLevelWindow*>(w));
    // Reported once the toolkit has put it on screen: at the next turn of the loop.
    w->CallAfter([w] { report(w); });
}

void onDestroy(const wxObject* object)
{
    described.erase(object);
    if (lastFocus == object)
        lastFocus = nullptr;
    // Only the pointer is used: the object is already half destroyed.
    auto it = windows.find(object);
    if (it != windows.end())
        gone(it->first, true);
}

void whenOnScreen(wxWindow* w, std::function<void()> then)
{
    auto it = windows.find(w);
    if (it != windows.end() && it->second.reported) {
        then();
        return;
    }
    windows[w].onScreen.push_back(std::move(then));
}

}  // namespace zozere::view::windowtrace
