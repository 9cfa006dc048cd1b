#pragma once

#include "core/services/IService.h"
#include "engine/object/Event.h"
#include "gameplay/bots/tuning/DtsProgressionContext.h"

#include <map>

namespace Corvel {

namespace Backend {
enum class AccountConflictChoice;
}

/// Resolves the arena and the opponents of each level. Each road of levels is a track with a context of its own, and
/// one of them is active.
class DifficultyTuningSystemController final : public Object, public IService, public IDisposable {
public:
    Event<DtsProgressionTrack> ActiveTrackChanged;
    /// They count from the next resolution.
    DtsDebugOverrides DebugOverrides;

    /// Null without difficulty tuning or an active track.
    static DtsProgressionContext* ActiveContext();
    // The team battle and the party never use any of it.
    static bool ShouldUseDtsBots();
    static bool ShouldUseDtsLevelSize();
    static bool ShouldDtsControlMappings();
    /// How long the replacement of a bot waits.
    static int GetReplacementDelaySeconds(bool afterFailure);

    void OnServiceInitialize() override;
    void Dispose() override;

    void RegisterTrack(DtsTrackDefinition definition);
    /// Null for one that is not registered.
    DtsProgressionContext* FindTrack(DtsProgressionTrack track) const;
    /// Whether its tuning applies to this player.
    bool IsTrackContextActive(DtsProgressionTrack track) const;
    void SetActiveTrack(DtsProgressionTrack track);
    /// For the tracks whose levels are no countries.
    void NotifyLevelCompleted(DtsProgressionTrack track) const;

    bool IsActive() const { return _active && _active->IsActive(); }
    std::optional<DtsProgressionTrack> ActiveTrack() const;
    /// The active track's or else the world map's; null when neither is registered.
    DtsProgressionContext* ActiveOrWorld() const { return _active ? _active : FindTrack(DtsProgressionTrack::World); }
    int CurrentLevel() const;
    /// Neutral without an active track.
    const DtsResolvedLevel& Resolved() const;

    /// Hands the track's plan, or else the world map's, to the arena.
    void ApplyGameplayMechanics(const DtsProgressionContext& context) const;

private:
    void RegisterWorldTrack();
    void FollowWorldMechanicsStandalone();
    void ApplyWorldMechanicsStandalone(std::optional<int> attempts) const;
    void OnAccountMerge(Backend::AccountConflictChoice choice);

    std::map<DtsProgressionTrack, Ref<DtsProgressionContext>> _contexts;
    DtsProgressionContext* _active = nullptr;
};

} // namespace Corvel
