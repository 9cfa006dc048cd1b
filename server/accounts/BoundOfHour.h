#pragma once

#include "server/core/Attempts.h"
#include "server/core/Prefixes.h"
#include "server/core/Standing.h"

#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Server {

class Call;

/// A bound in all on what anybody may be given in an hour, new accounts or mailed codes, that nothing passes: a
/// network's standing lends its household a place inside the bound, never one past it.
///
/// Inside it, askers hold what `Standing::HasRoom` gives their level: strangers half, as `ShareOfAll` shares it among
/// their sites; those whose network played three quarters with the strangers; regulars what is left. Of what a level
/// has above the one below, the askers of each prefix of the source (`Prefixes`) hold a prefix's share at every width
/// (`PrefixShareOf`); past it they stand as strangers do (`Standing::StandsAs`), so that the many lines of one /48 or
/// /32, or of one IPv4 /24 or /16, count as one and a lone household always finds its place.
class BoundOfHour {
public:
    /// `kind` names its counts; `perHour` is the bound in all; `level` is what the asker borrows of its network.
    BoundOfHour(Call& call, std::string_view kind, int perHour, Standing::Level level);

    /// Whether the asker may have one more now. When it may not, says `meaning` in the log once an hour at most: that
    /// the bound is met and what happens past it; the caller keeps that write with its refusal.
    bool HasRoom(std::string_view meaning);
    /// Counts one for the asker.
    void Take();

    /// What the asker stands at inside the bound: its level, or a stranger's past its prefixes' share.
    Standing::Level Level() const { return _level; }

private:
    std::int64_t CountOf(const std::string& kind, std::string_view target);
    std::string PrefixKind(Standing::Level level) const;
    void Say(std::string_view meaning);

    Call& _call;
    int _perHour;
    std::string _kind;
    /// The counts of each level, and of the asker's prefixes among those of its level.
    std::vector<std::string> _levelKinds;
    Prefixes _prefixes;
    Standing::Level _level;
    ShareOfAll _strangers;
};

} // namespace Corvel::Server
