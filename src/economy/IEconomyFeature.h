#pragma once

#include <string>
#include <vector>

namespace Corvel {

/// A feature configuration that names rewards ("taps") or costs ("sinks"), so that the economy can check the ids.
class IEconomyFeature {
public:
    virtual std::vector<std::string> DebugTapIds() const { return {}; }
    virtual std::vector<std::string> DebugSinkIds() const { return {}; }

protected:
    ~IEconomyFeature() = default;
};

} // namespace Corvel
