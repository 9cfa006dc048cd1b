/*
 * Plans where the other members of a combo go around an origin. A roll against the chance and a
 * random count come first, then a limited number of layouts is tried, each with a new heading and,
 * for Mix, a newly drawn shape. The first layout whose points are all accepted wins. The result is
 * all or nothing: the points of a failed try are cleared.
 */
#include "gameplay/arena/mechanics/plan/GameplayMechanicsComboPlanner.h"

#include "engine/math/Random.h"

#include <cmath>

namespace Corvel {
namespace {

using enum GameplayMechanicsComboShape;

constexpr float FullTurn = 360.f;

GameplayMechanicsComboShape ResolveShape(GameplayMechanicsComboShape shape) {
    constexpr std::array MixShapes{Linear, Circular, Zigzag};
    return shape == Mix ? MixShapes[Random::Range(0, static_cast<int>(MixShapes.size()))] : shape;
}

} // namespace

bool GameplayMechanicsComboPlanner::TryPlanSiblings(Vector3 origin, const PlacementPredicate& canPlace,
                                                    std::vector<Vector3>& siblings) {
    siblings.clear();
    // A chance of 0 is tested by itself, since a roll of exactly 0 would get past the second
    // comparison.
    if (_combo.Chance <= 0.f || Random::Value() > _combo.Chance) {
        return false;
    }
    // The count includes the origin, so a range of 2 to 4 gives 1 to 3 siblings.
    const int siblingCount = Random::Range(_combo.CountMin, _combo.CountMax + 1) - 1;
    if (siblingCount < 1 || _combo.Gap <= 0.f) {
        return false;
    }
    for (int layout = 0; layout < MaxLayouts; ++layout) {
        if (TryLayout(origin, siblingCount, canPlace, siblings)) {
            return true;
        }
        siblings.clear();
    }
    return false;
}

// Every shape keeps its points a gap apart by construction. Measuring that again would only reject rounding errors.
bool GameplayMechanicsComboPlanner::TryLayout(Vector3 origin, int siblingCount, const PlacementPredicate& canPlace,
                                              std::vector<Vector3>& accepted) const {
    const GameplayMechanicsComboShape shape = ResolveShape(_combo.Shape);
    const float heading = Random::Range(0.f, FullTurn);
    for (int index = 1; index <= siblingCount; ++index) {
        const Vector3 point = origin + ToVector3(Rotated(Offset(shape, index, siblingCount), heading));
        // The predicate also gets the points accepted so far, so it can weigh the new one against
        // them. Without a predicate, every point is accepted.
        if (canPlace && !canPlace(point, accepted)) {
            return false;
        }
        accepted.push_back(point);
    }
    return true;
}

Vector2 GameplayMechanicsComboPlanner::Offset(GameplayMechanicsComboShape shape, int index, int siblingCount) const {
    if (shape == Circular) {
        // The origin is one corner of a regular polygon whose sides are a gap long. Three siblings
        // make a square: the step is 90 degrees, and a gap of 4 gives a radius of 4 / (2 sin 45°),
        // about 2.83.
        const float step = FullTurn / static_cast<float>(siblingCount + 1);
        const float radius = _combo.Gap / (2.f * std::sin(step / 2.f * Math::Deg2Rad));
        // Subtracting the point at heading 0 moves that corner onto the origin.
        return (FromHeading(step * static_cast<float>(index)) - FromHeading(0.f)) * radius;
    }
    if (shape == Zigzag) {
        // Odd indexes go to one side of the origin and even ones to the other, and y flips from
        // pair to pair. With a gap of 1, indexes 1 to 4 give (1, 1), (-1, 1), (2, -1) and (-2,
        // -1).
        const int pair = (index + 1) / 2;
        return Vector2(index % 2 == 1 ? pair : -pair, pair % 2 == 1 ? 1 : -1) * _combo.Gap;
    }
    return {_combo.Gap * static_cast<float>(index), 0.f};
}

} // namespace Corvel
