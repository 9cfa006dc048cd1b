#pragma once

namespace Corvel {

/// How often the gauge's call to action has been shown on this device. After the first six, a view class shows it at
/// most once a run; each class keeps its own flag for the run.
class PowerHintCounter {
public:
    static constexpr int MaxTimesShown = 5;

    explicit PowerHintCounter(bool& isShownThisSession) : _isShownThisSession(isShownThisSession) {}

    static int TimesHintShown();
    static bool ReachedMaxHintShowing() { return TimesHintShown() > MaxTimesShown; }
    bool CanShowHint() const { return !_isShownThisSession || TimesHintShown() <= MaxTimesShown; }
    /// Counts one more showing, and saves at once.
    void CountHintShown();

private:
    bool& _isShownThisSession;
};

} // namespace Corvel
