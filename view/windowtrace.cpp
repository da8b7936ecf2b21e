#include "view/windowtrace.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <wx/filedlg.h>

#include "presenter/uitrace.h"

#if defined(__WXGTK__)
#include <X11/Xlib.h>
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

}  // namespace

void onShow(wxWindow* w, bool shown)
{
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
