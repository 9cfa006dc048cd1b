/*
 * Plays child tracks on one timeline by turning its own time into a time for each of them. Insert
 * keeps the entries sorted by start and stretches the cycle, while Show eases the time, compares
 * it with the last one shown and runs the children forward or backward. A child's callback can
 * change the sequence during a run, so the loops watch the epoch and work on copies.
 */
#include "engine/tween/SequenceTrack.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corvel {

SequenceTrack::SequenceTrack() {
    settings.ease = Ease::Linear;
}

void SequenceTrack::Insert(double time, std::shared_ptr<TweenTrack> track) {
    track->settings.nested = true;
    _lastStart = std::max(time, 0.0);
    // The child's delay becomes part of its start: inserted at 2 with a delay of 0.5 and a length
    // of 1, it runs from 2.5 to 3.5. `_lastStart` stays at 2, so a joined track applies its own
    // delay from there.
    Entry entry{_lastStart + std::max(track->settings.delay, 0.f), std::move(track)};
    SetCycleLength(std::max(CycleLength(), entry.End()));
    const auto place = std::ranges::upper_bound(_entries, entry.start, {}, &Entry::start);
    _entries.insert(place, std::move(entry));
}

void SequenceTrack::PrependInterval(double seconds) {
    double length = seconds;
    for (Entry& entry : _entries) {
        entry.start += seconds;
        length = std::max(length, entry.End());
    }
    _lastStart += seconds;
    SetCycleLength(length);
}

void SequenceTrack::Show(double time, bool innerCalls) {
    const double eased = EasedTime(time);
    const double from = std::exchange(_shownTime, eased);
    if (eased >= from) {
        RunForward(eased, innerCalls);
    } else {
        RunBackward(from, eased);
    }
    if ((IsEndless() || !settings.autoKill) && HasLostItsSubjects()) {
        Kill();
    }
}

void SequenceTrack::OnKilled() {
    // The list is emptied first, so that a kill callback which reaches this sequence cannot
    // disturb the iteration.
    for (const Entry& entry : std::exchange(_entries, {})) {
        entry.track->Kill();
    }
}

double SequenceTrack::EasedTime(double time) const {
    const bool isLinear = settings.ease == Ease::Linear && settings.curve.IsEmpty();
    if (isLinear || time <= 0.0 || time >= CycleLength() || std::isinf(CycleLength())) {
        return time;
    }
    // The clamp keeps an overshooting ease within the cycle. An eased share of 0.25 in a cycle of
    // 10 seconds shows 2.5.
    return CycleLength() * std::clamp(Eased(static_cast<float>(time / CycleLength())), 0.f, 1.f);
}

void SequenceTrack::RunForward(double time, bool calls) {
    const std::uint32_t epoch = Epoch();
    for (std::size_t i = 0; Epoch() == epoch && IsAlive() && i < _entries.size() && _entries[i].start <= time; ++i) {
        const Entry entry = _entries[i];
        if (!entry.track->IsComplete()) {
            entry.track->MoveTo(time >= entry.End() ? entry.track->Length() : time - entry.start, calls, calls);
        }
    }
}

/// Later tracks are undone first, so that a value which several of them share ends at the earliest one's.
void SequenceTrack::RunBackward(double from, double time) {
    const std::uint32_t epoch = Epoch();
    for (std::size_t i = _entries.size(); Epoch() == epoch && i-- > 0;) {
        const Entry entry = _entries[i];
        // Touches the children that had started and are not still finished. Going from 5 back to
        // 1, one spanning 2 to 4 gets BeforeStart, and one spanning 0 to 3 moves to 1.
        if (entry.start <= from && time < entry.End()) {
            entry.track->MoveTo(time < entry.start ? BeforeStart : time - entry.start, false, false);
        }
    }
}

/// A sequence that would never end by itself ends when all that it animated is gone.
bool SequenceTrack::HasLostItsSubjects() const {
    const auto isDead = [](const Entry& entry) { return !entry.track->IsAlive(); };
    const auto stillAnimates = [](const Entry& entry) {
        return entry.track->settings.subject && entry.track->IsAlive();
    };
    return std::ranges::any_of(_entries, isDead) && std::ranges::none_of(_entries, stillAnimates);
}

} // namespace Corvel
