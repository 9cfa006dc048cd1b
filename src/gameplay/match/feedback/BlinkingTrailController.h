#pragma once

#include "core/services/IService.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "gameplay/match/player/IPlayer.h"

namespace Corvel {

class LineRenderer;
class PlayerTrailView;

/// What makes a trail blink faster: the time outside the zone, or the trail's length.
enum class BlinkType { Time, Distance };

/// Teaches new players to mind their trail: it blinks red while they are out, and shows where they ran into it.
class BlinkingTrailController final : public Component, public IService {
public:
    static Ref<BlinkingTrailController> Build(Node& parent);

    void OnServiceInitialize() override { _blinkers.clear(); }

    /// The first type given for a player stands.
    void EnableForPlayer(IPlayer& player, BlinkType type);
    /// A cross at the head, and a red copy of the trail, or of the stretch around the head, that fades away.
    void ShowTrailAndRedCross(const Handle<Node>& target, const Handle<PlayerTrailView>& sourceTrail, bool useSegment);

private:
    struct Blinker {
        Handle<IPlayer> Player;
        BlinkType Type;
        Task<> Routine{};
        /// Lies over the trail during a blink.
        Handle<LineRenderer> Overlay{};
    };

    Blinker* Find(const Handle<IPlayer>& player);
    void OnZoneExited(const Handle<IPlayer>& player, ZoneInfo zone);
    void OnZoneEntered(const Handle<IPlayer>& player, ZoneInfo zone);
    static Task<> BlinkRoutine(Handle<IPlayer> player, BlinkType type, Handle<LineRenderer> overlay);
    LineRenderer& CreateLine(std::string name, float width);
    void ShowRedCross(Vector3 position);

    Handle<Node> _redCross;
    Tween _redCrossTween;
    std::vector<Blinker> _blinkers;
};

} // namespace Corvel
