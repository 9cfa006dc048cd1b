#pragma once

#include "chests/ChestType.h"
#include "core/async/VandorBehaviour.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/tween/Tween.h"

#include <array>
#include <string>
#include <vector>

namespace Corvel {

class CanvasGroup;
class Image;
class Label;
class ParticleImage;
class RectTransform;

/// What the chest's animation clips announce.
class ChestsAnimationListener final : public Component {
public:
    Event<> ChestAppeared;
    Event<> ChestOpened;
    Event<> ChestClosed;
    Event<> RotateChest;

    void CallChestAppeared() { ChestAppeared.Raise(); }
    void CallChestOpened() { ChestOpened.Raise(); }
    void CallChestClosed() { ChestClosed.Raise(); }
    void CallRotateChest() { RotateChest.Raise(); }
    void CallLightHaptic() const;
    void CallMediumHaptic() const;
    void CallHeavyHaptic() const;
};

/// A coins, gems or skin chest, which shakes harder with each tap.
class ChestView final : public Component {
public:
    std::vector<Handle<Node>> _coinChestObjects;
    std::vector<Handle<Node>> _gemChestObjects;
    std::vector<Handle<Node>> _skinChestObjects;
    Handle<ChestsAnimationListener> _animationListener;
    Handle<Node> _chestTransform;
    /// By chest type.
    std::vector<std::string> _glowSprites;
    Handle<Image> _glowImage;

    void Init(ChestType type);
    void IncreaseStep() { ++_step; }
    void Rotate();
    int Step() const { return _step; }

private:
    void OnStart() override;
    void OnDestroy() override;

    Vector3 _initialRotation{0.f};
    int _step = 0;
};

/// The full-screen backdrop of a coins, gems or skin chest.
class ChestsBackgroundView final : public Component {
public:
    Handle<CanvasGroup> _canvasGroup;
    Handle<ParticleImage> _particleSystem;
    Handle<Image> _mainImage;
    Handle<Image> _rushImage;
    /// Art keys, by chest: coins, gems, skin.
    std::array<std::string, 3> _mainSprites;
    std::array<std::string, 3> _rushSprites;

    void Init(ChestType type);
    void Show(ChestType type);
    void Hide();
};

/// One prize card of a coins, gems or skin chest, which counts its amount up as it comes out.
class ChestsCardView final : public VandorBehaviour {
public:
    /// 0 coins, 1 gems, 2 skin.
    int _type = 0;
    Handle<Label> _currencyText;
    Handle<Node> _card;
    Handle<CanvasGroup> _canvasGroup;
    Handle<Node> _shiny;
    Handle<ParticleImage> _ringFX;
    Handle<ParticleImage> _cardFX;
    Handle<ParticleImage> _currencyFX;
    Handle<RectTransform> _startAnchor;
    Handle<RectTransform> _midAnchor;
    Handle<RectTransform> _endAnchor;

    void Reset();
    void Open(int currencyTarget);
    void Skip(int currencyTarget);
    void Finish();
    void OpenInClaimState(int value);
    void Show();
    void Hide();
    bool IsFinished() const { return _finished; }

private:
    void OnUpdate() override;
    void Solidify();
    bool IsSkin() const { return _type == 2; }

    Tween _counterTween;
    bool _finished = false;
};

/// The prize cards of a coins, gems or skin chest, laid out in turn.
class ChestsCardController final : public Component {
public:
    std::vector<Handle<ChestsCardView>> _cards;
    std::vector<Handle<Node>> _cardLayouts;
    Handle<Node> _cardLayoutContainer;
    Handle<RectTransform> _cardLayoutContainerStartAnchor;
    Handle<RectTransform> _cardLayoutContainerEndAnchor;
    /// For skin chests, which hold three cards.
    Handle<RectTransform> _cardLayoutContainerEndAnchor2;

    void Reset();
    void Open(int prizeType, int currencyTarget);
    void OpenInClaimState(int prizeType, const struct ChestPrize& prize);
    void Finish(int prizeType, bool finishAll);
    void Skip(int prizeType, int currencyTarget, bool finish);
    void Show();
    void Hide();

private:
    void ShowCard(int prizeType);
    void MoveToEnd();
};

/// The chips that count the prizes of a coins, gems or skin chest still to open.
class ChestsChipsView final : public Component {
public:
    std::vector<Handle<Node>> _chips;
    std::vector<Handle<Image>> _chipsImages;
    std::string _coinsSprite;
    std::string _gemsSprite;
    std::string _skinSprite;
    /// One more than the chip images.
    std::vector<Handle<Node>> _chipsOverlay;

    void Init(ChestType type);
    void Step();
    void Hide();
    int Steps() const { return _steps; }

private:
    int _steps = 0;
};

} // namespace Corvel
