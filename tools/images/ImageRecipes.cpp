#include "tools/images/ImageRecipes.h"

namespace silkline {

std::vector<ImageRecipe>& ImageRecipes::Table() {
    // Function-local: the tables of other files register during static initialisation, in an
    // order the language leaves open.
    static std::vector<ImageRecipe> table;
    return table;
}

const std::vector<ImageRecipe>& ImageRecipes::All() {
    return Table();
}

bool ImageRecipes::Register(std::vector<ImageRecipe> recipes) {
    for (ImageRecipe& recipe : recipes)
        Table().push_back(std::move(recipe));
    return true;
}

const ImageRecipe* ImageRecipes::Find(const std::string& name) {
    for (const ImageRecipe& recipe : Table()) {
        if (recipe.name == name) return &recipe;
    }
    return nullptr;
}

}  // namespace silkline
