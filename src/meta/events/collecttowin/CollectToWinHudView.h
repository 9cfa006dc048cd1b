#pragma once

#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

/// The collect-to-win event's count on the match's screen.
// TODO(meta/events): everything but what the match's screen calls
class CollectToWinHudView final : public Component {
public:
    Event<bool> OnShowChange;
};

} // namespace Corvel
