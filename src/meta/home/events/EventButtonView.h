#pragma once

#include "core/async/AsyncBehaviour.h"
#include "engine/data/DateTime.h"
#include "engine/data/TimeSpan.h"
#include "engine/math/Color.h"
#include "engine/object/Event.h"

#include <string_view>

namespace Corvel {

class GradientEffect;
class Image;
class Label;
class Node;
class Sprite;
struct AssetReference;

enum class FtueChange : uint8_t;
enum class ProgressionMode;

/// The events that can have a button on the home screen.
enum class EventId {
    TeamBattle = 0,
    CollectToWinSummer = 2,
    KillToWin = 3,
    CollectToWinFall = 4,
    SpecialOffer = 8,
    CollectToWinWinter = 9,
    PaintFrenzy = 10,
    WeeklyMissions = 11,
    DynamicSpecialOffer = 12,
    CharacterOutfits = 15,
};

/// The round button of a live event or a timed offer: an icon in a ring of progress, a countdown and a badge.
/// It is hidden until its feature initialises it.
class EventButtonView final : public AsyncBehaviour {
public:
    static Ref<EventButtonView> Build(Node& parent, EventId eventId);
    static bool IsOffer(EventId eventId);

    Event<> ButtonPressed;
    Event<Handle<EventButtonView>> OnButtonInitialized;
    Event<Handle<EventButtonView>> OnButtonDestroyed;

    bool IsHiddenInChapters = false;
    /// It shakes when its turn comes.
    bool IsClaimable = true;

    EventId GetEventId() const { return _eventId; }
    bool IsLeftButton() const { return !IsOffer(_eventId); }
    /// Its ring starts empty.
    bool IsFillButton() const;

    /// Shows it, and with a date counts down to that.
    void Initialize(DateTime date, bool hasDate);
    void Disable();
    void StopUpdates();
    /// At the end of the countdown it stays, without one.
    void ReInitOnTimerEnd(bool reinit) { _reInitOnTimerEnd = reinit; }
    DateTime GetEndDate() const;
    TimeSpan GetTimeLeft() const;

    void SetBadgeText(std::string_view text, bool activeBadge) const;
    void SetFill(float fill) const;
    void SetIcon(const Ref<Sprite>& icon, bool isCharacter) const;
    /// By its key, for as long as this initialisation lasts.
    void LoadIcon(const AssetReference& icon, bool isCharacter);
    void SetIconColor(const Color& color) const;
    void SetBackgroundColor(const Color& startColor, const Color& endColor) const;
    void SetBackgroundColor(const Color& color) const { SetBackgroundColor(color, color); }
    void Animate() const;

private:
    void OnDestroy() override { OnButtonDestroyed.Raise(this); }
    void ShowRing(float fill, float line, float glow) const;
    Task<> CountDown(CancellationToken token);
    void OnChangeCleared(FtueChange change);
    void FollowProgressionMode();
    void ApplyProgressionMode(ProgressionMode mode) const;

    EventId _eventId = EventId::TeamBattle;
    Handle<Node> _face;
    Handle<Node> _timerPanel;
    Handle<Label> _timerText;
    Handle<Node> _badge;
    Handle<Label> _badgeText;
    Handle<Image> _fill;
    Handle<Image> _fillLine;
    Handle<Node> _fillGlow;
    Handle<Image> _icon;
    Handle<Image> _characterIcon;
    Handle<GradientEffect> _backgroundFillGradient;
    DateTime _endDate = DateTime::MaxValue();
    bool _hasDate = false;
    bool _reInitOnTimerEnd = false;
    bool _isVisible = false;
};

} // namespace Corvel
