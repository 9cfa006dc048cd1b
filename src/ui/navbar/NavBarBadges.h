#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class Image;
class Label;
class Sprite;

/// A badge on a tab, which pops in when it appears.
class NavBarBadge : public Component {
protected:
    void Show(bool isShown) const;
};

/// An icon, with a count when there is one.
class NavBarNotificationView final : public NavBarBadge {
public:
    NavBarNotificationView(Image& icon, Node& countBubble, Label& countText);

    /// Also hides the count.
    void SetShown(bool isShown) const;
    /// Nothing below 1. Above a positive `max` it reads as one less than that, with a plus.
    void SetCount(int count, int max) const;
    void SetSprite(Ref<Sprite> sprite) const;

private:
    Handle<Image> _icon;
    Handle<Node> _countBubble;
    Handle<Label> _countText;
};

/// Says that there is something to upgrade, or something new.
class NavBarSecondaryNotificationView final : public NavBarBadge {
public:
    NavBarSecondaryNotificationView(Node& upgradeIcon, Node& newText);

    void SetShown(bool isShown) const { Show(isShown); }
    void SetType(bool isNew) const;

private:
    Handle<Node> _upgradeIcon;
    Handle<Node> _newText;
};

} // namespace Corvel
