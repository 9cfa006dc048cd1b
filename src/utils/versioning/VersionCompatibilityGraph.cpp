/*
 * Sorts versions into groups with a union-find. The constructor joins the two ends of each link,
 * and AreCompatible then asks whether two versions have the same root. Links thus work both ways
 * and through chains: 1.0.0 to 1.1.0 and 1.1.0 to 1.2.0 make 1.0.0 and 1.2.0 compatible.
 */
#include "utils/versioning/VersionCompatibilityGraph.h"

#include "engine/data/JsonSerializer.h"

namespace Corvel {

VersionCompatibilityGraph::VersionCompatibilityGraph(const Links& links) {
    constexpr std::string_view TypeKey = "type";
    for (const auto& [key, value] : links) {
        VersionData from;
        VersionData to;
        if (VersionParser::TryParse(key, from) && VersionParser::TryParse(value, to)) {
            const std::size_t fromRoot = Find(IndexOf(from));
            const std::size_t toRoot = Find(IndexOf(to));
            // For a repeated link both roots are the same, so this changes no group, but the link
            // still counts.
            _parent[toRoot] = fromRoot;
            ++_linkCount;
        } else if (key != TypeKey) {
            ++_invalidEntryCount;
        }
    }
}

std::optional<VersionCompatibilityGraph> VersionCompatibilityGraph::TryParse(std::string_view json) {
    const auto links = JsonSerializer::TryDeserialize<Links>(json);
    return links ? std::optional(VersionCompatibilityGraph(*links)) : std::nullopt;
}

bool VersionCompatibilityGraph::AreCompatible(const VersionData& a, const VersionData& b) const {
    // Holds even for a version that no link names.
    if (a == b) {
        return true;
    }
    return _indexByVersion.contains(a) && _indexByVersion.contains(b) &&
           Find(_indexByVersion.at(a)) == Find(_indexByVersion.at(b));
}

std::size_t VersionCompatibilityGraph::IndexOf(const VersionData& version) {
    const auto [entry, isNew] = _indexByVersion.try_emplace(version, _parent.size());
    if (isNew) {
        // A new version is its own root.
        _parent.push_back(entry->second);
    }
    return entry->second;
}

std::size_t VersionCompatibilityGraph::Find(std::size_t node) const {
    while (_parent[node] != node) {
        _parent[node] = _parent[_parent[node]];
        node = _parent[node];
    }
    return node;
}

} // namespace Corvel
