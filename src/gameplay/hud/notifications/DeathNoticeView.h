#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <string>

namespace Corvel {

class CanvasGroup;
class Image;
class Label;
class Sprite;
class WorldV3PlayerModel;
enum class DeathReason;

/// Says on the match screen what has just ended the local player's run: the rival that caught it, or the hazard.
class DeathNoticeView final : public Component {
public:
    /// How long the notice should be left to be read before the match moves on.
    static constexpr float ReadSeconds = 2.2f;

    static Ref<DeathNoticeView> Build(Node& parent);

    /// `killer` is empty for a hazard, and for the player's own trail.
    void Show(DeathReason reason, const WorldV3PlayerModel* killer, Color killerColor);
    void Hide();
    bool IsShown() const;
    /// The words shown, for a reason and a killer's name (empty for none).
    static std::string Describe(DeathReason reason, const std::string& killerName, Color killerColor);

private:
    void OnDisable() override { Hide(); }

    Handle<CanvasGroup> _group;
    Handle<Node> _card;
    Handle<Node> _avatar;
    Handle<Image> _picture;
    Handle<Label> _text;
    Tween _show;
};

} // namespace Corvel
