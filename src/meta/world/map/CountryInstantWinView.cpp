/*
 * Fills in and starts the fanfare each time the popup opens: a flag and name for a country, or a
 * crown and a fixed text for a round arena, followed by the animations.
 */
#include "meta/world/map/CountryInstantWinView.h"

#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/canvas/Image.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "meta/levelend/Celebration.h"
#include "meta/world/WorldController.h"

namespace Corvel {

namespace {

constexpr float PercentDelay = 0.25f;
constexpr float RaysDegrees = 60.f;

} // namespace

void CountryInstantWinView::OnOpen() {
    const auto world = ServiceController::Get<WorldController>();
    if (world->IsRoundArena()) {
        _flag->SetSprite(Art::Get("crown"));
        _name->SetTerm("LevelEnd/Perfect");
    } else {
        const auto country = world->CurrentPlayerPlayingCountry();
        _flag->SetSprite(country->RectangleFlag());
        _name->SetText(Localization::Translate("World/Conquered", {{"NAME", country->LocalizedName()}}));
    }
    Celebration::PopIn(*_percent, PercentDelay);
    Celebration::Play(*_confetti, "Fireworks");
    // The turn lasts 2 * 2 = 4 seconds, 15 degrees a second, so the rays are still moving once
    // `Seconds` has gone by.
    Tween::LocalRotate(*_rays, {0.f, 0.f, RaysDegrees}, 2.f * Seconds).Ease(Ease::Linear).Unscaled();
}

} // namespace Corvel
