// Buttons and the keyboard: a button activated from the keyboard (its
// mnemonic, Enter on the default button, Space) clicks at once, on the key's
// press. GTK otherwise shows it pressed and clicks only at the key's release on
// the button itself, or 250 ms later: a mnemonic's release goes to the control
// with the focus, so every such key waited.
#pragma once

namespace zozere::view::klavye {

// Once the toolkit has started; for the process's life.
void dugmelerBasincaTiklar();

}  // namespace zozere::view::klavye
