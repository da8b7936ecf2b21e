// Installs the makers of the shared views (About, print progress) in their
// factories. initApp calls it, so every program has them.
#pragma once

namespace zozere::view {

void installSharedViews();

}  // namespace zozere::view
