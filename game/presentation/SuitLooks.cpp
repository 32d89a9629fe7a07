/*
 * Finds looks by exact name in a fixed table. The classic look stands outside that table as the
 * fallback, so IsSuitName does not count it as a suit.
 */
#include "game/presentation/SuitLooks.h"

#include <string>

#include "platform/store/SettingsStore.h"

namespace silkline {

namespace {

// The suits' colours, as their tiles on the hub paint them.
const SuitLook kClassic{"", Colour(0.16f, 0.22f, 0.55f), Colour(0.78f, 0.1f, 0.12f),
                        Colour(0.95f, 0.97f, 1.0f)};
// The colours of an entry are sleeve, glove and web, in that order. The names are what the
// settings store holds, so a renamed entry turns saves with the old name back to the classic look.
const SuitLook kSuits[] = {
    {"RedSuit", Colour(0.82f, 0.12f, 0.16f), Colour(0.13f, 0.31f, 0.82f),
     Colour(1.0f, 0.78f, 0.8f)},
    {"BlackSuit", Colour(0.13f, 0.13f, 0.16f), Colour(0.9f, 0.9f, 0.92f), Colour(1.0f, 1.0f, 1.0f)},
    {"IronSuit", Colour(0.7f, 0.13f, 0.1f), Colour(0.96f, 0.76f, 0.23f), Colour(1.0f, 0.88f, 0.5f)},
    {"GoldSkin", Colour(0.96f, 0.76f, 0.23f), Colour(1.0f, 0.96f, 0.78f),
     Colour(1.0f, 0.85f, 0.35f)},
    {"StealthSuit", Colour(0.11f, 0.16f, 0.23f), Colour(0.06f, 0.08f, 0.1f),
     Colour(0.26f, 0.88f, 1.0f)},
};

const SuitLook* Find(std::string_view name) {
    for (const SuitLook& look : kSuits) {
        if (look.name == name) return &look;
    }
    return nullptr;
}

}  // namespace

const SuitLook& SuitLookNamed(std::string_view name) {
    const SuitLook* look = Find(name);
    return look ? *look : kClassic;
}

bool IsSuitName(std::string_view name) {
    return Find(name) != nullptr;
}

// Reads the store on every call. The reference returned points into the constants here, not into
// the temporary string.
const SuitLook& WornSuitLook() {
    return SuitLookNamed(SettingsStore::Current().GetString(kWornSuitKey, ""));
}

}  // namespace silkline
