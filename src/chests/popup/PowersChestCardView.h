/*
 * Declares two card views of the chest popup: a dealt card, which is given its data and then
 * animated by a task, and a cursor card, which is given a character and later asked to turn over.
 * The static Build of each view fills in the private handles that its other methods work on, so a
 * view has to be made there before SetData is called. Both keep a skin icon handle and a
 * cancellation source of their own as state.
 */
#pragma once

#include "characters/config/CharactersConfiguration.h"
#include "chests/cards/PowersChestOpenModel.h"
#include "core/async/AsyncBehaviour.h"
#include "engine/assets/AssetHandle.h"
#include "engine/async/Task.h"
#include "engine/math/Vector.h"

#include <array>
#include <vector>

namespace Corvel {

class Animator;
class CanvasGroup;
class CharacterSelectionCardBackgroundView;
class Image;
class Label;
class SkinModel;
class Sprite;

/// The card art of one rarity.
struct CardRarityModel {
    // RarityArt fills this struct by position, so the order of the fields matters: swapping two of
    // the colours would still compile and would recolour the cards.
    CharacterRarityType Rarity = CharacterRarityType::Common;
    Color CardBackSide;
    Color CardBackground;
    Color CardLockedBackground;
};

/// One dealt card of a chest: a character's portrait with its cards counting up, or what is paid in place of cards.
class PowersChestCardView final : public AsyncBehaviour {
public:
    static constexpr float ShineInterval = 3.f;
    static Ref<PowersChestCardView> Build(Node& parent);

    void SetData(const PowersChestCharacterModel& character, CancellationToken token);
    Task<> Animate(CancellationToken token);
    /// A currency card counts back to nothing as it is paid out.
    void Countdown();
    void MakeUpgradeable();
    void OnPlayShine(Vector2 delayFactor);

    // With _newCards at 5 and _currentCards at 12 this gives 17. Both start at 0, and so does the
    // sum.
    int TotalCards() const { return _newCards + _currentCards; }
    // The reference points into the view, so a caller that may outlive the card needs a copy.
    const PowersChestCharacterModel& Data() const { return _data; }
    Ref<Sprite> SkinIcon() const;

private:
    void OnUpdate() override;
    void OnDispose() override;
    Task<> LoadPortrait(Handle<SkinModel> skin, CancellationToken token);
    Task<> PlayShineAsync(Vector2 delayFactor);
    int GainedTarget() const;

    Handle<Image> _classImage;
    std::vector<Handle<Image>> _characterImages;
    Handle<Image> _currencyIcon;
    Handle<Image> _fillbar;
    Handle<Label> _totalCardsText;
    Handle<Label> _cardsText;
    Handle<CanvasGroup> _glowCanvasGroup;
    std::vector<std::string> _classSprites;
    Handle<CharacterSelectionCardBackgroundView> _cardImage;
    Handle<Image> _lockedCardImage;
    Handle<Image> _hologramCardImage;
    Handle<Node> _locked;
    Handle<Node> _unlocked;
    Handle<CanvasGroup> _fullbarGlow;
    Handle<CanvasGroup> _fullbarCanvasGroup;
    Handle<Animator> _upgradeArrow;
    Handle<Node> _uiShiny;
    Vector2 _shineDelayFactor{0.75f, 0.5f};
    Handle<Node> _bubbleView;
    std::vector<float> _scaleForCurrencies;
    std::vector<CardRarityModel> _rarityModels;
    int _newCards = 0;
    int _currentCards = 0;
    int _requiredCards = 0;
    float _lastShineTime = 0.f;
    PowersChestCharacterModel _data;
    AnyAssetHandle _skinIconHandle;
    CancellationSource _main;
};

/// The card that flies to the middle and turns over to reveal a new character.
class PowersChestCursorCardView final : public AsyncBehaviour {
public:
    static Ref<PowersChestCursorCardView> Build(Node& parent);

    void SetData(Handle<SkinModel> character, std::string classImage, Ref<Sprite> preloadedSkinIcon,
                 CharacterRarityType rarity);
    // Raises a flag and returns at once: the card does not turn within this call, and a repeated
    // request changes nothing while the flag is still up.
    void RequestReveal() { _revealRequested = true; }
    void Reveal();
    void FadeOut(float duration);

private:
    void OnUpdate() override;
    void OnDispose() override;
    Task<> LoadPortrait(Handle<SkinModel> skin, CancellationToken token);

    Handle<CanvasGroup> _canvasGroup;
    Handle<Node> _front;
    Handle<Node> _back;
    Handle<Node> _lockedCard;
    Handle<Node> _revealCard;
    // Build adds two images, and their order counts for code that picks them by index: first the
    // dark one of the locked card, then the one in full colour of the reveal card.
    std::vector<Handle<Image>> _portraits;
    Handle<Image> _classImage;
    std::vector<CardRarityModel> _rarityModels;
    Handle<Image> _cardImage;
    Handle<Image> _lockedCardImage;
    Handle<Image> _cardBackImage;
    Handle<Label> _rarityText;
    bool _revealRequested = false;
    bool _revealed = false;
    AnyAssetHandle _skinIconHandle;
    CancellationSource _main;
};

} // namespace Corvel
