#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class Node;
class PlayerVfxInstanceView;

/// The mud that splashes round a player stuck in it.
class MudSplashEffect {
public:
    static Ref<PlayerVfxInstanceView> Build(Node& parent);
};

} // namespace Corvel
