#pragma once

#include "engine/canvas/RectTransform.h"
#include "engine/object/Event.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Node;

/// The home screen's way into a party.
// TODO(online/lobby): everything but what the home screen calls
class PartyModeButton final : public Component {
public:
    static Ref<PartyModeButton> Build(Node& parent) {
        return RectTransform::Create(parent, "Party").Owner().Add<PartyModeButton>();
    }

    Event<> Unlocked;
    Event<> Locked;

    bool IsPartyButtonVisible() const { return false; }
};

} // namespace Corvel
