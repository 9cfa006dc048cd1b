#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class Node;

/// The first week's mission, on the home screen.
// TODO(meta/missions): everything but what the home screen calls
class FtueMissionPanelController final : public Component {
public:
    static Ref<FtueMissionPanelController> Build(Node& parent) {
        return parent.CreateChild("FirstWeek").Add<FtueMissionPanelController>();
    }

    void Disappear() {}
};

} // namespace Corvel
