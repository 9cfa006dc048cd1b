#pragma once

#include "engine/scene/Component.h"

#include <vector>

namespace Corvel::Sdk {

/// The desktop's rating prompt: the player gives the game one to five stars, or declines. With no store to send the
/// player to, the stars go to the game's analytics, and the panel thanks the player.
class AppRaterDialog final : public Component {
public:
    static constexpr int StarCount = 5;

    static Ref<AppRaterDialog> Build(Node& parent);
    /// In the active scene, over every view; none while one is open.
    static Handle<AppRaterDialog> Show();
    static bool IsShown();

    void Rate(int stars);
    void Decline();

private:
    void Dismiss() const;

    std::vector<Handle<Node>> _stars;
    /// Gives way to the thanks, under the stars that were given.
    Handle<Node> _question;
    Handle<Node> _thanks;
    Handle<Node> _decline;
    bool _isAnswered = false;
};

} // namespace Corvel::Sdk
