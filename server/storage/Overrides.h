#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Server {

class Call;

/// An operator's correction of a synced object, which waits until the master device has applied it.
struct Override {
    std::string Key;
    std::string Token;
    /// A serialised Struct.
    std::string Data;
};

namespace Overrides {

/// The members of the JSON object join those of an override that already waits for the key.
void Add(Call& call, std::string_view userId, std::string_view key, const std::string& json);

std::vector<Override> Pending(Call& call);
void Clear(Call& call);

} // namespace Overrides
} // namespace Corvel::Server
