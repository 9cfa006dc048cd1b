#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Corvel {

/// The vertex of a character. The shader animates it from these offsets, so a character needs no bones.
struct FigureVertex {
    Vector3 position{0.f};
    Vector3 normal{0.f, 0.f, -1.f};
    /// Its alpha is a `FigureFinish`.
    Color32 color;
    /// How far it swings to either side as the character walks.
    Vector3 sway{0.f};
    /// How far it moves when the eyes close.
    Vector3 blink{0.f};
};

enum class FigureFinish : std::uint8_t { Outline = 0, Flat = 128, Lit = 255 };

/// One solid of a character, or one decal that is yet to be laid onto the solids before it.
struct FigurePiece {
    void Transform(const Matrix4& transform);
    /// From one colour at its lowest point to the other at its highest.
    void Paint(Color low, Color high);
    void SetFinish(FigureFinish finish);
    /// The longest side of its box.
    float Size() const;

    std::vector<FigureVertex> vertices;
    std::vector<std::uint32_t> indices;
    bool isDecal = false;
    /// It has edges whose two sides are lit apart.
    bool isCreased = false;
    bool isPainted = false;
    bool isOutlined = false;
    /// Higher decals lie over lower ones.
    int layer = 0;
};

} // namespace Corvel
