/*
 * Places, names and fades one player's tag. Bind attaches it to a player, and CleanUp puts it back
 * to a neutral, unpresented state. The late update turns a presented tag to the camera and then
 * slides it sideways to stay on the screen. NameTagStacking runs later in the frame, reads
 * UnliftedPlacement and drives the lift and the fade. Slide and lift are kept apart and meet in
 * PlaceCanvas, which sets the canvas's position from both.
 */
#include "ui/playerhud/PlayerHudView.h"

#include "appservices/localization/LanguageManager.h"
#include "core/camera/MainCameraController.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/camera/FollowTarget.h"
#include "ui/texts/LegibleColor.h"

#include <algorithm>
#include <cmath>

namespace Corvel {

namespace {

constexpr float SmallScale = 2.f;
constexpr float LargeScale = 4.f;
constexpr float SmallOffsetZ = -10.f;
constexpr float LargeOffsetZ = -15.f;

} // namespace

void PlayerHudView::Bind(const Handle<Node>& followTarget) {
    Owner().SetActive(true);
    Owner().SetLocalScale(1.f);
    FaceCamera();
    _followTarget->SetTarget(followTarget);
    // Placed at once, rather than left where its last player stood.
    if (followTarget) {
        Owner().SetPosition(followTarget->Position() + _followTarget->offset);
    }
}

void PlayerHudView::SetPresented(bool presented) {
    _isPresented = presented;
    RefreshCanvas();
}

void PlayerHudView::RefreshCanvas() const {
    _canvas->SetEnabled(_isPresented);
}

void PlayerHudView::CleanUp() {
    // A name still waiting for its font would otherwise land on the tag after it had been given
    // back.
    _nameUpdate.Stop();
    // Cleared before ApproachLift, whose PlaceCanvas writes the slide along with the lift.
    _slide = 0.f;
    ApproachLift(0.f, 1.f);
    ApproachGivingWay(false, 1.f);
    _followTarget->SetTarget(nullptr);
    // Restored before UpdateScaleOffset, which sets only the depth: the other way round, the old
    // offset would overwrite it.
    if (_baseOffset) {
        _followTarget->offset = *std::exchange(_baseOffset, std::nullopt);
    }
    UpdateScaleOffset(1.f);
    Owner().SetLocalScale(1.f);
    // Bind does not undo this, so a tag rented again must also be presented again.
    SetPresented(false);
}

void PlayerHudView::SetName(std::string text) {
    // An earlier name that still waits for its font must not land on top of this one.
    _nameUpdate.Stop();
    _nameUpdate = UpdateName(std::move(text));
}

Task<> PlayerHudView::UpdateName(std::string text) {
    if (_languageManager.TryGet()) {
        co_await _languageManager->EnsureFontForText(text);
    }
    // The label may have gone while the font loaded.
    if (_nameText) {
        _nameText->SetText(text);
    }
}

const std::string& PlayerHudView::GetName() const {
    return _nameText->Text();
}

void PlayerHudView::SetColor(const Color& color) const {
    _nameText->SetColor(LegibleOnInk(color));
}

void PlayerHudView::SetFont(Font& font) const {
    _nameText->SetFont(font);
}

void PlayerHudView::SetNameVisible(bool isVisible) const {
    _namePlate->SetActive(isVisible);
}

std::optional<PlayerHudView::ScreenPlacement> PlayerHudView::UnliftedPlacement(const Camera& camera) const {
    if (!_isPresented || !_namePlate->ActiveInHierarchy() || _nameText->Text().empty()) {
        return std::nullopt;
    }
    const Handle<Node>& target = _followTarget->Target();
    // Taken from the player rather than from the canvas, so that the current lift and slide do not
    // feed back into the result.
    const Vector3 base = target ? target->Position() + _followTarget->offset : Owner().Position();
    const Quaternion facing = Owner().Rotation();
    // A view may scale the whole tag to keep it one size on screen: lifts are measured in the tag's own units.
    const float scale = Owner().WorldScale().y;
    const Vector3 center = base + facing * Vector3(0.f, -TagDrop * scale, 0.f);
    const Vector3 onScreen = camera.WorldToScreenPoint(center);
    const Vector3 aboveOnScreen = camera.WorldToScreenPoint(center + facing * Vector3(0.f, scale, 0.f));
    const float pixelsPerUnit = aboveOnScreen.y - onScreen.y;
    // A tag behind the camera or seen edge-on has no usable size, and the stacking divides by
    // these pixels.
    if (onScreen.z <= 0.f || std::abs(pixelsPerUnit) < 1e-3f) {
        return std::nullopt;
    }
    // Screens that count down are turned over, so that a lift always counts up.
    const float up = pixelsPerUnit > 0.f ? 1.f : -1.f;
    // The name's line may stand a little over its plate.
    const Vector2 canvasSize =
        glm::max(RectTransform::Of(*_namePlate).Size(), RectTransform::Of(_nameText->Owner()).Size());
    // At 40 pixels a unit, 240 canvas units are 240 * 40 / 48 = 200 pixels.
    const Vector2 size = canvasSize * (std::abs(pixelsPerUnit) / CanvasUnitsPerUnit);
    const float slide = SlideOntoScreen(onScreen.x, size.x, camera.PixelSize().x);
    // The pixels that one of the tag's own units takes across the screen, signed, as the screen may run either way.
    const float pixelsAcross = camera.WorldToScreenPoint(center + facing * Vector3(scale, 0.f, 0.f)).x - onScreen.x;
    return ScreenPlacement{.box = {.center = {onScreen.x + slide, up * onScreen.y}, .size = size},
                           .pixelsPerUnit = std::abs(pixelsPerUnit),
                           .slide = std::abs(pixelsAcross) < 1e-3f ? 0.f : slide / pixelsAcross};
}

// On a screen 1080 wide the margin is 36, so a tag 200 wide keeps its middle between 136 and 944:
// a middle at 50 slides by 86. At -100 it would need 236 but gets 136 at most, and so leaves with
// its player.
float PlayerHudView::SlideOntoScreen(float center, float width, float screenWidth) {
    const float half = 0.5f * width;
    const float margin = EdgeMargin * screenWidth;
    // A tag wider than the room between the margins stands in the middle.
    const float least = std::min(margin + half, 0.5f * screenWidth);
    const float most = std::max(screenWidth - margin - half, 0.5f * screenWidth);
    // The tag goes out with a player who leaves, rather than wait at the side for one who is gone.
    const float farthest = half + margin;
    return std::clamp(std::clamp(center, least, most) - center, -farthest, farthest);
}

void PlayerHudView::KeepOnScreen() {
    const Camera* camera = _mainCamera.TryGet() ? _mainCamera->GetCamera().Get() : nullptr;
    const std::optional<ScreenPlacement> placement = camera ? UnliftedPlacement(*camera) : std::nullopt;
    const float slide = placement ? placement->slide : 0.f;
    if (slide != _slide) {
        _slide = slide;
        PlaceCanvas();
    }
}

void PlayerHudView::ApproachLift(float lift, float step) {
    // Moves a share of what remains: from 0 towards 10, steps of 0.5 give 5 and then 7.5, while a
    // step of 1 arrives at once.
    _lift += (lift - _lift) * std::clamp(step, 0.f, 1.f);
    PlaceCanvas();
}

void PlayerHudView::PlaceCanvas() const {
    RectTransform::Of(_canvas->Owner()).SetAnchoredPosition({_slide, -TagDrop + _lift});
}

void PlayerHudView::ApproachGivingWay(bool givingWay, float step) {
    const float alpha = _fade->Alpha();
    _fade->SetAlpha(alpha + ((givingWay ? 0.f : 1.f) - alpha) * std::clamp(step, 0.f, 1.f));
}

void PlayerHudView::SetProfilePicture(Ref<Sprite> sprite) {
    _profilePictureImage->SetSprite(std::move(sprite));
    // Comes after the sprite is set, because the picture shows only when it has one.
    SetProfilePictureEnabled(true);
}

void PlayerHudView::SetProfilePictureEnabled(bool isEnabled) const {
    const bool allowsPictures = !FeatureManager::Configuration().GameplayReskin.IsEnabled();
    _profilePictureContainer->SetActive(isEnabled && allowsPictures && _profilePictureImage->GetSprite());
}

void PlayerHudView::SetViewRoll(Quaternion roll) {
    // Kept from the first call on, so a roll of 30 degrees followed by one of 40 gives 40, not 70.
    _baseOffset = _baseOffset.value_or(_followTarget->offset);
    _followTarget->offset = roll * *_baseOffset;
}

void PlayerHudView::UpdateScaleOffset(float currentScale) const {
    // A scale of 2 gives a depth of -10 and one of 4 gives -15; 3 lies halfway, at -12.5.
    const float growth = Math::InverseLerp(SmallScale, LargeScale, currentScale);
    _followTarget->offset.z = Math::Lerp(SmallOffsetZ, LargeOffsetZ, growth);
}

void PlayerHudView::OnLateUpdate() {
    if (_isPresented) {
        // Goes first, as the placement reads the tag's rotation.
        FaceCamera();
        KeepOnScreen();
    }
}

void PlayerHudView::FaceCamera() const {
    if (_mainCamera.TryGet()) {
        Owner().SetRotation(_mainCamera->GetCamera()->Owner().Rotation());
    }
}

} // namespace Corvel
