#pragma once

#include "backend/client/records/PlayerData.h"
#include "engine/scene/Component.h"

#include <string>

namespace Corvel {

class PlayerAvatar;
class Canvas;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
class UIScalingAnimation;

namespace Kit {
class Plate;
}

/// One row of a leaderboard: place, avatar, name and points, or a placeholder until those have been loaded.
class GenericLeaderboardEntry : public Component {
public:
    static constexpr float Height = 132.f;

    static Ref<GenericLeaderboardEntry> Build(Node& parent);

    virtual void Setup(const Backend::PlayerData& data, bool visible, bool isSelf);
    /// The player's own row is drawn over the others.
    void SetContentVisible(bool visible) const;
    void SetTopOffset(float offset) const;

protected:
    /// For the templates of subclasses, which may add to the row that it answers.
    Node& BuildRow();

private:
    /// Just over the screen or the popup that the row lies in, and under whatever opens over that.
    int RaisedSortingOrder() const;
    void ShowRank(int position) const;
    void ShowAvatar(const std::string& avatarId) const;
    void ShowHighlight() const;
    std::string NameOf(const Backend::PlayerData& data) const;

    Handle<RectTransform> _rootTransform;
    Handle<CanvasGroup> _canvasGroup;
    Handle<Canvas> _canvas;
    Handle<Kit::Plate> _background;
    Handle<Node> _outlineLocalPlayer;
    Handle<Node> _skeleton;
    Handle<UIScalingAnimation> _rankHighlight;
    Handle<Label> _rankLabel;
    Handle<Image> _medalImage;
    Handle<PlayerAvatar> _playerAvatar;
    Handle<Label> _nameLabel;
    Handle<Label> _scoreLabel;
    bool _isSelf = false;
};

} // namespace Corvel
