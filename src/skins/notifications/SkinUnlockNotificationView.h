#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/text/TextStyle.h"

#include <string>
#include <string_view>

namespace Corvel {

class AbstractHapticController;
struct AnimationEvent;
class Image;
class Label;
class Sprite;

/// The card of a newly unlocked skin in the reveal: its icon and how it is obtained.
class SkinUnlockNotificationView final : public Component {
public:
    static constexpr std::string_view FallbackDescription = "Can be obtained from playground";

    static Ref<SkinUnlockNotificationView> Build(Node& parent);

    /// What the reveal writes under a skin.
    static std::string DescriptionFor(std::string_view skinId);

    void Set(const std::string& id, const Ref<Sprite>& icon);

    Handle<Image> IconRenderer;
    Handle<Label> Description;
    Handle<Label> DescriptionUIv2;
};

/// The banner of the reveal that slides in from the left with the achievement that unlocked the skin.
class SkinUnlockPopupAchivementView final : public Component {
public:
    static constexpr float HiddenX = -440.f;

    static Ref<SkinUnlockPopupAchivementView> Build(Node& parent);

    void Show(const std::string& achivement, bool isClassic);
    void Close(bool instant);

private:
    Handle<Label> _achivementText;
    Handle<Image> _achivementRect;
    Handle<Image> _checkmarkRect;
    std::string _classicCheckmark = "check";
    Color _classicBackgroundColor;
    TextMaterial _classicTextStyle;
};

namespace SkinPopup {

/// Takes the animation events of a skin popup's clips, and turns some of them into vibrations.
/// Sits beside the animator whose clips name these operations in their events.
class SkinAnimationListener final : public Component {
public:
    /// Calls the operation that an event of the clip names; other events are not for it.
    void Relay(const AnimationEvent& event);

    void DoImpact() {}
    void DoImpactLegacy();
    void DoImpactNew();
    void OnAppearSkin() {}
    void PlayConfetti() {}
    void DoSmallImpact();

private:
    void OnWake() override;

    CachedService<AbstractHapticController> _haptics;
};

} // namespace SkinPopup

} // namespace Corvel
