#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class Mesh;

/// The ring of a mine's timer at each of a few steps from full to empty, made once and shared by every mine.
class PaintMineTimerMeshes {
public:
    static constexpr int Steps = 24;
    static constexpr float Radius = 1.05f;

    /// The ring for a fraction from 0 (empty) to 1 (full); null when empty.
    static const Ref<Mesh>& For(float fraction);
};

} // namespace Corvel
