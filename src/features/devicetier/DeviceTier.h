#pragma once

namespace Corvel {

/// How much the device can afford. Wherever a tier picks a value, `Unknown` counts as `High`.
enum class DeviceTier { Unknown, High, Mid, Low };

enum class DeviceTierPlatform { Any, Android, IOS };

/// The tier to act on now.
class DeviceTierMapping {
public:
    /// `High` until start-up has resolved a tier.
    static DeviceTier Current();
    static constexpr DeviceTier Normalize(DeviceTier tier) {
        return tier == DeviceTier::Unknown ? DeviceTier::High : tier;
    }
};

/// Picks one of three values by tier. The order is always low, mid, high.
class DeviceTierHelper {
public:
    template <class T>
    static constexpr T Pick(DeviceTier tier, T low, T mid, T high) {
        if (tier == DeviceTier::Low) {
            return low;
        }
        return tier == DeviceTier::Mid ? mid : high;
    }

    template <class T>
    static T Pick(T low, T mid, T high) {
        return Pick(DeviceTierMapping::Current(), low, mid, high);
    }

    static int PickInt(int low, int mid, int high) { return Pick(low, mid, high); }
};

} // namespace Corvel
