#pragma once

#include "characters/CharactersUtils.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"
#include "ui/framework/UIPopupView.h"
#include "ui/framework/UIViewData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvel {

class Animator;
class Button;
class Image;
class Label;
class NoThanksView;
class UIButtonView;

enum class PopupType : std::uint8_t { SuperSize = 0, ChargeFaster = 1 };

struct BreakTimePopupParams : PopupData {
    CharacterClassType ClassType = CharacterClassType::None;
    Corvel::PopupType PopupType = PopupType::SuperSize;
};

/// The look of one character class on the popup.
struct ClassModel {
    CharacterClassType classType = CharacterClassType::None;
    Color color;
    std::string icon;
};

/// The offer made when a long match stops for a break: watch a video, and charge the powers faster for the rest of the
/// match, or, for a character without powers, grow one size. Declining shows the break's interstitial.
class PowersBreakTimePopupView final : public UIPopupViewWith<BreakTimePopupParams> {
public:
    static Ref<PowersBreakTimePopupView> Build(Node& parent);

    /// The parameters for the character that is selected now.
    static BreakTimePopupParams ParamsForSelectedCharacter();

    Corvel::PopupType CurrentPopupType() const { return _popupType; }

private:
    void OnWake() override;
    void Initialize(const BreakTimePopupParams& entryParameters) override;
    void OnOpen() override;
    void OnClose() override;
    void OnDispose() override;

    void UseIt();
    void OnVideoWatched();
    void OnVideoFailed();
    void OnNoThanksClick();
    void Claimed();
    void Hide();
    void SetAcceptInteractable(bool interactable) const;
    /// The drop that grows is the player's own.
    void ShowTheWornSkin();
    /// Whether a break of this match has already made the local player's powers charge faster.
    static bool IsChargeBoosted();
    static void OnBreakTimeFsComplete(bool success);

    Corvel::PopupType _popupType = PopupType::SuperSize;
    Handle<UIButtonView> _useButtonView;
    Handle<UIButtonView> _sizeButtonView;
    Handle<Node> _chargePopup;
    Handle<Node> _sizePopup;
    Handle<NoThanksView> _noThanksView;
    Handle<Node> _noThanksButton;
    Handle<Button> _useButton;
    Handle<Button> _sizeButton;
    std::vector<Handle<Image>> _classIcons;
    Handle<Image> _classColor;
    std::vector<ClassModel> _classModels;
    std::vector<Handle<Image>> _timerImages;
    Handle<Image> _checkmark;
    Handle<Image> _sizeCheckmark;
    Handle<Animator> _animator;
    Handle<Animator> _sizeAnimator;
    Handle<Image> _fillImage;
    Handle<Image> _overlayImage;
    Handle<Label> _multiplierText;
    /// Says whether this video starts the faster charge or doubles one that was bought earlier in the match.
    Handle<Label> _chargeDescription;
    Handle<Node> _sizeMultiplierTransform;
    /// The player before and after growing.
    std::vector<Handle<Image>> _sizeSkinImages;
    Handle<Label> _noThanksLabel;
};

} // namespace Corvel
