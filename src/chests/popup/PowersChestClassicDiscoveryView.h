#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/async/Task.h"
#include "engine/math/Vector.h"

#include <array>
#include <string>
#include <string_view>

namespace Corvel {

class Animator;
class CanvasGroup;
class CollectionView;
class GradientEffect;
class Image;
class Label;
class ParticleImage;
class PowersChestPopupView;
class RectTransform;
class SkinDisplayView;
class SkinModel;
class UIButtonView;

/// The reveal of a classic chest inside the card chest popup: a closed chest that a tap opens, then the skin it held
/// on its pedestal, which is unlocked, may be worn, and leads on to the next classic chest in the queue.
class PowersChestClassicDiscoveryView final : public AsyncBehaviour {
public:
    static constexpr std::string_view ClassicChestOpenSound = "ClassicChestOpen";
    static constexpr float ChestOpenDelaySeconds = 1.35f;
    static constexpr float FullScreenFlashDelaySeconds = 1.2f;

    static Ref<PowersChestClassicDiscoveryView> Build(Node& parent, PowersChestPopupView& popup);

    void OffsetChestOrigin(const std::array<Vector3, 4>& corners);
    /// Unlocks the skin, and wears it when the game says so.
    void SetData(const std::string& skinId);
    void Tap(bool skipChest);
    void SkipToFullScreenFlash();
    bool IsOpening() const { return _isOpening; }
    bool IsOpened() const { return _isOpened; }
    const std::string& SkinId() const { return _skinId; }
    /// The words that ask for the tap that opens the chest.
    Node& TapToOpenWords() const;

    /// Names on the chest and over the skin where the skin comes from: a purchase, or a chest.
    void ShowOriginOf(const std::string& skinId);
    void Equip();
    void Close();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDispose() override;

    void Appear();
    void CustomizeForChapter1(const std::string& targetSkinId);
    Task<> OnChestOpen(bool skipChest);
    Task<> FlashAsync();
    void ShowSkinContent(bool skipChest);
    void Reveal(bool skipChest);
    Task<> RevealAsync(Handle<SkinModel> skin);
    void ForgetRevealedChests() const;

    Handle<PowersChestPopupView> _powersChestPopupView;
    Handle<Node> _chestContent;
    Handle<Animator> _chestAnimator;
    Handle<Node> _chestRoot;
    Handle<Node> _vfx;
    Handle<Node> _instantVfx;
    Handle<Node> _vfxBg;
    Handle<Label> _className;
    Handle<Label> _tapToOpen;
    Handle<CanvasGroup> _skinContent;
    Handle<Label> _skinName;
    Handle<Label> _missionText;
    Handle<Label> _rarityLabel;
    Handle<RectTransform> _missionContainer;
    Handle<Node> _missionInfo;
    Handle<Animator> _pedestalAnimator;
    Handle<ParticleImage> _speedLines;
    Handle<ParticleImage> _clouds;
    Handle<Node> _skinHolder;
    Handle<SkinDisplayView> _skinDisplay;
    Handle<Image> _backdrop;
    Handle<CollectionView> _collection;
    bool _isChapterSkin = false;
    Handle<UIButtonView> _button;
    Handle<UIButtonView> _closeButton;
    Handle<UIButtonView> _useButton;
    Handle<Node> _useButtonContainer;
    Handle<RectTransform> _topArea;
    Handle<GradientEffect> _topAreaGradient;

    std::string _skinId;
    bool _isOpening = false;
    bool _isOpened = false;
};

} // namespace Corvel
