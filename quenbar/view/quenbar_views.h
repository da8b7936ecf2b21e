// Installs the makers of the report program's views in their factories.
#pragma once

namespace zozere {

void installQuenbarViews();

}  // namespace zozere
