#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "online/lobby/pedestals/StandingCharacter.h"

#include <string>

namespace Corvel {

namespace Kit {
class Plate;
} // namespace Kit

class Image;
class Label;
class MeshRenderer;
class SkinModel;
class SkinView;
class TweenAnimation;

/// A step of the results' podium: the character and name of the player of that place. Its shadow shrinks while the
/// character jumps.
class GameEndPodium final : public AsyncBehaviour {
public:
    static constexpr float StepSeconds = 0.5f;

    /// `place` from 1, which sets the step's height and colour, and is written on it when `showsPlace`.
    static Ref<GameEndPodium> Build(Node& parent, int place, int sortingOrder, bool showsPlace = true);

    float ShadowJumpHeightRatio = 0.5f;
    float ShadowMinScale = 0.6f;

    void Initialize(const Handle<SkinModel>& skinModel, const std::string& outfitId, const std::string& playerName,
                    int index);
    void PlayShowAnimation(float delay);
    void Clear();
    void Hide(float hideTime);
    /// Paints the step, as a team's podium does in the team's colour.
    void SetStepColor(Color face, Color edge);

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
    Handle<Kit::Plate> _stepFace;
    Handle<Image> _shadow;
    StandingCharacter _character;
    Handle<MeshRenderer> _characterRenderer;
    /// Grows the step from the ground; played backward, it sinks.
    Handle<TweenAnimation> _scaleUpAnimation;
    Vector3 _shadowBaseScale{1.f};
    bool _shadowBaseScaleCaptured = false;
    bool _updatesShadow = false;
    int _sortingOrder = 0;
};

} // namespace Corvel
