// Buttons show the program's own label, in the run's language.
#pragma once

class wxWindow;

namespace zozere::view {

// GTK replaces the label of a button whose id and text are the toolkit's stock
// ones (Cancel, Yes, No, ...) by its own, in the process locale's language,
// which need not be the program's. A realized button that did so gets its own
// label back; any other window is left alone.
void showOwnLabel(wxWindow* w);

// A button activated from the keyboard (its mnemonic, Enter on the default
// button, Space) clicks at once. GTK otherwise shows it pressed and clicks only
// at the key's release on the button itself, or 250 ms later: a mnemonic's
// release goes to the control with the focus, so every such key waited.
// Called once the toolkit has started.
void clickOnKeyAtOnce();

}  // namespace zozere::view
