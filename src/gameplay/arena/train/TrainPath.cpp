/*
 * Records where a train's head has been and places the cars along that way. The newest point is
 * the live head, moved in place until it is far enough from the one before it. There is one length
 * fewer than points, and both lists are trimmed together. The head is read unchecked, so a way
 * must exist before places are asked for.
 */
#include "gameplay/arena/train/TrainPath.h"

#include <algorithm>
#include <utility>

namespace Corvel {

namespace {

constexpr float MinimalPointsDistance = 0.25f;
constexpr int EstimatedPointsBetweenCars = 12;

} // namespace

void TrainPath::Clear() {
    _points.clear();
    _lengths.clear();
    _oldest = 0;
}

void TrainPath::DropOldest() {
    ++_oldest;
    // Erasing waits until half of the points are dropped ones, so that a single step seldom has to
    // move the whole list.
    if (_oldest >= PointCount()) {
        _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(_oldest));
        _lengths.erase(_lengths.begin(), _lengths.begin() + static_cast<std::ptrdiff_t>(_oldest));
        _oldest = 0;
    }
}

void TrainPath::Record(Vector3 head, int carCount) {
    if (_points.empty()) {
        _points.push_back(head);
    }
    _points.back() = head;
    if (PointCount() > 1) {
        _lengths.back() = Distance(head, _points.end()[-2]);
        if (_lengths.back() <= MinimalPointsDistance) {
            return;
        }
    }
    // From the head to its copy is no way at all, and the stretch before it is the newest one of before.
    _points.push_back(head);
    _lengths.push_back(0.f);
    // One point at most goes for each one added: with 5 cars the count settles at 59, and it stays
    // there when cars are lost.
    if (std::cmp_greater_equal(PointCount(), carCount * EstimatedPointsBetweenCars)) {
        DropOldest();
    }
}

void TrainPath::ResetBehind(Vector3 head, Vector3 forward, float length) {
    Clear();
    for (float distance = 0.f; distance <= length; distance += MinimalPointsDistance) {
        _points.push_back(head - forward * distance);
        if (_points.size() > 1) {
            _lengths.push_back(Distance(_points[_points.size() - 2], _points.back()));
        }
    }
    // Laid out from the head back; kept the other way round.
    std::ranges::reverse(_points);
    std::ranges::reverse(_lengths);
}

Vector3 TrainPath::PointAt(float distance) const {
    if (distance <= 0.f) {
        return Head();
    }
    const auto points = Points();
    const auto lengths = Lengths();
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float length = lengths[i - 1];
        if (distance <= length) {
            return Lerp(points[i - 1], points[i], distance / length);
        }
        distance -= length;
    }
    return points.back();
}

void TrainPath::Lay(std::span<const float> spacings, Vector3 forward, std::vector<Vector3>& places) const {
    places.clear();
    float lead = 0.f;
    // Spacings of -2, 1 and 3 put cars 2 and 1 ahead of the head; the third, whose sum is 2, is
    // left to the path.
    while (places.size() < spacings.size() && lead + spacings[places.size()] <= 0.f) {
        lead += spacings[places.size()];
        places.push_back(Head() - forward * lead);
    }

    const std::size_t leadCars = places.size();
    LayAlongPath(spacings, lead, places);
    if (places.size() == spacings.size()) {
        return;
    }

    if (places.size() - leadCars >= 2) {
        const Vector3 step = places.back() - places[places.size() - 2];
        while (places.size() < spacings.size()) {
            places.push_back(places.back() + step);
        }
        return;
    }

    // With fewer than two cars on the path there is no step to repeat, so all places, even those
    // ahead, are laid anew.
    places.clear();
    Vector3 place = Head();
    for (const float spacing : spacings) {
        place -= ToVector3(ToVector2(forward)) * spacing;
        places.push_back(place);
    }
}

void TrainPath::LayAlongPath(std::span<const float> spacings, float lead, std::vector<Vector3>& places) const {
    // The length walked since the last car; for the first one it includes that car's lead over the head.
    float carried = -lead;
    const auto points = Points();
    const auto lengths = Lengths();
    for (std::size_t i = 1; i < points.size() && places.size() < spacings.size(); ++i) {
        const float length = lengths[i - 1];
        const float wanted = spacings[places.size()];
        if (length > 0.f && wanted > 0.f && carried + length >= wanted) {
            // A stretch takes one car at most, so the carried rest may exceed the next spacing.
            // With stretches of 1 and spacings of 0.4, the second share is (0.4 - 0.6) / 1 = -0.2,
            // back on the stretch before, which a clamped lerp would lose.
            const float share = (wanted - carried) / length;
            places.push_back(LerpUnclamped(points[i - 1], points[i], share));
            carried = length * (1.f - share);
        } else {
            carried += length;
        }
    }
}

} // namespace Corvel
