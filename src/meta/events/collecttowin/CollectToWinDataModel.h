/*
 * Stores the event's progress as named bools, ints and strings through the accessors of
 * AbstractDataModel; the class has no fields of its own. A getter and its setter meet only through
 * the key string they share, so the two strings must stay equal. The setters here do not call
 * Save, so a caller that wants it done calls it after its last setter, as
 * CollectToWinStateModel::SaveLastSeenCollectibleCount does.
 */
#pragma once

#include "utils/saveddata/AbstractDataModel.h"

namespace Corvel {

/// The progress of the running collect-to-win instance, kept until the instance expires.
class CollectToWinDataModel final : public AbstractDataModel<CollectToWinDataModel> {
public:
    static constexpr std::string_view KeyPrefix = "summer_event";

    bool IsEventActive() const { return GetBool("IsEventActive"); }
    void SetIsEventActive(bool value) { SetBool("IsEventActive", value); }
    void SetCurrentEventId(int value) { SetInt("CurrentEventId", value); }
    int CollectibleIndex() const { return GetInt("CollectibleIndex"); }
    void SetCollectibleIndex(int value) { SetInt("CollectibleIndex", value); }
    void SetSkinPrizeId(std::string_view value) { SetString("SkinPrizeId", value); }
    int CurrentCollectibleCount() const { return GetInt("CurrentCollectibleCount"); }
    void SetCurrentCollectibleCount(int value) { SetInt("CurrentCollectibleCount", value); }
    int LastSeenCollectibleCount() const { return GetInt("LastSeenCollectibleCount"); }
    void SetLastSeenCollectibleCount(int value) { SetInt("LastSeenCollectibleCount", value); }
    bool HasIntroBeenDone() const { return GetBool("HasIntroBeenDone"); }
    void SetHasIntroBeenDone(bool value) { SetBool("HasIntroBeenDone", value); }
    /// The requirement of the highest milestone claimed so far.
    int LastClaimedMilestoneCollectibleCount() const { return GetInt("LastClaimedCollectibleCount"); }
    // The key is shorter than the method's name; the getter above reads the same one, so a rename
    // must change both.
    void SetLastClaimedMilestoneCollectibleCount(int value) { SetInt("LastClaimedCollectibleCount", value); }
    int CollectibleCountWhenCharacterPowersDiscovered() const {
        return GetInt("CollectibleCountWhenCharacterPowersDiscovered");
    }
    void SetCollectibleCountWhenCharacterPowersDiscovered(int value) {
        SetInt("CollectibleCountWhenCharacterPowersDiscovered", value);
    }
    bool IsCompleted() const { return GetBool("IsCompleted"); }
    void SetIsCompleted(bool value) { SetBool("IsCompleted", value); }
};

} // namespace Corvel
