/*
 * Turns target angles (10, 30, 5) into (0, -30, 0) by default.
 */
#include "game/controls/HelpRotation.h"

namespace silkline {

void HelpRotation::OnFrame() {
    if (!target) return;
    Object().SetLocalEulerAngles(Vector3::Scale(target->LocalEulerAngles(), direction));
}

}  // namespace silkline
