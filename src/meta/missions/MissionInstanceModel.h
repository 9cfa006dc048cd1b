#pragma once

#include "engine/object/Object.h"
#include "engine/render/Sprite.h"

#include <string>

namespace Corvel {

/// One of the week's missions, with its progress.
// TODO(meta/missions): everything but what the match's screen calls
class MissionInstanceModel final : public Object {
public:
    std::string GetDescription() const { return {}; }
    Ref<Sprite> Icon() const { return nullptr; }
};

} // namespace Corvel
