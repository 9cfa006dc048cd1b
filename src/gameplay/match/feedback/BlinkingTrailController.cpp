/*
 * Flashes an overlay on the trail of enabled players while they are out of their zone, and marks
 * the spot of a trail hit with a cross and a fading copy of the trail. EnableForPlayer creates the
 * overlay and subscribes to the zone events; leaving a zone starts a routine that blinks ever
 * faster, and entering one stops it. The hit display runs apart from this on tweens: its trail
 * copy is made for each hit and destroyed after the fade, while the single cross is reused.
 */
#include "gameplay/match/feedback/BlinkingTrailController.h"

#include "engine/art/Art.h"
#include "engine/async/Waits.h"
#include "engine/render/renderers/LineRenderer.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Template.h"
#include "gameplay/match/feedback/TrailHighlight.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"

#include <algorithm>

namespace Corvel {
namespace {

constexpr Color BlinkColor = Colors::Red.WithAlpha(0.5f);
constexpr Color LightBlinkColor = Colors::White.WithAlpha(0.7f);
/// A trail whose hue lies within this share of the circle from red, and is this saturated, counts as red.
constexpr float RedHueReach = 0.08f;
constexpr float RedSaturation = 0.35f;
constexpr float SingleBlinkDuration = 0.4f;
constexpr float StartInterval = 5.f;
constexpr float MinInterval = 0.4f;
constexpr float IntervalAfterFailedChecks = 0.1f;
constexpr float TimeUntilMinInterval = 15.f;
constexpr float DistanceUntilMinInterval = 40.f;

constexpr float OverlayZ = -0.05f;
constexpr int RoundingVertices = 4;
constexpr float HighlightCore = 0.35f;
constexpr float HighlightFeather = 5.f;
constexpr float SegmentHoldSeconds = 1.25f;
constexpr float WholeHoldSeconds = 0.75f;
constexpr float FadeSeconds = 0.5f;

constexpr float CrossSize = 2.6f;
constexpr float CrossLead = 0.5f;
constexpr float CrossHoldSeconds = 1.5f;
constexpr float PopSeconds = 0.25f;

void LayAlong(LineRenderer& line, PointSpan points) {
    line.SetPositionCount(static_cast<int>(points.size()));
    for (int i = 0; i < line.PositionCount(); ++i) {
        line.SetPosition(i, ToVector3(points[i], OverlayZ));
    }
}

void Paint(LineRenderer& line, Color color) {
    line.SetColors(color, color);
}

// The sine makes the interval shrink quickly at first and level off later. By time, 5 seconds
// outside are a third of the way, the sine of 30 degrees is 0.5, and the interval is 2.7 seconds;
// from 15 seconds on it stays at 0.4.
float BlinkInterval(const IPlayer& player, BlinkType type, float secondsOutside) {
    const float progress = type == BlinkType::Time ? secondsOutside / TimeUntilMinInterval
                                                   : PolylineLength(player.Points()) / DistanceUntilMinInterval;
    return Math::Lerp(StartInterval, MinInterval, std::sin(Math::Clamp01(progress) * Math::Pi / 2.f));
}

/// Red, unless the trail is red itself: there red barely shows, and the trail flashes light instead.
Color BlinkColorFor(const IPlayer& player) {
    const Ref<IVfxColorProvider> colors = player.VfxColorProvider();
    if (!colors) {
        return BlinkColor;
    }
    const Vector3 hsv = colors->GetVfxColor(VfxColorType::DefaultTrailColor).ToHsv();
    // Hue is a circle with red at both 0 and 1, so the shorter way round counts: a hue of 0.95 is
    // 0.05 from red.
    const float fromRed = std::min(hsv.x, 1.f - hsv.x);
    return fromRed < RedHueReach && hsv.y > RedSaturation ? LightBlinkColor : BlinkColor;
}

Task<> PerformSingleBlink(Handle<IPlayer> player, Handle<LineRenderer> overlay) {
    constexpr float HalfBlink = SingleBlinkDuration / 2.f;
    const Color color = player ? BlinkColorFor(*player) : BlinkColor;
    // The player can vanish between frames, so its handle is tested before each use. The points
    // are laid again every frame to keep up with the growing trail.
    for (float elapsed = 0.f; elapsed < SingleBlinkDuration && player; elapsed += Time::Delta()) {
        LayAlong(*overlay, player->Points());
        // Opacity climbs to the colour's own alpha at 0.2 seconds and falls back: for red, 0.25 at
        // 0.1 seconds, 0.5 at 0.2 and 0.25 at 0.3.
        Paint(*overlay, color.WithAlpha(color.a * Math::PingPong(elapsed, HalfBlink) / HalfBlink));
        co_await Wait::NextFrame();
    }
    overlay->SetPositionCount(0);
}

/// Keeps the line as it is for a while, and then fades and destroys it.
void FadeAway(const Tween& sequence, LineRenderer& line, const Gradient& colors, float holdSeconds) {
    // Each step scales a fresh copy of the original alphas, so the fade does not compound:
    // halfway, 0.5 becomes 0.25. The gradient is captured by value because the tween runs on after
    // this function returns.
    const auto fade = [&line, colors](float progress) {
        std::vector keys(colors.AlphaKeys().begin(), colors.AlphaKeys().end());
        for (GradientAlphaKey& key : keys) {
            key.alpha *= 1.f - progress;
        }
        Gradient faded = colors;
        faded.SetAlphaKeys(std::move(keys));
        line.SetColorGradient(std::move(faded));
    };
    sequence.AppendInterval(holdSeconds)
        .Append(Tween::Progress(&line, FadeSeconds, fade).Ease(Ease::InQuad))
        .OnKill(&line, [&line] { Destroy(line.Owner()); });
}

} // namespace

Ref<BlinkingTrailController> BlinkingTrailController::Build(Node& parent) {
    Draft root(parent, "BlinkingTrailController");
    auto& controller = root->Add<BlinkingTrailController>();
    controller._redCross = root->CreateChild("RedCross", /*active=*/false);
    auto& cross = controller._redCross->Add<SpriteRenderer>();
    cross.SetSprite(Art::Get("close"));
    cross.SetSize(Vector2(CrossSize));
    cross.SetColor(Color::Hex(0xE8202F));
    cross.SetSortingOrder(1);
    return root.Wake(controller);
}

BlinkingTrailController::Blinker* BlinkingTrailController::Find(const Handle<IPlayer>& player) {
    const auto found =
        std::ranges::find_if(_blinkers, [&](const Blinker& blinker) { return blinker.Player == player; });
    // The pointer leads into the vector and is void once another blinker is added.
    return found == _blinkers.end() ? nullptr : &*found;
}

void BlinkingTrailController::EnableForPlayer(IPlayer& player, BlinkType type) {
    // Leaving early also keeps the zone events from being subscribed twice.
    if (Find(player)) {
        return;
    }
    _blinkers.push_back({.Player = player, .Type = type, .Overlay = CreateLine("Blink", player.CurrentScale())});
    player.EnteredZone.Subscribe(this, &BlinkingTrailController::OnZoneEntered);
    player.ExitedZone.Subscribe(this, &BlinkingTrailController::OnZoneExited);
}

void BlinkingTrailController::OnZoneExited(const Handle<IPlayer>& player, ZoneInfo zone) {
    Blinker* blinker = Find(player);
    // Enemy zones neither start nor stop the blinking, and a routine that is still running is not
    // started a second time.
    if (blinker && zone != ZoneInfo::Enemy && !blinker->Routine.IsPending()) {
        blinker->Routine = StartRoutine(BlinkRoutine(player, blinker->Type, blinker->Overlay));
    }
}

void BlinkingTrailController::OnZoneEntered(const Handle<IPlayer>& player, ZoneInfo zone) {
    Blinker* blinker = Find(player);
    if (blinker && zone != ZoneInfo::Enemy) {
        blinker->Routine.Stop();
        // Stopping the routine in mid-blink skips its own cleanup, so the overlay is emptied here.
        blinker->Overlay->SetPositionCount(0);
    }
}

// Takes the handles by value rather than a Blinker, which moves when the vector grows.
Task<> BlinkingTrailController::BlinkRoutine(Handle<IPlayer> player, BlinkType type, Handle<LineRenderer> overlay) {
    const float startTime = Time::Now();
    float lastBlinkTime = startTime;
    while (player) {
        if (Time::Now() - lastBlinkTime >= BlinkInterval(*player, type, Time::Now() - startTime)) {
            co_await PerformSingleBlink(player, overlay);
            // The pause counts from the end of a blink, so at full pace 0.4 seconds of blinking
            // alternate with about 0.4 of rest.
            lastBlinkTime = Time::Now();
        } else {
            co_await Wait::Seconds(IntervalAfterFailedChecks);
        }
    }
}

LineRenderer& BlinkingTrailController::CreateLine(std::string name, float width) {
    auto& line = Owner().CreateChild(std::move(name)).Add<LineRenderer>();
    line.SetAlignment(StripAlignment::Flat);
    line.SetWidthMultiplier(width);
    line.SetCapVertices(RoundingVertices);
    return line;
}

void BlinkingTrailController::ShowTrailAndRedCross(const Handle<Node>& target,
                                                   const Handle<PlayerTrailView>& sourceTrail, bool useSegment) {
    if (!target || !sourceTrail) {
        return;
    }
    const Vector3 impact = target->Position() + target->Up() * CrossLead + Vector3(0.f, 0.f, OverlayZ);
    ShowRedCross(impact);

    std::vector<Vector2> points;
    for (int i = 0; i < sourceTrail->PointCount(); ++i) {
        points.push_back(ToVector2(sourceTrail->GetPosition(i)));
    }
    const Color trailColor = sourceTrail->GetTrailColor();
    LineRenderer& clone = CreateLine("Trail_Clone", target->LocalScale().x);
    LayAlong(clone, points);
    const Tween sequence = Tween::Sequence().Link(clone.Owner());
    // No gradient comes back when the stretch has no room on the trail; the whole trail is then
    // highlighted as if no segment had been asked for.
    const auto segment = useSegment ? TrailHighlight::SegmentGradient(points, ToVector2(impact), HighlightCore,
                                                                      HighlightFeather, trailColor, Colors::Red)
                                    : std::nullopt;
    if (segment) {
        clone.SetColorGradient(*segment);
        FadeAway(sequence, clone, *segment, SegmentHoldSeconds);
        return;
    }
    Paint(clone, trailColor);
    // Turns from the trail's own colour to red in 0.25 seconds, holds for 0.75 and fades for 0.5.
    sequence.Append(Tween::Value(&clone, trailColor, BlinkColor, PopSeconds, [&clone](Color to) { Paint(clone, to); }));
    FadeAway(sequence, clone, Gradient::Between(BlinkColor, BlinkColor), WholeHoldSeconds);
}

void BlinkingTrailController::ShowRedCross(Vector3 position) {
    Node& cross = *_redCross;
    cross.SetActive(true);
    cross.SetPosition(position);
    cross.SetLocalScale(0.f);
    // A hit during an earlier display would otherwise leave two tweens driving the same scale.
    _redCrossTween.Kill();
    _redCrossTween = Tween::Sequence()
                         .Append(Tween::Scale(cross, 1.f, PopSeconds))
                         .AppendInterval(CrossHoldSeconds)
                         .Append(Tween::Scale(cross, 0.f, PopSeconds).Ease(Ease::InQuad));
}

} // namespace Corvel
