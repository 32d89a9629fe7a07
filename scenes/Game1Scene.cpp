#include "scenes/Game1Scene.h"

#include "platform/core/Runtime.h"

namespace silkline {

std::shared_ptr<const Game1Content> RegisterGame1Scene(Runtime& runtime) {
    auto content = std::make_shared<Game1Content>();
    runtime.RegisterScene(kGame1Scene, [content](Runtime& rt) {
        // The facade comes first: the economy controller reads its switches on creation.
        content->ads = BuildAdsContent(rt);
        content->economy = BuildEconomyContent(rt);
        content->webShooter = BuildWebShooterContent(rt);
    });
    return content;
}

}  // namespace silkline
