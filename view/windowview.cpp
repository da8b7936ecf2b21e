/*
 * Asks image::frames for the printing and search animations, eight frames each.
 */
#include "view/windowview.h"

namespace zozere::view {

std::vector<wxBitmap> printingFrames() { return image::frames("printing", 8); }

std::vector<wxBitmap> searchFrames() { return image::frames("indikatorArama", 8); }

}  // namespace zozere::view
