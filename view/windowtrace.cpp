#include "view/windowtrace.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <wx/calctrl.h>
#include <wx/combo.h>
#include <wx/dataview.h>
#include <wx/datectrl.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/spinctrl.h>
#include <wx/srchctrl.h>
#include <wx/statbox.h>
#include <wx/timectrl.h>
#include <wx/tglbtn.h>
#include <wx/treectrl.h>
#include <wx/vlbox.h>

#include "presenter/uitrace.h"
#include "view/bitmaptextbutton.h"
#include "view/focuswatch.h"

#if defined(__WXGTK__)
#include <X11/Xlib.h>
#endif

namespace zozere::view::windowtrace {

namespace {

struct State {
    std::string title;
    bool shown = false;
    bool reported = false;
    bool modal = false;
    std::vector<std::function<void()>> onScreen;
};

// GUI thread only. `order` lists the reported windows, oldest first.
std::map<const wxObject*, State> windows;
std::vector<wxWindow*> order;

// Where the focus went during the present turn of the event loop, written once
// the turn is over: a dialog that closes has the toolkit hand the focus back to
// its parent's last control before the caller gives it to another.
struct PendingFocus {
    const void* control = nullptr;
    std::string window, text, kind;
};
std::optional<PendingFocus> pending;
bool flushPosted = false;
// From the close of a modal dialog until the loop it ran in has ended and its
// caller has had its turn (which may give the focus back to another control),
// where the toolkit puts the focus meanwhile is not written.
std::vector<const wxObject*> modals;
bool holding = false;

void post(std::function<void()> f)
{
    if (wxTheApp)
        wxTheApp->CallAfter(std::move(f));
    else
        f();
}

class ModalWatch : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        modals.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        modals.erase(std::remove(modals.begin(), modals.end(), dialog), modals.end());
        if (!holding)
            return;
        post([] {
            holding = false;
            flushFocus();
        });
    }
};

void watchModals()
{
    static ModalWatch* watch = nullptr;
    if (watch || !uitrace::enabled())
        return;
    watch = new ModalWatch;
    watch->Register();
}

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
    if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
        it->second.modal = true;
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
    if (s.modal || std::find(modals.begin(), modals.end(), key) != modals.end())
        holding = true;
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

// The heading of a list in report view or of a grid: its first column's label.
std::string headingOf(const wxWindow* w)
{
    if (auto* list = dynamic_cast<const wxListCtrl*>(w); list && list->InReportView() && list->GetColumnCount() > 0) {
        wxListItem col;
        col.SetMask(wxLIST_MASK_TEXT);
        if (list->GetColumn(0, col))
            return trimmed(col.GetText());
    }
    if (auto* grid = dynamic_cast<const wxGrid*>(w); grid && grid->GetNumberCols() > 0 && grid->GetColLabelSize() > 0)
        return trimmed(grid->GetColLabelValue(0));
    return {};
}

// What the user reads on or beside the control; its kind when nothing.
std::string textOf(const wxWindow* w, const std::string& kind)
{
    if (auto it = described.find(w); it != described.end() && !it->second.text.empty())
        return it->second.text;
    if (kind == "button" || kind == "check")
        return trimmed(w->GetLabel());
    // A heading names its list before any text laid out near it, which may be
    // a value shown beside the list (a total under a table).
    std::string t = headingOf(w);
    if (t.empty())
        t = labelBeside(w);
    if (t.empty())
        t = labelBefore(w);
    // A control that shows its own text (a link).
    if (t.empty() && kind == "other" && is<wxControl>(w))
        t = trimmed(w->GetLabel());
    if (t.empty())
        t = boxAround(w);
    if (t.empty())
        t = kind;
    return t;
}

}  // namespace

std::string trimmed(const wxString& s)
{
    wxString t = s;
    t.Trim(true).Trim(false);
    return uitrace::withoutMnemonics(utf8(t));
}

void writeFocus(const void* key, const wxWindow* holder, const std::string& control, const std::string& kind)
{
    auto* top = dynamic_cast<const wxTopLevelWindow*>(wxGetTopLevelParent(const_cast<wxWindow*>(holder)));
    const std::string title = top ? titleOf(const_cast<wxTopLevelWindow*>(top)) : std::string();
    pending = PendingFocus{key, title, control, kind};
    if (flushPosted)
        return;
    flushPosted = true;
    post([] {
        flushPosted = false;
        flushFocus();
    });
}

void flushFocus()
{
    if (!pending || holding)
        return;
    const PendingFocus p = std::move(*pending);
    pending.reset();
    if (p.control == lastFocus)
        return;
    lastFocus = p.control;
    uitrace::write("focus", {{"window", p.window}, {"control", p.text}, {"kind", p.kind}});
}

std::vector<wxWindow*> shownWindows()
{
    std::vector<wxWindow*> shown;
    for (const auto& [key, state] : windows)
        if (state.shown)
            shown.push_back(static_cast<wxWindow*>(const_cast<wxObject*>(key)));
    return shown;
}

bool focusMoved(const void* control) { return control != (pending ? pending->control : lastFocus); }

void forgetFocus(const void* control)
{
    if (lastFocus == control)
        lastFocus = nullptr;
    if (pending && pending->control == control)
        pending.reset();
}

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
    if (!focusMoved(info.control))
        return;
    writeFocus(info.control, info.control, info.text, info.kind);
}

void describeFocus(wxWindow* control, std::string kind, std::string text)
{
    described[control] = {std::move(kind), std::move(text)};
}

void onShow(wxWindow* w, bool shown)
{
    watchFocus();
    watchModals();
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
    forgetFocus(object);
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
