// artgen: draws every picture of the game into a resources folder, or a contact sheet of them.
//
//   artgen --out DIR [--jobs N]                      write all pictures under DIR
//   artgen --contact-sheet FILE [--filter TEXT]      one PNG with every picture and its name
//   artgen --icons DIR                               the desktop icons under DIR/hicolor/
//   artgen --list                                    print path and pixel size of every picture
//   artgen --windows-icon FILE                       the Windows executable's .ico
//   artgen --preview FILE --resources DIR [--layout-dir DIR] [--under PICTURE] [--token SPACE]
//          [--layout FILE] [--rotate NAME=DEG] [--claw [--claw-x X] [--hook DEPTH] [--eggs N] [--held]]
//          [--debug]                                 a screen built from layouts and pictures, for review
//
// Output is deterministic: the same build writes the same bytes on every run.
#include "art.hpp"
#include "icon_art.hpp"
#include "preview.hpp"
#include "style.hpp"
#include "windows_icon.hpp"

#include <cli/commandLine.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace artgen {

// Each add function appends to the same list, so the order of these calls is the order of --list,
// of the contact sheet's cells and of the jobs handed to the drawing threads.
std::vector<Picture> allPictures() {
    std::vector<Picture> out;
    addMenuArt(out);
    addMapArt(out);
    addPickerArt(out);
    addPopupArt(out);
    addEggArt(out);
    addClawArt(out);
    addPrizeArt(out);
    addWheelArt(out);
    addAdArt(out);
    addPlinkoArt(out);
    addCoinrollArt(out);
    addPinballArt(out);
    addWebIconArt(out);
    addIconArt(out);
    return out;
}

} // namespace artgen

namespace {

using artgen::Picture;

// A picture's size is in its own drawing units; times the scale and rounded to the nearest whole
// number it gives pixels, so 30.4 units at scale 2 become 61. Rendering, --list and the sheet's
// labels all go through these two functions, which keeps the sizes they report equal to the real
// ones.
int pixelWidth(const Picture& p) {
    return static_cast<int>(std::lround(p.width * p.scale));
}
int pixelHeight(const Picture& p) {
    return static_cast<int>(std::lround(p.height * p.scale));
}

// The caller owns the returned surface and must destroy it. Several threads run this at once, each
// with its own surface and context, so a picture's draw function must not change shared state
// without a guard.
cairo_surface_t* render(const Picture& p) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth(p), pixelHeight(p));
    cairo_t* cr = cairo_create(s);
    // Scaling first lets draw work in the picture's own units: a picture at scale 2 uses the same
    // coordinates and gets twice the pixels each way.
    cairo_scale(cr, p.scale, p.scale);
    p.draw(cr, p.width, p.height);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    return s;
}

// Runs job(i) for every i in [0, count) on `jobs` threads.
template <typename Job> void parallelFor(std::size_t count, unsigned jobs, const Job& job) {
    // The shared counter hands out each index once, to whichever thread asks next, so jobs may
    // finish in any order. Each worker stops on its first index past the end: with 3 jobs and 2
    // threads the counter ends at 5.
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            job(i);
    };
    std::vector<std::thread> threads;
    // Counting starts at 1 because the calling thread works too; with one job no thread is
    // started. A job must not throw, since an exception that leaves a std::thread's function ends
    // the program.
    for (unsigned t = 1; t < jobs; ++t)
        threads.emplace_back(worker);
    worker();
    // The workers hold references to this function's locals, so they must all end before it
    // returns. Joining also makes what they wrote visible to the caller.
    for (auto& t : threads)
        t.join();
}

int writeAll(const std::vector<Picture>& pictures, const std::filesystem::path& outDir, unsigned jobs) {
    // All folders are made here, on one thread, so the workers below only have to write files.
    for (const auto& p : pictures)
        std::filesystem::create_directories((outDir / p.path).parent_path());
    // Atomic, since several workers can fail at the same moment. One failure doesn't stop the
    // other pictures; it only turns the exit code into 1.
    std::atomic<int> failures{0};
    parallelFor(pictures.size(), jobs, [&](std::size_t i) {
        cairo_surface_t* s = render(pictures[i]);
        const std::string file = (outDir / pictures[i].path).string();
        if (cairo_surface_write_to_png(s, file.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "artgen: cannot write %s\n", file.c_str());
            ++failures;
        }
        cairo_surface_destroy(s);
    });
    std::printf("artgen: wrote %zu pictures to %s\n", pictures.size(), outDir.string().c_str());
    return failures == 0 ? 0 : 1;
}

int contactSheet(const std::vector<Picture>& pictures, const std::string& file, unsigned jobs) {
    // The 176 pixel thumbnail leaves a margin of 12 on each side of its 200 pixel cell. The label
    // strip adds 34 below, so rows are 234 apart.
    constexpr int kCell = 200, kThumb = 176, kLabel = 34, kColumns = 10;
    // Rounds up, so a part-filled row counts: 23 pictures give (23 + 9) / 10 = 3 rows. With no
    // pictures this is 0, and the height below still keeps one row.
    const int rows = static_cast<int>((pictures.size() + kColumns - 1) / kColumns);
    const int width = kColumns * kCell, height = std::max(1, rows) * (kCell + kLabel);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.93, 0.93, 0.95);
    cairo_paint(cr);

    // The slots exist before the threads start and each job fills only its own, so no lock is
    // needed. Only drawing the pictures is shared out; the sheet's single context stays on this
    // thread.
    std::vector<cairo_surface_t*> rendered(pictures.size());
    parallelFor(pictures.size(), jobs, [&](std::size_t i) { rendered[i] = render(pictures[i]); });

    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        const int col = static_cast<int>(i % kColumns), row = static_cast<int>(i / kColumns);
        const double x0 = col * kCell, y0 = row * (kCell + kLabel);
        // Checkerboard behind each picture makes transparent areas visible.
        for (int cy = 0; cy < kThumb; cy += 16)
            for (int cx = 0; cx < kThumb; cx += 16) {
                const bool dark = ((cx + cy) / 16) % 2 == 0;
                cairo_set_source_rgb(cr, dark ? 0.78 : 0.88, dark ? 0.78 : 0.88, dark ? 0.8 : 0.9);
                cairo_rectangle(cr, x0 + 12 + cx, y0 + 12 + cy, 16, 16);
                cairo_fill(cr);
            }
        const double pw = pixelWidth(p), ph = pixelHeight(p);
        // The smaller ratio fits the whole picture and keeps its shape. A 768 x 1136 picture gets
        // 176 / 1136, about 0.155, and is 119 wide, so it moves 28.5 right to sit centred. Small
        // pictures are enlarged: 22 x 22 grows 8 times.
        const double k = std::min(kThumb / pw, kThumb / ph);
        cairo_save(cr);
        cairo_translate(cr, x0 + 12 + (kThumb - pw * k) / 2, y0 + 12 + (kThumb - ph * k) / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, rendered[i], 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        // The pixels are on the sheet by now, and the restore above dropped the context's hold on
        // this surface, so its memory is released here, one picture at a time.
        cairo_surface_destroy(rendered[i]);

        std::string name = p.path;
        const std::string prefix = "assets/images/";
        if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
        const std::string size = std::to_string(pixelWidth(p)) + "x" + std::to_string(pixelHeight(p));
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.15);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 11);
        cairo_text_extents_t e;
        cairo_text_extents(cr, name.c_str(), &e);
        // Text width grows about in step with font size, so a name 388 wide is set at 11 * 194 /
        // 388 = 5.5 to fit the cell.
        if (e.x_advance > kCell - 6) cairo_set_font_size(cr, 11 * (kCell - 6) / e.x_advance);
        cairo_move_to(cr, x0 + 4, y0 + kCell + 6);
        cairo_show_text(cr, name.c_str());
        // Back to the full size, as a long name may have shrunk the font.
        cairo_set_font_size(cr, 11);
        cairo_move_to(cr, x0 + 4, y0 + kCell + 22);
        cairo_show_text(cr, size.c_str());
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(sheet, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    std::printf("artgen: contact sheet of %zu pictures in %s\n", pictures.size(), file.c_str());
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // An empty string stands for an option that was not given; the mode choice after parsing
    // depends on that.
    std::string outDir, sheet, filter, iconDir, windowsIcon;
    bool list = false;
    artgen::PreviewOptions preview;
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
    unsigned jobs = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    CLI::App app{"Draws every picture of the game into a resources folder, or a contact sheet of them, the\n"
                 "desktop icons, the Windows icon, or a preview of a layout.",
                 "artgen"};
    cli::setup(app);
    app.add_option("--out", outDir, "write all pictures under DIR")->type_name("DIR");
    app.add_option("--contact-sheet", sheet, "one PNG with every picture and its name")->type_name("FILE");
    app.add_option("--filter", filter, "only the pictures whose path holds TEXT")->type_name("TEXT");
    cli::addNumber(app, "--jobs", jobs, "threads drawing at once (default: the cores, at most 8)", 1u, 256u);
    app.add_option("--icons", iconDir, "the desktop icons under DIR/hicolor/")->type_name("DIR");
    app.add_flag("--list", list, "print every picture's path and size");
    app.add_option("--windows-icon", windowsIcon, "the Windows .ico")->type_name("FILE");
    auto* previewGroup = app.add_option_group("preview", "A preview of layouts over the written pictures:");
    std::string previewFile, previewResources, previewLayoutDir;
    std::vector<std::string> previewLayouts;
    previewGroup->add_option("--preview", previewFile, "write the preview to FILE")->type_name("FILE");
    previewGroup->add_option("--resources", previewResources, "the folder the pictures were written to")
        ->type_name("DIR");
    previewGroup
        ->add_option("--layout-dir", previewLayoutDir, "the layouts' folder (default: RESOURCES/assetData)")
        ->type_name("DIR");
    previewGroup->add_option("--under", preview.underlays, "a full-screen picture drawn first (repeatable)")
        ->type_name("PICTURE");
    previewGroup
        ->add_option_function<std::vector<int>>(
            "--token",
            [&](const std::vector<int>& spaces) {
                for (int space : spaces)
                    preview.tokens.emplace_back(space, "assets/images/background/player_icon2.png");
            },
            "the player's token on board space SPACE (repeatable)")
        ->type_name("SPACE");
    previewGroup->add_option("--layout", previewLayouts, "a layout file drawn in order (repeatable)")
        ->type_name("FILE");
    previewGroup
        ->add_option_function<std::vector<std::string>>(
            "--rotate",
            [&](const std::vector<std::string>& values) {
                for (const std::string& v : values) {
                    const auto eq = v.find('=');
                    double deg = 0;
                    // The split is at the first "=", so "arm=30" turns "arm" by 30, while "a=b=30"
                    // is refused because "b=30" is no number.
                    if (eq == std::string::npos || !CLI::detail::lexical_cast(v.substr(eq + 1), deg))
                        throw CLI::ValidationError("--rotate", "takes NAME=DEGREES, not '" + v + "'");
                    preview.rotations[v.substr(0, eq)] = deg;
                }
            },
            "turn the named object by DEGREES more (repeatable)")
        ->type_name("NAME=DEG");
    previewGroup->add_flag("--claw", preview.claw, "draw the claw machine with its rig and eggs");
    previewGroup->add_option("--claw-x", preview.clawX, "the claw's x")->type_name("X");
    previewGroup->add_option("--hook", preview.hookDepth, "how far the hook is down")->type_name("DEPTH");
    cli::addNumber(*previewGroup, "--eggs", preview.eggs, "eggs in the machine (default 10)", 0, 1000);
    previewGroup->add_flag("--held", preview.heldEgg, "an egg held in the claw");
    previewGroup->add_flag("--debug", preview.debug, "outline the hit rectangles");
    // Zero or more is an exit code to return at once; a negative result means carry on. The
    // variables bound above hold the user's values only after this call.
    if (const int exit = cli::parse(app, argc, argv); exit >= 0) return exit;
    preview.output = previewFile;
    preview.resources = previewResources;
    preview.layoutDir = previewLayoutDir;
    preview.layouts.assign(previewLayouts.begin(), previewLayouts.end());
    // The order of these tests decides which mode runs when several are given: icons, preview,
    // Windows icon, list, sheet, then --out. The first three return before the picture list is
    // built, so --filter has no effect on them.
    if (!iconDir.empty()) return artgen::writeIcons(iconDir, "prize-egg-arcade");
    if (!preview.output.empty()) {
        if (preview.layoutDir.empty()) preview.layoutDir = preview.resources / "assetData";
        return artgen::renderPreview(preview);
    }
    if (!windowsIcon.empty()) {
        if (artgen::writeWindowsIcon(windowsIcon)) return 0;
        std::fprintf(stderr, "artgen: cannot write %s\n", windowsIcon.c_str());
        return 1;
    }
    std::vector<Picture> pictures = artgen::allPictures();
    if (!filter.empty()) {
        // A plain, case-sensitive search anywhere in the path, done before the list, sheet and
        // write modes so that it narrows all three.
        std::erase_if(pictures, [&](const Picture& p) { return p.path.find(filter) == std::string::npos; });
    }
    if (list) {
        for (const auto& p : pictures)
            std::printf("%s %dx%d\n", p.path.c_str(), pixelWidth(p), pixelHeight(p));
        return 0;
    }
    if (!sheet.empty()) return contactSheet(pictures, sheet, jobs);
    if (!outDir.empty()) return writeAll(pictures, outDir, jobs);
    std::fprintf(stderr,
                 "artgen: nothing to do: give --out, --contact-sheet, --icons, --list, --windows-icon "
                 "or --preview (see --help)\n");
    // Tells a call without a mode apart from a failed write, which gives 1.
    return 2;
}
