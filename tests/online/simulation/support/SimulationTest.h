/*
 * Collects the warnings and errors that the simulation logs during a test. The sink is swapped in
 * on construction and put back on destruction, where errors that no TakeError call removed fail
 * the test.
 */
#pragma once

#include "online/simulation/support/SampleMatch.h"

#include <gmock/gmock.h>

namespace Corvel::Simulation {

/// Fails a test that logs a simulation error and does not take it.
class SimulationTest : public testing::Test {
protected:
    SimulationTest()
        : _previous(SimulationLog::SetSink([this](SimulationLog::Severity severity, std::string_view message) {
              if (severity != SimulationLog::Severity::Info) {
                  (severity == SimulationLog::Severity::Error ? _errors : _warnings).emplace_back(message);
              }
          })) {}

    ~SimulationTest() override {
        SimulationLog::SetSink(std::move(_previous));
        EXPECT_THAT(_errors, testing::IsEmpty());
    }

    // Removes every error that contains the text, so one call takes repeats as well.
    bool TakeError(std::string_view text) {
        return std::erase_if(_errors, [&](const std::string& error) { return error.find(text) != std::string::npos; }) >
               0;
    }

    const std::vector<std::string>& Warnings() const { return _warnings; }

private:
    std::vector<std::string> _errors;
    std::vector<std::string> _warnings;
    // Must stay below the two lists: its initialiser installs the sink that writes to them.
    SimulationLog::Sink _previous;
};

// Corners run counter-clockwise from the bottom left.
inline PointList Box(Fixed left, Fixed bottom, Fixed right, Fixed top) {
    return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

} // namespace Corvel::Simulation
