#pragma once

#include <string>

#include "platform/core/Component.h"

namespace silkline {

// A button that opens the game's store page. The addresses are the deployment's, set by the
// scene; none is built into the code. This game runs as the Android build, so only andoidURL
// and android are read; the others belong to the other stores.
class OpenUrl : public Component {
public:
    std::string andoidURL;
    std::string iosURL;
    std::string wp8URL;
    bool android = true;
    bool IOS = true;
    bool WP8 = true;

    // Opens andoidURL in the system's browser. The address is a designer's string handed to the
    // system, so only an http or https address goes; anything else is refused with a warning,
    // and an empty one does nothing.
    void OnClick() override;

protected:
    void OnStarted() override;
};

}  // namespace silkline
