/*
 * Declares the row component; SetPlayer and Show can be const because they change the label,
 * picture and canvas group behind the handles, not the handles themselves.
 */
#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class CanvasGroup;
class Image;
class Label;
class Node;
class WorldV3PlayerModel;

/// Says who ended the player's run.
class RevivePopupPlayerView final : public Component {
public:
    static Ref<RevivePopupPlayerView> Build(Node& parent);

    void SetPlayer(const WorldV3PlayerModel& player) const;
    void Show() const;

private:
    Handle<Label> _playerName;
    Handle<Image> _playerPic;
    Handle<CanvasGroup> _canvasGroup;
};

} // namespace Corvel
