// Review renders of layout files over the generated pictures.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace artgen {

struct PreviewOptions {
    std::filesystem::path resources; // folder the pictures were written to
    std::filesystem::path layoutDir; // folder holding menu/ and gameplay/ layouts
    std::filesystem::path output;
    std::vector<std::string> underlays;              // full-screen pictures drawn first
    std::vector<std::pair<int, std::string>> tokens; // picture drawn on a board space
    std::vector<std::filesystem::path> layouts;      // layout files drawn in order
    std::map<std::string, double> rotations;         // extra rotation of named objects, degrees
    bool claw = false;                               // draw the claw machine with its rig and eggs
    double clawX = 268.8;
    double hookDepth = 0;
    int eggs = 10;
    bool heldEgg = false;
    bool debug = false; // outline hit rectangles
};

int renderPreview(const PreviewOptions& options);

} // namespace artgen
