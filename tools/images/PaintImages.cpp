// Paints the game's images as PNG files. Run by the build:
//   silkline_paint_images <output dir> [name...]
// Without names it paints every image it knows; an unknown name is an error.
//   silkline_paint_images --sheet <file.png> [name...]
// paints them side by side on one sheet, on a chequer that shows their transparency: a quick look
// at new art without starting the game.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/render/ImageFile.h"
#include "tools/images/ImageRecipes.h"

namespace {

using namespace silkline;

// Side of a sheet cell in pixels. Images get at most 152 of it, which leaves a margin of 4 on each
// side.
constexpr int kCell = 160;

// Every painted image scaled into a cell of a grid, on a chequer.
bool WriteSheet(const std::filesystem::path& file, const std::vector<const ImageRecipe*>& recipes) {
    const int columns = 8;
    // Rounds up, so nine recipes need (9 + 7) / 8 = 2 rows. An empty list would give none, hence
    // the minimum of one row below.
    const int rows = static_cast<int>((recipes.size() + columns - 1) / columns);
    Painter sheet(columns * kCell, std::max(1, rows) * kCell);
    sheet.Shade([](float x, float y) {
        // The parity of the two square indices picks the shade: x = 20, y = 5 gives 1 + 0, a light
        // square.
        const bool dark = (static_cast<int>(x) / 16 + static_cast<int>(y) / 16) % 2 == 0;
        return dark ? Paint(0.35f, 0.35f, 0.38f, 1.0f) : Paint(0.55f, 0.55f, 0.58f, 1.0f);
    });
    for (size_t i = 0; i < recipes.size(); ++i) {
        Painter image(recipes[i]->width, recipes[i]->height);
        recipes[i]->paint(image);
        // Only ever shrinks: a 540 by 960 image is scaled by about 0.158 to fit 152 in height,
        // while a 64 pixel icon keeps its size.
        const float scale =
            std::min(1.0f, static_cast<float>(kCell - 8) /
                               static_cast<float>(std::max(image.Width(), image.Height())));
        const int left = static_cast<int>(i % columns) * kCell + 4;
        const int top = static_cast<int>(i / columns) * kCell + 4;
        const int w = static_cast<int>(static_cast<float>(image.Width()) * scale);
        const int h = static_cast<int>(static_cast<float>(image.Height()) * scale);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Takes the single source pixel that the target pixel maps back to, without
                // averaging, so fine lines can break up on the sheet.
                const Paint src = image.At(static_cast<int>(static_cast<float>(x) / scale),
                                           static_cast<int>(static_cast<float>(y) / scale));
                const Paint dst = sheet.At(left + x, top + y);
                // The colour is made opaque and its old alpha used as the weight. Mixing the alpha
                // as well would make the sheet itself see-through: half-transparent art would
                // leave 0.75.
                sheet.Set(left + x, top + y, Paint::Mix(dst, src.WithAlpha(1.0f), src.a));
            }
        }
    }
    std::string reason;
    if (!ImageFile::WritePng(file, sheet.Width(), sheet.Height(), sheet.Rgba(), &reason)) {
        std::fprintf(stderr, "can't write %s: %s\n", file.c_str(), reason.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Exits with 2 for missing arguments, 1 for a bad name, a duplicate recipe or a failed write, and
// 0 when everything was written.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output dir> [name...]\n", argv[0]);
        return 2;
    }
    const bool sheet = std::string(argv[1]) == "--sheet";
    if (sheet && argc < 3) {
        std::fprintf(stderr, "usage: %s --sheet <file.png> [name...]\n", argv[0]);
        return 2;
    }
    const int firstName = sheet ? 3 : 2;
    const std::filesystem::path dir = sheet ? argv[2] : argv[1];
    // Checked over the whole registry, even when names are given: Find returns the first match and
    // the files are named after the recipes, so a duplicate would be hidden or overwrite the
    // other.
    std::set<std::string> seen;
    for (const ImageRecipe& recipe : ImageRecipes::All()) {
        if (!seen.insert(recipe.name).second) {
            std::fprintf(stderr, "two recipes paint %s\n", recipe.name.c_str());
            return 1;
        }
    }
    // These point into the registry's own vector, so nothing may register more recipes while they
    // are in use.
    std::vector<const ImageRecipe*> chosen;
    // All names are resolved before any painting, so a mistyped one stops the run with no file
    // written.
    for (int i = firstName; i < argc; ++i) {
        const ImageRecipe* recipe = ImageRecipes::Find(argv[i]);
        if (!recipe) {
            std::fprintf(stderr, "unknown image: %s\n", argv[i]);
            return 1;
        }
        chosen.push_back(recipe);
    }
    if (chosen.empty()) {
        for (const ImageRecipe& recipe : ImageRecipes::All())
            chosen.push_back(&recipe);
    }
    if (sheet) return WriteSheet(dir, chosen) ? 0 : 1;
    std::error_code error;
    // A directory that already exists is no error here, so repeated runs work.
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "can't create %s: %s\n", dir.c_str(), error.message().c_str());
        return 1;
    }
    // Stops at the first failed write; images written before it stay on disk.
    for (const ImageRecipe* recipe : chosen) {
        Painter painter(recipe->width, recipe->height);
        recipe->paint(painter);
        std::string reason;
        const std::filesystem::path file = dir / (recipe->name + ".png");
        if (!ImageFile::WritePng(file, painter.Width(), painter.Height(), painter.Rgba(),
                                 &reason)) {
            std::fprintf(stderr, "can't write %s: %s\n", file.c_str(), reason.c_str());
            return 1;
        }
    }
    return 0;
}
