#pragma once

#include "app/autoplay/AutoplayDriver.h"

namespace silkline {

// Visits the shop of the loaded scene ("game 1") as a player would: collects the free reward if
// it is ready, opens the shop, buys the first web-shooter for sale, buys the next two levels of
// its first category and selects a colour (buying one when no other is owned yet). Reports
// each step, the balance and the levels; the next run finds them kept.
void PlayShop(AutoplayDriver& driver);

}  // namespace silkline
