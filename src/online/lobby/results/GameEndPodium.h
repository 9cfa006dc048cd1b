#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"
#include "online/lobby/pedestals/StandingCharacter.h"

#include <string>

namespace Corvel {

class Image;
class Label;
class MeshRenderer;
class SkinModel;
class SkinView;

/// A step of the results' podium: the character and name of the player of that place. Its shadow shrinks while the
/// character jumps.
class GameEndPodium final : public AsyncBehaviour {
public:
    static constexpr float StepSeconds = 0.5f;

    /// `place` from 1, which sets the step's height.
    static Ref<GameEndPodium> Build(Node& parent, int place, int sortingOrder);

    float ShadowJumpHeightRatio = 0.5f;
    float ShadowMinScale = 0.6f;

    void Initialize(const Handle<SkinModel>& skinModel, const std::string& outfitId, const std::string& playerName,
                    int index);
    void PlayShowAnimation(float delay);
    void Clear();
    void Hide(float hideTime);

    const Handle<SkinView>& Character() const { return _character.View; }
    std::string PlayerName() const;

private:
    void OnLateUpdate() override;
    void OnDispose() override;
    Task<> LoadCharacterAsync(Handle<SkinModel> skinModel, std::string outfitId, int index);
    void RemoveCharacter();

    Handle<Node> _characterContainer;
    Handle<Label> _playerName;
    Handle<Node> _step;
    Handle<Image> _shadow;
    StandingCharacter _character;
    Handle<MeshRenderer> _characterRenderer;
    Tween _scaleUpAnimation;
    Vector3 _shadowBaseScale{1.f};
    bool _shadowBaseScaleCaptured = false;
    bool _updatesShadow = false;
    int _sortingOrder = 0;
};

} // namespace Corvel
