/*
 * Reads and writes a vibration as JSON and samples it at a given time. Sampling interpolates the
 * amplitude and frequency envelopes separately, then lets an emphasis under way replace the result
 * if it is stronger.
 */
#include "engine/haptics/HapticClip.h"

#include "engine/data/JsonSerializer.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr int FormatVersion = 1;

template <typename Point>
float ValueAt(const std::vector<Point>& points, float Point::* value, float time) {
    if (points.empty()) {
        return 0.f;
    }
    const auto after = std::ranges::find_if(points, [&](const Point& point) { return point.time > time; });
    // Outside the points, the value of the nearest end holds.
    if (after == points.begin() || after == points.end()) {
        return (after == points.end() ? points.back() : points.front()).*value;
    }
    // The point before is not later than the time and the one after is, so the divisor is never
    // zero, even where two points share a time. Between 0.2 at 0 s and 0.6 at 1 s, 0.5 s gives
    // 0.4.
    const Point& before = *std::prev(after);
    return std::lerp(before.*value, (*after).*value, (time - before.time) / (after->time - before.time));
}

} // namespace

std::optional<HapticClip> HapticClip::FromJson(std::string_view json) {
    try {
        const Json document = Json::Parse(json);
        return JsonSerializer::FromJson<std::optional<HapticClip>>(document["signals"]["continuous"]["envelopes"]);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

std::string HapticClip::ToJson() const {
    const Json continuous = Json::MakeObject({{"envelopes", JsonSerializer::ToJson(*this, {.IgnoreNulls = true})}});
    return Json::MakeObject({{"version", Json::MakeObject({{"major", FormatVersion}})},
                             {"signals", Json::MakeObject({{"continuous", continuous}})}})
        .Dump();
}

Vibration HapticClip::At(float time) const {
    Vibration felt{ValueAt(amplitude, &AmplitudePoint::amplitude, time),
                   ValueAt(frequency, &FrequencyPoint::frequency, time)};
    for (const AmplitudePoint& point : amplitude) {
        const bool isFelt = point.emphasis && time >= point.time && time < point.time + EmphasisSeconds;
        // The stronger one wins whole, its frequency included; on a tie, what was already felt
        // stays.
        if (isFelt && point.emphasis->amplitude > felt.amplitude) {
            felt = *point.emphasis;
        }
    }
    return felt;
}

} // namespace Corvel
