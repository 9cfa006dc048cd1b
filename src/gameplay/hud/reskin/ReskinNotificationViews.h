/*
 * Defines the data a match notification carries and the contract between the controller and the
 * views that show it. The controller matches an entry to a view by type, calls OnShow and polls
 * IsShowing until the view calls Complete.
 */
#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "gameplay/hud/notifications/ChestBanner.h"

#include <string>

namespace Corvel {

class Image;

enum class MatchNotificationType { MissionCompleted = 0, ClassicChest = 1 };

// TextData is what the chest banner plays; the mission view reads only MissionIcon, which chest
// entries leave empty.
struct MatchNotificationData {
    MatchNotificationType Type = MatchNotificationType::MissionCompleted;
    std::string TextData;
    Ref<Sprite> MissionIcon{};
};

/// Shows one type of the re-skinned screen's notifications. Its node has a `CanvasGroup`.
class ReskinNotificationView : public VandorBehaviour {
public:
    virtual MatchNotificationType Type() const = 0;
    // Overrides have to call this one first, or IsShowing stays false and the controller takes the
    // view away at once.
    virtual void OnShow(const MatchNotificationData& /*data*/) { _isShowing = true; }
    bool IsShowing() const { return _isShowing; }

protected:
    // Only ends the wait; fading and switching off the node are left to the controller.
    void Complete() { _isShowing = false; }

private:
    bool _isShowing = false;
};

/// A rare skin's mission is done.
class ChestNotificationView final : public ReskinNotificationView {
public:
    static Ref<ChestNotificationView> Build(Node& parent);

    MatchNotificationType Type() const override { return MatchNotificationType::ClassicChest; }
    void OnShow(const MatchNotificationData& data) override;

private:
    ChestBanner _banner;
};

/// A weekly mission is done.
class MissionNotificationView final : public ReskinNotificationView {
public:
    static Ref<MissionNotificationView> Build(Node& parent);

    MatchNotificationType Type() const override { return MatchNotificationType::MissionCompleted; }
    void OnShow(const MatchNotificationData& data) override;

private:
    Handle<Image> _icon;
    Handle<Node> _checkmark;
};

} // namespace Corvel
