#pragma once

#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "economy/CurrencyAmount.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "engine/object/Object.h"

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

class IPlayer;

/// The picture that a daily mission or an achievement shows.
enum class MissionIconId {
    Skull = 0,
    Flag = 1,
    Play = 2,
    Chest = 3,
    Crown = 4,
    Orb = 5,
    Paint = 6,
    PaintTimed = 7,
    BonusGame = 8,
    Characters = 9,
    Revive = 10,
    Power = 11,
};

/// A daily mission, or the counter behind an achievement: an id, a goal, progress and a reward. Each kind turns the
/// game signals it listens to into progress while it is monitored.
class V2Mission : public Object, public IDisposable {
public:
    V2Mission(std::string id, int goal) : _id(std::move(id)), _goal(goal) {}

    /// The mission and the gain, which is negative when a match's progress is taken back.
    Event<Handle<V2Mission>, int> MissionProgressed;
    /// With the on-screen position of the claimed reward.
    Event<Handle<V2Mission>, Vector3> RewardClaimed;

    const std::string& Id() const { return _id; }
    int Progress() const { return _progress; }
    int Goal() const { return _goal; }
    const CurrencyAmount& Reward() const { return _reward; }
    bool Claimed() const { return _claimed; }
    bool Dirty() const { return _dirty; }
    bool Complete() const { return _progress >= _goal; }
    /// Above 1 once the last gain carried the progress past the goal.
    float ProgressRatio() const;
    std::string Description() const { return BuildDescription(DescriptionKey(), _goal); }

    virtual std::string DescriptionKey() const = 0;
    virtual std::string AchievementDescriptionKey() const { return DescriptionKey(); }
    virtual MissionIconId IconId() const = 0;
    virtual bool HasClaimableReward() const { return Complete() && !_claimed; }
    /// False when the mission is not complete, or was claimed. The listener grants the reward.
    virtual bool Claim(Vector3 position);
    void Dispose() override;
    virtual void StartMonitoring() = 0;

    void LoadProgress(int progress, bool claimed);
    void SetReward(CurrencyAmount reward) { _reward = reward; }
    /// Gains below 1, and gains once complete, count nothing. The last gain is not cut at the goal.
    void GainProgress(int gain);
    void MarkSaved() { _dirty = false; }
    void DebugForceComplete() { GainProgress(_goal - _progress); }

    /// The translation of "WeeklyMissions/" + key, with the key's parameter set to the number.
    static std::string BuildDescription(std::string_view key, int parameter);

protected:
    /// Subscribes a handler of this mission to a signal, and remembers the signal for Dispose.
    template <class Signal, class Owner, class Handler>
    void Listen(Signal& signal, Owner* owner, Handler handler) {
        signal.Subscribe(owner, handler);
        _signals.push_back(&signal);
    }

    /// Sets the progress back to 0, telling listeners by how much it fell.
    void ResetProgress();

private:
    std::string _id;
    int _goal;
    int _progress = 0;
    CurrencyAmount _reward{};
    bool _claimed = false;
    bool _dirty = false;
    std::vector<Detail::EventBase*> _signals;
};

/// Progress that counts only within one match: every start and end of a match takes back an unfinished one.
class V2MissionInOneGame : public V2Mission {
public:
    using V2Mission::V2Mission;

    void StartMonitoring() final;
    virtual void ResetGameProgress() { ResetProgress(); }

protected:
    /// The kind's own signal.
    virtual void MonitorSignal() = 0;

private:
    void OnGameBoundary(GameMode mode);
};

/// A condition that must hold for the goal's number of seconds in a row, which then completes the mission at once.
/// A start within two frames of a stop keeps the running timer.
class V2MissionConsecutiveSeconds : public V2Mission {
public:
    using V2Mission::V2Mission;

    static constexpr int GraceFrames = 2;

    void StartMonitoring() final;
    void Dispose() override;

protected:
    void StartStreak();
    void StopStreak();
    void BreakStreak();

    /// The kind's zone signals, which start and stop the streak.
    virtual void MonitorZones() = 0;

private:
    void OnLocalPlayerKilled(const Handle<IPlayer>& killer, const Handle<IPlayer>& localPlayer);
    void OnGameFinished(GameMode mode);
    Task<> RunStreakAsync(CancellationToken token);
    Task<> GraceAsync(int stopFrame, CancellationToken token);

    std::optional<CancellationSource> _streakCts;
    int _lastStreakStartFrame = -1;
};

} // namespace Corvel
