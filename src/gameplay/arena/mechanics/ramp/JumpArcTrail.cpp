/*
 * Keeps recent positions, oldest first, and draws them as a ribbon that is cut back from its tail.
 * Begin has to come first, because Sample ignores positions while the list is empty. BeginLanding
 * switches Tick from a fixed length to a fade, which ends by emptying the list and so hides the
 * ribbon.
 */
#include "gameplay/arena/mechanics/ramp/JumpArcTrail.h"

#include "engine/render/Material.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Template.h"
#include "gameplay/vfx/utilities/VFXUtilities.h"
#include "utils/splines/Bezier.h"

namespace Corvel {

namespace {

constexpr float HeadWidth = 0.9f;
constexpr float MinAirLength = 0.1f;
constexpr float MinFadeSeconds = 0.05f;

} // namespace

Ref<JumpArcTrail> JumpArcTrail::Build(Node& parent) {
    Draft root(parent, "JumpArcTrail");
    auto& arc = root->Add<JumpArcTrail>();
    arc._points.reserve(MaxPoints);
    arc._line = root->Add<LineRenderer>();
    arc._line->SetMaterial(Material::Shared("sprite"));
    arc._line->SetCapVertices(2);
    arc._line->SetCornerVertices(2);
    arc._line->SetWidthMultiplier(HeadWidth);
    arc._line->SetWidthCurve({{0.f, 0.f}, {0.1f, 0.f, 0.f, 3.2f}, {0.32f, 1.f, 0.4f, 0.f}, {1.f, 1.f}});
    arc._line->SetColorGradient(Gradient::Fade({{0.f, 0.3f}, {1.f, 0.9f}}));
    return root.Wake(arc);
}

float JumpArcTrail::Length() const {
    return Bezier::GetApproximatedLength(_points);
}

void JumpArcTrail::Begin(Color color, Vector3 position) {
    _points.assign(1, position);
    _landing.reset();
    _line->SetPositions(_points);
    VFXUtilities::SetStripColor(_line, color);
}

void JumpArcTrail::Sample(Vector3 position) {
    if (!IsVisible()) {
        return;
    }
    if (Distance(_points.back(), position) < MinPointDistance) {
        _points.pop_back();
    } else if (_points.size() == MaxPoints) {
        // Dropping the oldest point keeps the list within the capacity reserved in Build.
        _points.erase(_points.begin());
    }
    _points.push_back(position);
}

void JumpArcTrail::Tick(float airLength, float landFadeSeconds) {
    if (_landing) {
        const float faded = (Time::Now() - _landing->Time) / std::max(landFadeSeconds, MinFadeSeconds);
        // A ribbon 10 long with a fade of 0.4 seconds is cut to 5 after 0.2. Once the time is up
        // the length is 0 or less, and TrimTo clears the list.
        TrimTo(_landing->Length * (1.f - faded));
    } else {
        TrimTo(std::max(airLength, MinAirLength));
    }
    _line->SetPositions(_points);
}

void JumpArcTrail::BeginLanding() {
    _landing = Landing{Time::Now(), std::max(Length(), MinPointDistance)};
}

void JumpArcTrail::TrimTo(float length) {
    if (length <= 0.f) {
        _points.clear();
        return;
    }
    float excess = Length() - length;
    std::size_t first = 0;
    for (; excess > 0.f && first + 1 < _points.size(); ++first) {
        const float segment = Distance(_points[first], _points[first + 1]);
        if (excess < segment) {
            // Cuts inside the segment. With points at 0, 3 and 10 and a length of 5, the excess of
            // 5 uses up the first 3, and the remaining 2 of 7 move the tail to 5. The excess is
            // above 0 here, so the segment cannot be 0.
            _points[first] = Lerp(_points[first], _points[first + 1], excess / segment);
            break;
        }
        excess -= segment;
    }
    _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(first));
}

} // namespace Corvel
