// The foil egg of a kind, for pictures that show eggs outside the egg files themselves.
#pragma once

#include <cairo.h>

#include <string_view>

namespace artgen {

// Draws the wrapped egg centred on the origin, in pixels of the 357 x 455 egg picture.
void drawFoilEgg(cairo_t* cr, std::string_view kind);

} // namespace artgen
