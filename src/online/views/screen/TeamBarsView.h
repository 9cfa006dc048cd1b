#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "online/lockstep/session/EventDispatcher.h"

#include <vector>

namespace Corvel {
class Image;
class Label;
class Sprite;
} // namespace Corvel

namespace Corvel::Simulation {
class Frame;
} // namespace Corvel::Simulation

namespace Corvel::Online {

class LockstepMatchRunner;

/// One team's share of the arena in a team battle, as a bar toward the share that wins.
class TeamBar final : public Component {
public:
    struct Parts {
        Handle<Node> Content;
        Handle<Image> Fill;
        Handle<Node> Crown;
        Handle<Node> Glow;
        Handle<Image> Emblem;
        Handle<Label> Percent;
    };

    static constexpr float FillTweenSeconds = 0.25f;

    explicit TeamBar(Parts parts) : _parts(std::move(parts)) {}

    bool IsLeader() const { return _wasLeader; }
    bool IsGlowing() const { return _glowActive; }
    const std::string& PercentText() const { return _percentText; }

    void Fill(bool isLeader, bool showGlow, float displayPercent, float fillAmount, Color main);
    void SetEndGlow(bool show);
    void SetEmblem(const Ref<Sprite>& emblem);
    void PlayAppear(float delay);
    void Disable();

private:
    Parts _parts;
    Tween _fillTween;
    Tween _crownTween;
    float _fillTarget = -1.f;
    int _lastShownPercent = -1;
    bool _wasLeader = false;
    bool _glowActive = false;
    std::string _percentText;
};

/// The teams' bars of an online team battle, with a crown on the leader and a glow when it nears the win.
class TeamBarsView final : public Component {
public:
    static constexpr float GlowProximityPercent = 10.f;

    explicit TeamBarsView(std::vector<Handle<TeamBar>> bars) : _bars(std::move(bars)) {}

    const std::vector<Handle<TeamBar>>& Bars() const { return _bars; }
    void Refresh(const Simulation::Frame* frame, bool force);

private:
    void OnEnable() override { Subscribe(); }
    void OnDisable() override { _subscriptions.clear(); }
    void OnUpdate() override;
    void Subscribe();
    void DisableAll();

    CachedService<LockstepMatchRunner> _runner;
    std::vector<Handle<TeamBar>> _bars;
    std::vector<Lockstep::EventSubscription> _subscriptions;
    bool _appeared = false;
    bool _matchEnded = false;
};

/// The banner of an online team battle's end: the winners' emblem and who won.
class TeamWinBannerView final : public Component {
public:
    struct Parts {
        Handle<Node> Content;
        Handle<Image> Badge;
        Handle<Label> TopTitle;
        Handle<Label> BottomTitle;
    };

    explicit TeamWinBannerView(Parts parts) : _parts(std::move(parts)) {}

    bool IsShown() const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override { Subscribe(); }
    void Subscribe();
    void OnTeamWon(int teamId);

    CachedService<LockstepMatchRunner> _runner;
    Parts _parts;
    Lockstep::EventSubscription _subscription;
    Tween _introSequence;
};

} // namespace Corvel::Online
