/*
 * Ties together the island, the character on it, and the flag or stadium that marks the place.
 * Each change of ground goes through SetGround, which hides both markers, and the caller then
 * brings back the one it wants. Progress runs through SetFill, so the paint and the percentage
 * stay in step. The character's size and position are taken from the island again in each late
 * update.
 */
#include "meta/levelend/country/CountryView.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "meta/levelend/country/CountryProgressIndicatorView.h"
#include "meta/levelend/country/IslandGraphic.h"
#include "meta/world/WorldCountryGeometryResolver.h"
#include "meta/world/WorldLeagueController.h"
#include "meta/world/WorldV3CountryModel.h"
#include "skins/model/SkinModel.h"

namespace Corvel {

namespace {

constexpr int CirclePoints = 96;
/// A circle that is seen at a slant.
constexpr Vector2 CircleRadii{80.f, 58.f};
constexpr float FillSeconds = 0.6f;
constexpr float RiseScale = 0.85f;
constexpr float RiseSeconds = 0.45f;
/// In a lower rectangle the character shrinks with the island.
constexpr float RoomyHeight = 760.f;
/// The feet stand below the middle, so that the body is over it.
constexpr Vector2 FeetOffset{0.f, -40.f};

} // namespace

void CountryView::SetCountry(const Handle<WorldV3CountryModel>& country, bool showFlag) {
    // Comes first, since SetGround hides the pole that the last line may show.
    SetGround(ServiceController::Get<WorldCountryGeometryResolver>()->GetPoints(country));
    _flag->SetSprite(country->RectangleFlag());
    // A country without a flag sprite gets no bare pole, even when the flag is asked for.
    _flagPole->SetActive(showFlag && _flag->GetSprite());
}

Task<> CountryView::SetStadium(bool showRank, StadiumView::StadiumState state) {
    SetCircle();
    // Built on first use and kept from then on. Later grounds only deactivate it, which is why it
    // is activated again below.
    if (!_stadium) {
        _stadium = StadiumView::Build(_group->Owner());
    }
    const auto league = ServiceController::Get<WorldLeagueController>();
    _stadium->Owner().SetActive(true);
    _stadium->SetCrownCount(league->CrownCount());
    _stadium->SetRank(league->WorldRank());
    _stadium->SetShowRank(showRank && state == StadiumView::StadiumState::Home);
    co_return;
}

void CountryView::SetCircle() {
    std::vector<Vector2> outline;
    for (int i = 0; i < CirclePoints; ++i) {
        // Steps of 3.75 degrees, counter-clockwise as SetOutline wants it. The last point isn't a
        // repeat of the first, as the outline closes itself.
        const float angle = glm::radians(360.f * static_cast<float>(i) / CirclePoints);
        outline.push_back(CircleRadii * Vector2(std::cos(angle), std::sin(angle)));
    }
    SetGround(std::move(outline));
}

void CountryView::SetGround(std::vector<Vector2> outline) {
    _island->SetOutline(std::move(outline));
    _flagPole->SetActive(false);
    if (_stadium) {
        _stadium->Owner().SetActive(false);
    }
}

void CountryView::SetSkin(const Handle<SkinModel>& skin, SkinShowMode mode) {
    _island->SetPaint(skin->ZoneColor());
    _skinDisplay->SetSkin(skin, mode).Forget();
}

void CountryView::SetProgress(float fill, bool instantly) {
    // An older tween would go on overwriting the new value, also after an instant change.
    _filling.Kill();
    if (instantly) {
        SetFill(fill);
    } else {
        // Starts from the fill on show, so a change in mid-course goes on without a jump.
        _filling =
            Tween::Value(this, _island->Fill(), fill, FillSeconds, [this](float now) { SetFill(now); }).Unscaled();
    }
}

void CountryView::SetFill(float fill) {
    _island->SetFill(fill);
    _indicator->SetFill(fill);
}

void CountryView::Show() {
    // Stops an unfinished rise before the scale is set back to 0.85 for the new one.
    Tween::KillAll(_group->Owner());
    Tween::Scale(_group->Owner(), 1.f, RiseSeconds).From(Vector3(RiseScale)).Ease(Ease::OutBack).Unscaled();
}

void CountryView::SetEnabled(bool isEnabled) {
    Owner().SetActive(isEnabled);
}

void CountryView::SetAlpha(float alpha) {
    _group->SetAlpha(alpha);
}

void CountryView::SetShadowColors(const Color& country, const Color& character) {
    _island->SetShadowColor(country);
    _skinDisplay->SetShadowColor(character);
}

void CountryView::SetLocalY(float y) {
    RectTransform::Of(_group->Owner()).SetAnchoredPosition({0.f, y});
}

float CountryView::LandHeightIn(Vector2 size) const {
    return _island->LandHeightIn(size);
}

void CountryView::OnLateUpdate() {
    // The root softens the shrinking: at a height of 380, half of the roomy one, the character
    // keeps about 0.71 of its size. Above 760 it grows no further.
    _skinDisplay->SetScale(std::sqrt(Math::Clamp01(_island->GetRect().height / RoomyHeight)));
    RectTransform::Of(_skinDisplay->Owner()).SetAnchoredPosition(_island->StandPoint() + FeetOffset);
}

} // namespace Corvel
