#pragma once

#include "engine/data/OrderedMap.h"
#include "utils/versioning/VersionData.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// Which client versions may play together: those that a chain of links joins.
class VersionCompatibilityGraph {
public:
    using Links = OrderedMap<std::string, std::string>;

    explicit VersionCompatibilityGraph(const Links& links);
    /// Reads a JSON object whose keys and values are versions.
    static std::optional<VersionCompatibilityGraph> TryParse(std::string_view json);

    bool AreCompatible(const VersionData& a, const VersionData& b) const;
    int LinkCount() const { return _linkCount; }
    int InvalidEntryCount() const { return _invalidEntryCount; }

private:
    std::size_t IndexOf(const VersionData& version);
    std::size_t Find(std::size_t node) const;

    std::map<VersionData, std::size_t> _indexByVersion;
    /// A disjoint-set forest, whose paths shorten as they are walked.
    mutable std::vector<std::size_t> _parent;
    int _linkCount = 0;
    int _invalidEntryCount = 0;
};

} // namespace Corvel
