#pragma once

namespace silkline {

class Runtime;
struct WebShooterContent;

// The web-shooter as the window shows it, added over the game's own content: a 3D level around
// each level's spawn point (rooftops, the harbour, under the bridge, the skyline at night) with
// its sky, light and fog; the camera that stands in the open level, or previews the hub's
// choice; webs that fly off into the level with sparks; and its screen laid out for portrait
// (the charge gauges on their plates, a ring on a charged one, key hints, the fire button giving
// way under the finger, the super-shot animations letting touches through).
void BuildWebShooterLook(Runtime& runtime, const WebShooterContent& content);

}  // namespace silkline
