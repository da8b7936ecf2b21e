// Between the focus trace and the toolkit's own focus watch: what the watch
// (view/focuswatch.cpp) needs of the trace, and how the trace starts it.
#pragma once

#include <string>
#include <vector>

#include "view/wxcompat.h"

namespace zozere::view::windowtrace {

// Starts watching the focus reaching any widget of the toolkit, once, when
// tracing is on. Nothing where the toolkit sends wxEVT_SET_FOCUS for all.
void watchFocus();

// The top-level windows on screen, native dialogs included.
std::vector<wxWindow*> shownWindows();
// True when `control` is not the one the last `focus` event named; it is then.
bool focusMoved(const void* control);
// `control` goes: the next focus on whatever takes its place is a move.
void forgetFocus(const void* control);
// Writes the `focus` event for `control` (as the user reads it) in `holder`'s window.
void writeFocus(const wxWindow* holder, const std::string& control, const std::string& kind);
// A text as shown: trimmed, mnemonics removed.
std::string trimmed(const wxString& s);

}  // namespace zozere::view::windowtrace
