#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "online/views/kit/MatchEventListener.h"

#include <vector>

namespace Corvel {
class Image;
class Label;
class Sprite;
} // namespace Corvel

namespace Corvel::Simulation {
class Frame;
} // namespace Corvel::Simulation

namespace Corvel {
class ParticleImage;
} // namespace Corvel

namespace Corvel::Online {

class TeamBadge3DIconView;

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
class TeamBarsView final : public MatchEventListener {
public:
    static constexpr float GlowProximityPercent = 10.f;

    explicit TeamBarsView(std::vector<Handle<TeamBar>> bars) : _bars(std::move(bars)) {}

    const std::vector<Handle<TeamBar>>& Bars() const { return _bars; }
    void Refresh(const Simulation::Frame* frame, bool force);

private:
    Subscriptions Listen(LockstepMatchRunner& runner) override;
    void OnUpdate() override;
    void DisableAll();

    std::vector<Handle<TeamBar>> _bars;
    bool _appeared = false;
    bool _matchEnded = false;
};

/// The banner of an online team battle's end: the winners' emblem and who won.
class TeamWinBannerView final : public MatchEventListener {
public:
    struct Parts {
        Handle<Node> Content;
        Handle<TeamBadge3DIconView> Badge;
        Handle<Label> TopTitle;
        Handle<Label> BottomTitle;
        Handle<ParticleImage> Confetti;
        Handle<Node> Minimap;
    };

    explicit TeamWinBannerView(Parts parts) : _parts(std::move(parts)) {}

    struct BadgeLook {
        bool IsBlue = false;
        bool IsFlipped = false;
    };
    /// The winners' emblem, turned toward the side of the screen that won.
    static BadgeLook LookOf(int winningTeam, bool localTeamWon);

    /// Takes the end of the match as the simulation announces it.
    void OnTeamWon(int teamId);
    bool IsShown() const;
    const Parts& GetParts() const { return _parts; }

private:
    Subscriptions Listen(LockstepMatchRunner& runner) override;
    void OnDisable() override;

    Parts _parts;
    Tween _introSequence;
};

} // namespace Corvel::Online
