/*
 * Shows one player on a podium step. Initialize sets the name at once and starts a coroutine that
 * loads the character and holds it still until its turn to celebrate. Late updates then shrink the
 * shadow while the character is off the ground, until Hide stops them. Both a new load and Clear
 * go through RemoveCharacter, so a podium can be filled again.
 */
#include "online/lobby/results/GameEndPodium.h"

#include "engine/canvas/Image.h"
#include "engine/render/renderers/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "online/lobby/pedestals/StandingCharacter.h"
#include "skins/view/SkinView.h"
#include "ui/kit/parts/Plate.h"
#include "utils/timeline/TweenAnimation.h"

#include <algorithm>

namespace Corvel {

void GameEndPodium::Initialize(const Handle<SkinModel>& skinModel, const std::string& outfitId,
                               const std::string& playerName, int index) {
    _playerName->SetText(playerName);
    LoadCharacterAsync(skinModel, outfitId, index).Forget();
    _updatesShadow = true;
}

std::string GameEndPodium::PlayerName() const {
    return _playerName->Text();
}

// The skin handle and outfit id are taken by value because the coroutine goes on after Initialize
// has returned. With no skin, or a load that gives no view, the step keeps its name and stands
// empty.
Task<> GameEndPodium::LoadCharacterAsync(Handle<SkinModel> skinModel, std::string outfitId, int index) {
    const CancellationToken token = InitMainTokenSource();
    RemoveCharacter();
    if (!skinModel) {
        co_return;
    }
    StandingCharacter character = co_await StandingCharacter::LoadAsync(skinModel, outfitId, _characterContainer,
                                                                        Owner().Layer(), _sortingOrder, token);
    if (!character.View) {
        co_return;
    }
    _character = std::move(character);
    const auto& renderers = _character.View->AllSkinnedMeshRenderers();
    _characterRenderer = renderers.empty() ? Handle<MeshRenderer>{} : renderers.front();
    _character.View->SetCharacterAnimatorEnabled(false);
    // The podiums come to life one after another.
    co_await Delay(static_cast<float>(index) * StepSeconds, token, /*ignoreTimeScale=*/true);
    // Clear may have removed the character during the wait, so the view is tested again.
    if (_character.View) {
        _character.View->SetCharacterAnimatorEnabled(true);
        _character.View->PlayCelebration();
    }
}

void GameEndPodium::RemoveCharacter() {
    // Dropping the renderer first makes OnLateUpdate return early until another character is
    // loaded.
    _characterRenderer = {};
    if (_shadowBaseScaleCaptured && _shadow) {
        _shadow->Owner().SetLocalScale(_shadowBaseScale);
    }
    _character.Remove(_characterContainer);
}

void GameEndPodium::PlayShowAnimation(float delay) {
    if (_scaleUpAnimation) {
        // Hide leaves its own speed in these shared options, so the rise has to reset it.
        _scaleUpAnimation->Options().speed = 1.f;
        _scaleUpAnimation->SetDelay(delay).Play();
    }
}

void GameEndPodium::Clear() {
    InitMainTokenSource();
    ClearMainTokenSource();
    _playerName->SetText({});
    RemoveCharacter();
}

void GameEndPodium::SetStepColor(Color face, Color edge) {
    if (_stepFace) {
        _stepFace->SetTone({face, edge});
    }
}

void GameEndPodium::Hide(float hideTime) {
    // Late updates would otherwise overwrite the scale that the tween below is bringing to zero.
    _updatesShadow = false;
    if (_scaleUpAnimation && hideTime > 0.f) {
        // The same rise, run backward in the time given.
        _scaleUpAnimation->EnsureDuration();
        // A rise of 0.35 s hidden in 0.15 s runs at about 2.33 times its speed.
        _scaleUpAnimation->Options().speed = _scaleUpAnimation->Duration() / hideTime;
        _scaleUpAnimation->PlayBackward();
    }
    if (_shadow) {
        Tween::Scale(_shadow->Owner(), 0.f, hideTime).Unscaled();
    }
}

void GameEndPodium::OnLateUpdate() {
    if (!_updatesShadow || !_shadow || !_characterRenderer) {
        return;
    }
    Node& shadow = _shadow->Owner();
    // The base scale is read once, before the first shrink; reading it again later could take a
    // shrunken scale as the base.
    if (!std::exchange(_shadowBaseScaleCaptured, true)) {
        _shadowBaseScale = shadow.LocalScale();
    }
    const Bounds bounds = _characterRenderer->WorldBounds();
    const float height = bounds.Size().y * ShadowJumpHeightRatio;
    // With bounds 200 high and a ratio of 0.5, feet 50 above the shadow give t = 0.5 and a scale
    // of 1 + 0.5 * (0.6 - 1) = 0.8. Flat bounds give 0, which avoids a division by zero.
    const float t = height > 0.f ? std::clamp((bounds.min.y - shadow.Position().y) / height, 0.f, 1.f) : 0.f;
    shadow.SetLocalScale(_shadowBaseScale * (1.f + t * (ShadowMinScale - 1.f)));
}

void GameEndPodium::OnDispose() {
    _character.Lease.Dispose();
}

} // namespace Corvel
