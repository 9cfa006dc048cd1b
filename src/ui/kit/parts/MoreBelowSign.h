#pragma once

#include "engine/scene/Component.h"

namespace Corvel {
class ScrollView;
}

namespace Corvel::Kit {

/// Shows its sign while a list holds more than its view shows below it, and hides it once the list has come to its
/// end: a list whose last rows lie below the fold says so.
class MoreBelowSign final : public Component {
public:
    Handle<ScrollView> scroll;
    Handle<Node> sign;

private:
    void OnLateUpdate() override;
};

} // namespace Corvel::Kit
