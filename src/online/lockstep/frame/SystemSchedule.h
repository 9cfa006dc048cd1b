#pragma once

#include "online/lockstep/frame/FrameBase.h"

#include <algorithm>

namespace Corvel::Lockstep {

/// The systems of a game in their fixed order, nested in groups. Whether one is enabled is kept in the frame.
/// The game's `System` base declares a virtual handler for each signal; its Update is just the signal sent every tick.
template <class System>
class SystemSchedule {
public:
    template <class... Systems>
    void Add() {
        (Append(typeid(Systems), std::make_unique<Systems>()), ...);
    }

    /// The systems that `addChildren` adds run only while the group is enabled. Any type can name a group.
    template <class Group, class Function>
    void AddGroup(Function addChildren) {
        const SystemBits outer = _openGroups;
        _openGroups = Append(typeid(Group), nullptr);
        addChildren();
        _openGroups = outer;
    }

    /// Switches a system or a group.
    template <class T>
    void SetEnabled(FrameBase& frame, bool isEnabled) const {
        const auto found = std::ranges::find(_entries, std::type_index(typeid(T)), &Entry::Type);
        Require(found != _entries.end(), "The schedule has no such system.");
        SetBit(frame.DisabledSystems(), static_cast<std::size_t>(found - _entries.begin()), !isEnabled);
    }

    /// Calls the handler of every enabled system, in order, before it returns. Handlers may raise further signals.
    template <class Frame, class... Parameters, class... Args>
    void Raise(Frame& frame, void (System::*handler)(Frame&, Parameters...), const Args&... args) const {
        const SystemBits& disabled = frame.DisabledSystems();
        for (const Entry& entry : _entries) {
            if (entry.Instance && ((entry.Lineage[0] & disabled[0]) | (entry.Lineage[1] & disabled[1])) == 0) {
                (entry.Instance.get()->*handler)(frame, args...);
            }
        }
    }

private:
    static constexpr std::size_t WordBits = 64;

    struct Entry {
        std::type_index Type;
        /// None for a group.
        std::unique_ptr<System> Instance;
        /// The entry's own bit and those of the groups around it.
        SystemBits Lineage;
    };

    static void SetBit(SystemBits& bits, std::size_t index, bool value) {
        const std::uint64_t bit = std::uint64_t{1} << index % WordBits;
        std::uint64_t& word = bits.at(index / WordBits);
        word = value ? word | bit : word & ~bit;
    }

    SystemBits Append(std::type_index type, std::unique_ptr<System> instance) {
        SystemBits lineage = _openGroups;
        SetBit(lineage, _entries.size(), true);
        _entries.push_back({type, std::move(instance), lineage});
        return lineage;
    }

    std::vector<Entry> _entries;
    SystemBits _openGroups{};
};

} // namespace Corvel::Lockstep
