// What the shared layer reports of top-level windows: the UI trace's `window`
// event when one appears on screen or goes, and the keyboard focus, which
// without a window manager nobody else hands over. The application object
// feeds it every show and destroy event, so no window of any program is missed.
#pragma once

#include <functional>
#include <string>

#include "view/wxcompat.h"

namespace zozere::view::windowtrace {

// A show or hide of `window` (top-level windows only; others are ignored).
void onShow(wxWindow* window, bool shown);
// `window` is being destroyed: a window still on screen is reported hidden.
void onDestroy(const wxObject* window);
// The keyboard focus arrived at `window` (a wxEVT_SET_FOCUS): written as the
// trace's `focus` event, once per move, naming the control a user reads (an
// inner part of a composite control counts as the composite). Under GTK the
// focus reaching any widget is also watched once tracing is on, as the toolkit
// sends no wxEVT_SET_FOCUS when an inner widget (a read-only combo box's
// button, a native dialog's parts) takes it (view/focuswatch.cpp).
void onFocus(wxWindow* window);

// How the `focus` event names a control the toolkit cannot tell apart by its
// class: its kind ("button", "check", "text", "combo", "list", "tree", "grid",
// "date", "other") and, when not empty, its text. Kept until it is destroyed.
void describeFocus(wxWindow* control, std::string kind, std::string text = {});

// What the `focus` event would say of `window`: {control, kind}.
struct FocusInfo {
    wxWindow* control = nullptr;
    std::string text;
    std::string kind;
};
FocusInfo focusInfo(wxWindow* window);

// Runs `then` once `window` is on screen and has been reported (at once when it
// already has). Lets a dialog report its own content after its `window` event.
void whenOnScreen(wxWindow* window, std::function<void()> then);

}  // namespace zozere::view::windowtrace
