#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "meta/bonus/BonusGamePrizeType.h"
#include "meta/bonus/prizes/BonusGamePrize.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

class Node;
class Spawnable;

/// The scene objects of one bonus round's prizes, so that spawning, collecting and swapping kinds never make or
/// destroy one mid-round. Instances of the kinds that the multiplier upgrades to are made a few a frame.
class BonusGamePool final : public Object {
public:
    using UpgradeResolver = std::function<BonusGamePrizeType(BonusGamePrizeType)>;

    static constexpr int BasePrewarmPickups = 20;
    static constexpr int UpgradePrewarmPickups = 200;

    BonusGamePool(const std::vector<Ref<BonusGamePrize>>& allPrizes, Node& container, bool useLowPoly,
                  UpgradeResolver upgradeResolver);
    ~BonusGamePool() override;

    /// Active, and stamped with the kind even when it had to be made from the fallback template.
    Ref<Spawnable> Get(BonusGamePrizeType type);
    void Release(Spawnable& instance);
    /// The instance stays active meanwhile, on the pool's clock.
    void ReleaseDelayed(const Ref<Spawnable>& instance, float delay);
    void ReleaseDue();
    /// Takes back an instance that another kind replaces where it stands: one that showed an upgrade sinks away
    /// first (a prize view's swap despawn, `elapsed` seconds in), any other goes at once.
    void ReleaseSwapped(const Ref<Spawnable>& instance, bool showedUpgrade, bool silent, float elapsed);
    /// Puts the replacement where the other stood: a prize view enters as a swap does, `elapsed` seconds in.
    static void SpawnSwapped(Spawnable& replacement, Vector3 position, bool silent, float elapsed);
    void PrewarmStep(int maxInstances);

    bool HasFree(BonusGamePrizeType type) const;
    bool HasType(BonusGamePrizeType type) const { return _prefabs.contains(type); }
    /// For a kind that only a structure brings in.
    void EnsurePrefab(BonusGamePrizeType type, const BonusGamePrizeTemplate& prefab);

    /// The clock stops while the round is frozen.
    void SetPaused(bool paused);
    float Now() const;
    void Dispose();

    static const std::string& GetTypeName(BonusGamePrizeType type);
    /// Only for names that `GetTypeName` has made.
    static bool TryGetPrizeType(std::string_view name, BonusGamePrizeType& type);
    /// The share of `total` instances that a prize's last spawn chance gives it, rounded up.
    static int GetShare(const BonusGamePrize& prize, float totalChance, int total);

    int PooledCount() const { return static_cast<int>(_allPooled.size()); }
    int FreeCount(BonusGamePrizeType type) const;

private:
    struct PendingRelease {
        Ref<Spawnable> Instance;
        float ReleaseAt = 0.f;
    };
    struct PrewarmEntry {
        BonusGamePrizeType Type;
        BonusGamePrizeTemplate Prefab;
        int Remaining = 0;
    };

    Ref<Spawnable> CreateInstance(const BonusGamePrizeTemplate& prefab, BonusGamePrizeType type, bool active);
    void QueueUpgradePrewarm(const std::vector<Ref<BonusGamePrize>>& allPrizes, float totalChance,
                             const UpgradeResolver& resolver);

    std::map<BonusGamePrizeType, BonusGamePrizeTemplate> _prefabs;
    BonusGamePrizeTemplate _fallbackPrefab;
    std::vector<Ref<Spawnable>> _allPooled;
    std::map<BonusGamePrizeType, std::vector<Ref<Spawnable>>> _freePool;
    std::vector<PendingRelease> _pendingReleases;
    std::vector<PrewarmEntry> _upgradeBacklog;
    std::size_t _backlogCursor = 0;
    Handle<Node> _parent;
    bool _disposed = false;
    float _pausedAt = -1.f;
    float _pausedTotal = 0.f;
};

} // namespace Corvel
