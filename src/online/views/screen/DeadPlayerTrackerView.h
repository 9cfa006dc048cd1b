#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <map>
#include <string>
#include <vector>

namespace Corvel {
class Image;
class PlayerAvatar;
} // namespace Corvel

namespace Corvel::Online {

class LockstepMatchRunner;

/// A player of a team who waits to come back, with the time that is left as a ring.
class DeadPlayerIcon final : public Component {
public:
    static Ref<DeadPlayerIcon> Build(Node& parent);

    void SetTeam(Color bright, Color deep);
    void SetSkin(const std::string& skinId, const std::string& outfitId, int skinVariant);
    void SetCountdown(float fill);
    void Show();
    void Hide();

private:
    Handle<Image> _backgroundTeamColor;
    Handle<Image> _avatarTeamColor;
    Handle<PlayerAvatar> _avatar;
    Handle<Image> _radialOverlay;
    std::string _skinKey;
    Tween _visibilityTween;
};

/// The players of each team of an online team battle who wait to respawn, six at the most each.
class DeadPlayerTrackerView final : public Component {
public:
    static constexpr int MaxIconsPerTeam = 6;

    DeadPlayerTrackerView(Handle<Node> team0Stack, Handle<Node> team1Stack)
        : _team0Stack(std::move(team0Stack)), _team1Stack(std::move(team1Stack)) {}

private:
    void OnUpdate() override;
    void Recycle(std::uint64_t key);

    CachedService<LockstepMatchRunner> _runner;
    Handle<Node> _team0Stack;
    Handle<Node> _team1Stack;
    std::map<std::uint64_t, Handle<DeadPlayerIcon>> _activeIcons;
    std::vector<Handle<DeadPlayerIcon>> _freeIcons;
    std::map<std::uint64_t, int> _totalTicks;
};

} // namespace Corvel::Online
