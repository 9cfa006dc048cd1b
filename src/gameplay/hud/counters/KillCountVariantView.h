/*
 * Declares the counter that links kill events, the chapter fill and the kill announcements. The
 * notifications arrive through a separate call after building, and every use of them checks the
 * handle, so the view also works without them. The match, chapter and text services are reached
 * through cached lookups, while the tweens are kept as members so that a new kill or a
 * deactivation can stop them.
 */
#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "gameplay/hud/counters/HudCounter.h"
#include "ui/animations/IntroSlidingActivable.h"

#include <span>

namespace Corvel {

class ChaptersController;
class FlyingTextController;
class GameplayController;
class GameplayKillToastDebugger;
class IPlayer;
class Image;
class ParticleImage;
class ReskinNotificationController;

/// Counts the player's kills and has the milestones among them announced. In a chapter it also fills toward the next
/// number of kills that pays.
class KillCountVariantView final : public IntroSlidingActivable {
public:
    // The amount runs from 0 to 1 between two neighbouring thresholds. Reached is true only at the
    // exact threshold, not beyond it, and the last flag is set only together with it.
    struct ChapterFill {
        float Amount = 0.f;
        bool Reached = false;
        bool IsLast = false;
    };

    static Ref<KillCountVariantView> Build(Node& parent, HudCounterStyle style);
    static ChapterFill GetChapterFillAmount(int killCount, std::span<const int> thresholds);

    void Configure(Handle<ReskinNotificationController> notifications) {
        _notificationController = std::move(notifications);
    }
    void DebugPlayTier(int killCount);

private:
    void OnActivate() override;
    void OnDeactivate() override;
    void OnDispose() override;
    void Unsubscribe();
    int KillCount() const;
    void OnKillCountChanged(const Handle<IPlayer>& player);
    void OnChapterCurrencyReached(int earning);
    // Returns whether this count stands exactly on a threshold; outside a chapter always false.
    bool UpdateChapterKillFill(int killCount, bool instant);
    void ScaleAndShineAnimation(bool scaleContainer);
    void ShakeAnimation();
    void ShowKillToastText(int killCount);
    void ResumeNotifications() const;
    void Reset();

    CachedService<GameplayController> _gameplayController;
    CachedService<ChaptersController> _chaptersController;
    CachedService<FlyingTextController> _flyingTextController;
    HudCounter _counter;
    Handle<Image> _fillImage;
    Handle<ParticleImage> _reachAnimation;
    Handle<ReskinNotificationController> _notificationController;
    Ref<GameplayKillToastDebugger> _killToastDebugger;
    Tween _killPunchScaleTween;
    Tween _chapterFillTween;
    float _containerScale = 1.f;
    bool _isChaptersCounter = false;
};

} // namespace Corvel
