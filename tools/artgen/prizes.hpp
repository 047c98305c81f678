#pragma once
#include <cairo.h>

namespace artgen {

// Pixel size of the square prize PNGs.
int prizePixelSize();

// Prize 1..98 in full colour, drawn into (0,0)-(size,size) of the current user space on a
// transparent background. Numbers outside 1..98 draw nothing.
void drawPrize(cairo_t* cr, int number, double size);

// The same prize as a flat grey-blue silhouette with a soft question mark, for prizes not yet owned.
void drawPrizeBlank(cairo_t* cr, int number, double size);

} // namespace artgen
