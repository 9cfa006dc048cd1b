#pragma once

namespace Corvel {

/// Stages the cohort configuration of a lab scenario.
// TODO(qa/testlab): stage the configuration
class TestLabCohortLoader {
public:
    static bool IsPinned() { return false; }
};

} // namespace Corvel
