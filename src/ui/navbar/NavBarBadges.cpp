/*
 * Shows, hides and fills the badges on the tabs. Both kinds appear through the same pop, which
 * plays only when a hidden badge becomes visible. Showing a notification hides its count bubble,
 * so a count has to be set after that call.
 */
#include "ui/navbar/NavBarBadges.h"

#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Tween.h"

namespace Corvel {

namespace {

constexpr float PopSeconds = 0.2f;

} // namespace

void NavBarBadge::Show(bool isShown) const {
    Node& node = Owner();
    // Showing a badge that is already active must not restart the pop.
    if (isShown && !node.ActiveSelf()) {
        // A tween left from an earlier pop would go on writing the scale against the new one.
        Tween::KillAll(node);
        // Set before the node is activated, so the badge does not flash at full size.
        node.SetLocalScale(0.f);
        Tween::Scale(node, 1.f, PopSeconds).Ease(Ease::OutBack);
    }
    node.SetActive(isShown);
}

NavBarNotificationView::NavBarNotificationView(Image& icon, Node& countBubble, Label& countText)
    : _icon(icon), _countBubble(countBubble), _countText(countText) {}

void NavBarNotificationView::SetShown(bool isShown) const {
    Show(isShown);
    _countBubble->SetActive(false);
}

void NavBarNotificationView::SetCount(int count, int max) const {
    // Leaves the bubble as it is; it is SetShown that hides an old count.
    if (count < 1) {
        return;
    }
    // A capped badge never shows a count above the one it shows for more: ten, like eleven, reads "9+" under a cap of
    // ten.
    _countText->SetText(max > 0 && count >= max ? NumberText::AtLeast(max - 1) : std::to_string(count));
    _countBubble->SetActive(true);
}

void NavBarNotificationView::SetSprite(Ref<Sprite> sprite) const {
    _icon->SetSprite(std::move(sprite));
}

NavBarSecondaryNotificationView::NavBarSecondaryNotificationView(Node& upgradeIcon, Node& newText)
    : _upgradeIcon(upgradeIcon), _newText(newText) {}

// Exactly one of the two is active afterwards, whatever was shown before.
void NavBarSecondaryNotificationView::SetType(bool isNew) const {
    _newText->SetActive(isNew);
    _upgradeIcon->SetActive(!isNew);
}

} // namespace Corvel
