// Adds the gallery prizes (awarded pictures and blanks) to the picture list.
#include "art.hpp"

#include "prizes.hpp"

#include <string>

namespace artgen {

void addPrizeArt(std::vector<Picture>& out) {
    constexpr int kPrizeCount = 98;
    const double size = prizePixelSize();
    for (int n = 1; n <= kPrizeCount; ++n) {
        const std::string file = "prize" + std::to_string(n) + ".png";
        out.push_back({"assets/images/gallery/awarded/" + file, size, size, 1,
                       [n](cairo_t* cr, double w, double) { drawPrize(cr, n, w); }});
        out.push_back({"assets/images/gallery/blank/" + file, size, size, 1,
                       [n](cairo_t* cr, double w, double) { drawPrizeBlank(cr, n, w); }});
    }
}

} // namespace artgen
