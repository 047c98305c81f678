// The list of pictures the generator writes, and the drawing modules that fill it.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace artgen {

// One output picture. `draw` paints into a box of width x height units; the file is written at
// `scale` pixels per unit.
struct Picture {
    std::string path; // relative to the resources folder
    double width;
    double height;
    int scale = 1;
    std::function<void(cairo_t*, double width, double height)> draw;
};

void addMenuArt(std::vector<Picture>& out);
void addMapArt(std::vector<Picture>& out);
void addPickerArt(std::vector<Picture>& out);
void addPopupArt(std::vector<Picture>& out);
void addEggArt(std::vector<Picture>& out);
void addClawArt(std::vector<Picture>& out);
void addPrizeArt(std::vector<Picture>& out);
void addWheelArt(std::vector<Picture>& out);
void addAdArt(std::vector<Picture>& out);
void addPlinkoArt(std::vector<Picture>& out);
void addCoinrollArt(std::vector<Picture>& out);
void addPinballArt(std::vector<Picture>& out);
// The browser build's home-screen icons (icons/icon-192.png, icons/icon-512.png).
void addWebIconArt(std::vector<Picture>& out);
void addIconArt(std::vector<Picture>& out);

std::vector<Picture> allPictures();

} // namespace artgen
