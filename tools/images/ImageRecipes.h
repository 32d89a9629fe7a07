#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/images/Painter.h"

namespace silkline {

// One image the game uses: its name (the texture name the scenes ask for), its size, and the
// function that paints it.
struct ImageRecipe {
    std::string name;
    int width = 256;
    int height = 256;
    std::function<void(Painter&)> paint;
};

// Every image this tool paints. Each source file of tools/images adds its own table at start-up,
// so a new set of images is a new file with a list like this and nothing else to change:
//
//     const bool kShopImages = ImageRecipes::Register({
//         {"shop_arrow", 128, 128, [](Painter& p) { ... }},
//     });
class ImageRecipes {
public:
    static const std::vector<ImageRecipe>& All();
    // Adds the recipes; always returns true, so that it can initialise a file-scope constant.
    static bool Register(std::vector<ImageRecipe> recipes);
    static const ImageRecipe* Find(const std::string& name);

private:
    static std::vector<ImageRecipe>& Table();
};

}  // namespace silkline
