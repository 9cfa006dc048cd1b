#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

/// Turns its node over from left to right while its rectangle is mirrored, for a sign that points along a row that
/// then runs the other way: the step arrows on either side of a card point outwards in both directions, and an arrow
/// that leans towards the next line leans the other way.
class ReadingMirror final : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply();
};

} // namespace Corvel
