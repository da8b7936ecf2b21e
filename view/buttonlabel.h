// Buttons show the program's own label, in the run's language.
#pragma once

class wxWindow;

namespace zozere::view {

// GTK replaces the label of a button whose id and text are the toolkit's stock
// ones (Cancel, Yes, No, ...) by its own, in the process locale's language,
// which need not be the program's. A realized button that did so gets its own
// label back; any other window is left alone.
void showOwnLabel(wxWindow* w);

}  // namespace zozere::view
