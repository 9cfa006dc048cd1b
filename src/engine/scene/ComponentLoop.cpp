#include "engine/scene/ComponentLoop.h"

#include "engine/object/Lifetimes.h"
#include "engine/object/Prefetch.h"
#include "engine/runtime/Log.h"
#include "engine/scene/Scenes.h"

#include <algorithm>
#include <array>

namespace Corvel {
namespace {

constexpr std::array Phases{Phase::FixedStep, Phase::Update, Phase::LateUpdate, Phase::EndOfFrame};

template <class Callback>
void ForEachAwake(Callback callback) {
    for (const Handle<Component>& component : Scenes::FindAll<Component>()) {
        if (component && component->HasWoken()) {
            Log::Guard([&] { callback(*component); });
        }
    }
}

} // namespace

// An entry holds its component's memory, so that it can tell from the component alone, without going through a
// handle, whether it still stands for the same enabling: a destroyed component was disabled first, which ended it.
struct ComponentLoop::Entry {
    Ref<Component> component;
    uint32_t enabling;
    int order;

    /// Null once the component has been disabled, even if it was enabled again: that made a newer entry.
    Component* Current() const {
        Component* found = component.Get();
        return found->_enabling == enabling ? found : nullptr;
    }
};

struct ComponentLoop::Enlisted {
    Entry entry;
    uint8_t phases;
};

struct ComponentLoop::Lists {
    std::vector<Enlisted> enlisted;
    std::array<std::vector<Entry>, Phases.size()> phases;
    /// The entries that the components started in one go bring to each list, merged in once they have all started.
    std::array<std::vector<Entry>, Phases.size()> arriving;
    std::vector<uint32_t> arrivalOrder;
    /// Since the last update.
    bool fixedStepRan = false;
};

ComponentLoop::Lists& ComponentLoop::GetLists() {
    static Lists lists;
    return lists;
}

void ComponentLoop::Enlist(Component& component, uint8_t phases) {
    GetLists().enlisted.push_back({{component, component._enabling, component.UpdateOrder()}, phases});
}

uint32_t ComponentLoop::NextEnabling() {
    static uint32_t last = 0;
    return ++last;
}

void ComponentLoop::SetAsleep(Component& component, Phase phase, bool asleep) {
    const uint8_t bit = Bit(phase);
    if (((component._idlePhases & bit) != 0) == asleep) {
        return;
    }
    component._idlePhases ^= bit;
    if (!asleep && component._isLive) {
        Enlist(component, bit);
    }
}

namespace {

template <class Entry>
auto Place(const Entry& entry) {
    return std::pair(entry.order, entry.enabling);
}

/// Merges the arriving entries into a list in the order of their places, from the back, so that a bot's hundred
/// components starting at once shift the list's entries once rather than once each. One that slept and woke again
/// before a pass took it off is already there, and so is not added again. The entries are put in order by their
/// numbers, which are cheaper to move than the entries.
template <class Entry>
void MergeArrivals(std::vector<Entry>& list, std::vector<Entry>& arriving, std::vector<uint32_t>& order) {
    const auto place = [](const Entry& entry) { return Place(entry); };
    const auto isListed = [&](const Entry& entry) {
        const auto at = std::ranges::lower_bound(list, Place(entry), {}, place);
        return at != list.end() && Place(*at) == Place(entry);
    };
    order.clear();
    for (uint32_t i = 0; i < arriving.size(); ++i) {
        order.push_back(i);
    }
    std::ranges::sort(order, {}, [&](uint32_t i) { return Place(arriving[i]); });
    const auto [repeats, end] = std::ranges::unique(order, {}, [&](uint32_t i) { return Place(arriving[i]); });
    order.erase(repeats, end);
    std::erase_if(order, [&](uint32_t i) { return isListed(arriving[i]); });
    auto from = list.size();
    auto next = order.size();
    list.resize(from + next);
    for (auto to = list.size(); next > 0;) {
        Entry& coming = arriving[order[next - 1]];
        if (from > 0 && Place(list[from - 1]) > Place(coming)) {
            list[--to] = std::move(list[--from]);
        } else {
            list[--to] = std::move(coming);
            --next;
        }
    }
    arriving.clear();
}

} // namespace

void ComponentLoop::StartEnlisted() {
    auto& lists = GetLists();
    auto& enlisted = lists.enlisted;
    if (enlisted.empty()) {
        return;
    }
    // Each list is in the order of the update orders and, within one, of the enablings, so an entry goes back into
    // the place that it left when its component slept.
    for (size_t i = 0; i < enlisted.size(); ++i) {
        const Enlisted asked = enlisted[i];
        const Entry& entry = asked.entry;
        Component* component = entry.Current();
        if (!component) {
            continue;
        }
        for (const Phase phase : Phases) {
            const uint8_t bit = Bit(phase);
            if ((asked.phases & bit) && !(component->_idlePhases & bit)) {
                lists.arriving[static_cast<size_t>(phase)].push_back(entry);
            }
        }
        if (!std::exchange(component->_hasStarted, true)) {
            Log::Guard([component] { component->OnStart(); });
        }
    }
    enlisted.clear();
    for (const Phase phase : Phases) {
        const auto index = static_cast<size_t>(phase);
        if (!lists.arriving[index].empty()) {
            MergeArrivals(lists.phases[index], lists.arriving[index], lists.arrivalOrder);
        }
    }
}

void ComponentLoop::Run(Phase phase) {
    static constexpr std::array Callbacks{&Component::OnFixedStep, &Component::OnUpdate, &Component::OnLateUpdate,
                                          &Component::OnEndOfFrame};
    // Dropping an entry may let go of a destroyed component's memory, which waits for the end of the pass.
    const Lifetimes::Scope scope;
    StartEnlisted();
    const auto callback = Callbacks[static_cast<size_t>(phase)];
    auto& lists = GetLists();
    auto& list = lists.phases[static_cast<size_t>(phase)];
    const auto isListed = [](const Entry& entry, Phase listed) {
        const Component* component = entry.Current();
        return component && !(component->_idlePhases & Bit(listed));
    };
    // The entries of components that were disabled, or that their callback took off this phase, are dropped in the
    // same pass, while the component is still at hand. One that another's callback drops later in the pass is passed
    // over in the next, and dropped there. A crowd's components lie apart, and a frame finds most of them evicted: the
    // line that the loop and the callback read first is asked for twice the distance ahead, and the first line of the
    // node, which most callbacks read, one distance ahead, once its component is at hand.
    auto kept = list.begin();
    for (auto entry = list.begin(); entry != list.end(); ++entry) {
        const Entry* at = std::to_address(entry);
        const std::ptrdiff_t left = std::to_address(list.end()) - at;
        if (left > static_cast<std::ptrdiff_t>(2 * PrefetchDistance)) {
            Prefetch(at[2 * PrefetchDistance].component.Get());
        }
        if (left > static_cast<std::ptrdiff_t>(PrefetchDistance)) {
            Prefetch(at[PrefetchDistance].component.Get()->_owner);
        }
        if (!isListed(*entry, phase)) {
            continue;
        }
        Component* component = entry->Current();
        Log::Guard([&] { (component->*callback)(); });
        if (isListed(*entry, phase)) {
            if (kept != entry) {
                *kept = std::move(*entry);
            }
            ++kept;
        }
    }
    list.erase(kept, list.end());

    // The fixed step does not run at time scale 0, so its list is also swept with the update's when it did not run.
    if (phase == Phase::FixedStep) {
        lists.fixedStepRan = true;
    } else if (phase == Phase::Update && !std::exchange(lists.fixedStepRan, false)) {
        std::erase_if(lists.phases[static_cast<size_t>(Phase::FixedStep)],
                      [&](const Entry& entry) { return !isListed(entry, Phase::FixedStep); });
    }
}

void ComponentLoop::NotifyPause(bool paused) {
    ForEachAwake([paused](Component& component) { component.OnApplicationPause(paused); });
}

void ComponentLoop::NotifyFocus(bool focused) {
    ForEachAwake([focused](Component& component) { component.OnApplicationFocus(focused); });
}

void ComponentLoop::NotifyQuit() {
    ForEachAwake([](Component& component) { component.OnApplicationQuit(); });
}

void ComponentLoop::Reset() {
    GetLists() = {};
}

} // namespace Corvel
