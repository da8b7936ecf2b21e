// What the shared layer reports of top-level windows: the UI trace's `window`
// event when one appears on screen or goes, and the keyboard focus, which
// without a window manager nobody else hands over. The application object
// feeds it every show and destroy event, so no window of any program is missed.
#pragma once

#include <functional>

#include "view/wxcompat.h"

namespace zozere::view::windowtrace {

// A show or hide of `window` (top-level windows only; others are ignored).
void onShow(wxWindow* window, bool shown);
// `window` is being destroyed: a window still on screen is reported hidden.
void onDestroy(const wxObject* window);
// Runs `then` once `window` is on screen and has been reported (at once when it
// already has). Lets a dialog report its own content after its `window` event.
void whenOnScreen(wxWindow* window, std::function<void()> then);

}  // namespace zozere::view::windowtrace
