#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Corvel::Backend {

/// The headers of one call, in their order. Keys are written in lower case and compared ignoring case.
class CallMetadata {
public:
    using Entry = std::pair<std::string, std::string>;

    static constexpr const char* Authorization = "authorization";
    static constexpr const char* SentAt = "sentat";

    static std::string Bearer(const std::string& token) { return "Bearer " + token; }

    const std::vector<Entry>& Entries() const { return _entries; }
    void Add(std::string key, std::string value) { _entries.emplace_back(std::move(key), std::move(value)); }
    /// Leaves one entry of the key, in the place of its first.
    void Replace(const std::string& key, std::string value);
    /// Whether the call shows this token and no other credentials.
    bool HasOnlyBearer(const std::string& token) const;

private:
    std::vector<Entry> _entries;
};

} // namespace Corvel::Backend
