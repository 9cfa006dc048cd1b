#pragma once

#include "backend/client/records/PlayerData.h"
#include "core/async/AsyncBehaviour.h"
#include "engine/async/Task.h"
#include "engine/tween/Tween.h"

#include <array>
#include <optional>
#include <string>

namespace Corvel {

class CanvasGroup;
class Label;
class RectTransform;
class SkinDisplayView;
class SkinModel;

/// One step of a leaderboard's podium: the player's character standing on it, with the name and the score.
class PodiumUI final : public AsyncBehaviour {
public:
    static constexpr float DropDistance = 100.f;
    static constexpr float RevealSeconds = 0.45f;
    /// How much larger than the figures a scaled unit stands.
    static constexpr int ScaledSpritePercent = 130;

    /// `place` is 1, 2 or 3, which sets the height and the colour of the step. The character is drawn at
    /// `sortingOrder`, just over the canvas of its screen.
    static Ref<PodiumUI> Build(Node& parent, int place, int sortingOrder);

    /// Hides the slot below its place, ready to rise.
    void WarmUp();
    /// Shows no one for no player. The score carries the sprite of its unit.
    void Setup(const std::optional<Backend::PlayerData>& playerData, bool isLocal, const std::string& currencySprite,
               bool scaleCurrency);
    bool HasPlayer() const { return _player.has_value(); }
    /// Puts the character of the slot's player on the step, still hidden, and answers its skin: none without a
    /// player, or when the character could not be loaded.
    Task<Handle<SkinModel>> LoadModel(CancellationToken token);
    /// Raises the slot once the delay has passed.
    void Reveal(Handle<SkinModel> skinConfig, float delay, CancellationToken token);
    /// Hides the slot and lets its character go.
    void Release();

    /// The slots are in order of place: each gets the player of its place, or no one.
    using Slots = std::array<Handle<PodiumUI>, 3>;
    /// A row of the three slots, second, first and third from the left, each as wide as the others.
    static Slots BuildRow(Node& parent, int sortingOrder, float height);
    static void SetupAll(const Slots& slots, const Backend::LeaderboardData& view, const std::string& localId,
                         const std::string& currencySprite, bool scaleCurrency);
    /// Loads the three characters, then raises the slots from the third place up, `step` seconds apart; the first
    /// place always. Nothing rises when a player's character cannot be found.
    static Task<> RevealAll(Slots slots, float step, CancellationToken token);

private:
    void OnDispose() override;
    Handle<SkinModel> SkinOfPlayer() const;
    Task<> RevealAsync(Handle<SkinModel> skinConfig, float delay, CancellationToken token);

    Handle<RectTransform> _figure;
    Handle<CanvasGroup> _figureGroup;
    Handle<SkinDisplayView> _character;
    Handle<Label> _name;
    Handle<Label> _score;
    std::optional<Backend::PlayerData> _player;
    bool _isLocal = false;
    Tween _reveal;
};

} // namespace Corvel
