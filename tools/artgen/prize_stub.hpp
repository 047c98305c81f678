// Stand-in prize pictures, compiled only while the real prize drawings are not in the tree.
#pragma once

#include <cairo.h>

namespace artgen {

int prizePixelSize();
void drawPrize(cairo_t* cr, int number, double size);
void drawPrizeBlank(cairo_t* cr, int number, double size);

} // namespace artgen
