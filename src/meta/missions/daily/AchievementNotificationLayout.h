#pragma once

#include "engine/math/Color.h"
#include "engine/object/Object.h"
#include "engine/scene/Component.h"

namespace Corvel {

class Image;
class Label;
class RectTransform;
class UIButtonView;
struct NotificationRequest;

/// The live banner's face for an achievement that reached a tier: its icon and text, and a badge that turns from the
/// previous tier to the new one as the gauge fills.
class AchievementNotificationLayout final : public Component {
public:
    static constexpr float TransitionDuration = 0.5f;
    static constexpr Color BackgroundColor = Color::Hex(0xE1FFC4);
    static constexpr Color PatternColor = Color::Hex(0xCAFFAD);

    static Ref<AchievementNotificationLayout> Build(Node& parent);

    /// The banner calls it for every request, visible only for an achievement's.
    void SetVisible(const NotificationRequest& data, Action tapAction, bool visible);
    float WidthForFill(float fill) const;
    int ShownTier() const { return _shownTier; }

    float GaugeFullWidth = 404.f;
    float GaugeFullHeight = 36.f;
    float FlareAnchor = -450.f;

private:
    void PlayUpgrade(int tier);

    Handle<Image> _background;
    Handle<Image> _backgroundPattern;
    Handle<Image> _icon;
    Handle<Image> _rankBackground;
    Handle<Image> _rankInner;
    Handle<Image> _checkmark;
    Handle<Image> _neutralInline;
    Handle<Label> _tierLabel;
    Handle<Label> _description;
    Handle<RectTransform> _gaugeFill;
    Handle<UIButtonView> _backgroundButton;
    Handle<RectTransform> _flare;
    int _shownTier = 0;
};

} // namespace Corvel
