// Installs the makers of the setup wizard's window and of the change-indicator
// and indicator-information dialogs (called once, with the program's other views).
#pragma once

namespace zozere {

void installKurViews();

}  // namespace zozere
