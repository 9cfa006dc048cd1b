#pragma once

#include "engine/tween/TweenTrack.h"

#include <memory>
#include <vector>

namespace Corvel {

/// Drives other tracks, each from its own start time.
class SequenceTrack final : public TweenTrack {
public:
    SequenceTrack();

    void Append(std::shared_ptr<TweenTrack> track) { Insert(CycleLength(), std::move(track)); }
    void Join(std::shared_ptr<TweenTrack> track) { Insert(_lastStart, std::move(track)); }
    void Insert(double time, std::shared_ptr<TweenTrack> track);
    void PrependInterval(double seconds);

private:
    struct Entry {
        double End() const { return start + track->Length(); }

        double start;
        std::shared_ptr<TweenTrack> track;
    };

    void Show(double time, bool innerCalls) override;
    void Wrap(double time) override { Show(time, /*innerCalls=*/false); }
    void OnKilled() override;

    double EasedTime(double time) const;
    void RunForward(double time, bool calls);
    void RunBackward(double from, double time);
    bool HasLostItsSubjects() const;

    /// By rising start; those that start together keep the order in which they were added.
    std::vector<Entry> _entries;
    double _lastStart = 0.0;
    double _shownTime = BeforeStart;
};

} // namespace Corvel
