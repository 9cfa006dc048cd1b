#pragma once

#include "engine/canvas/RectTransform.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Node;

/// The home screen's way to the XP road.
// TODO(meta/missions): everything but what the home screen calls
class XPRoadMainMenuButton final : public Component {
public:
    static Ref<XPRoadMainMenuButton> Build(Node& parent) {
        return RectTransform::Create(parent, "XpRoad").Owner().Add<XPRoadMainMenuButton>();
    }

    Event<> Unlocked;

    bool IsXpButtonVisible() const { return false; }
};

} // namespace Corvel
