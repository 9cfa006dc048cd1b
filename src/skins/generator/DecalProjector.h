#pragma once

#include "skins/generator/FigurePiece.h"

#include <optional>
#include <span>

namespace Corvel {

/// Wraps a flat decal onto solids, straight along the way that it faces.
class DecalProjector {
public:
    /// The box of a solid's points, which every decal that may land on it tests first.
    struct Box {
        Vector3 low{Math::MaxFloat};
        Vector3 high{-Math::MaxFloat};

        static Box Of(const FigurePiece& solid);
        bool IsEmpty() const { return low.x > high.x; }
    };
    /// The box of each solid of `pieces`, and an empty one for each decal.
    static std::vector<Box> BoxesOf(std::span<const FigurePiece> pieces);

    /// What misses the solids is cut away. `lift` keeps the decal clear of the facets beneath it.
    static void Project(FigurePiece& decal, std::span<const FigurePiece> pieces, float lift);
    /// The same with the boxes of `pieces` already known, one for each.
    static void Project(FigurePiece& decal, std::span<const FigurePiece> pieces, std::span<const Box> boxes,
                        float lift);

private:
    /// A triangle of a solid, and its corners in the decal's space, where z grows away from the viewer.
    struct Target {
        const FigureVertex* corners[3];
        Vector3 seen[3];
        /// Beyond this box no point can land on it, the edges' slack included.
        Vector2 low;
        Vector2 high;
    };

    explicit DecalProjector(const FigurePiece& decal);

    /// Whether every triangle of `solid` lies wholly to one side of the decal, as it sees them.
    bool IsSurelyBeside(const Box& solid) const;
    void AddTargets(const FigurePiece& solid, const Box& box);
    std::optional<FigureVertex> Hit(Vector3 position) const;

    glm::mat3 _toDecal;
    Vector2 _low{Math::MaxFloat};
    Vector2 _high{-Math::MaxFloat};
    std::vector<Target> _targets;
};

} // namespace Corvel
