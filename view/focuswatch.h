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
// True when the focus arriving at `control` is a move: it is not where the
// focus was last seen to be.
bool focusMoved(const void* control);
// `control` goes: the next focus on whatever takes its place is a move.
void forgetFocus(const void* control);
// The focus is at `key`, read by the user as `control` in `holder`'s window. The
// `focus` event is written once the present turn of the event loop is over (or
// at the next key or mouse press), for the control where the focus then stays.
void writeFocus(const void* key, const wxWindow* holder, const std::string& control, const std::string& kind);
// Writes the `focus` event of the move still waiting, if any.
void flushFocus();
// A text as shown: trimmed, mnemonics removed.
std::string trimmed(const wxString& s);

}  // namespace zozere::view::windowtrace
