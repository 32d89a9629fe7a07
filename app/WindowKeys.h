#pragma once

namespace silkline {

class Runtime;
class WindowHost;

// The keyboard's fallbacks for the main controls of "game 1", as --help lists them: each key
// taps the control that the scene shows for it at that moment (fire, the super shots, the open
// dialog's confirm and close, the reward buttons).
void BindGame1Keys(WindowHost& host, Runtime& runtime);

}  // namespace silkline
