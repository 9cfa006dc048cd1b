#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel::Server {

class Call;

/// The leaderboards' scores. Of two equal scores, the earlier one ranks higher.
namespace Scores {

/// Whom the caller is ranked against.
enum Field : int64_t { World = 0, Country = 1, Friends = 2 };

/// How many rows to list from the top, and on either side of the caller.
struct Window {
    int Top = 0;
    int Ahead = 0;
    int Behind = 0;
};

struct Standing {
    std::string UserId;
    int64_t Score = 0;
    /// 1 is the best.
    int Position = 0;
};

/// Keeps the better of this score and the caller's stored one, and the submission's id with it, when there is one and
/// the board holds what it carried. The same submission again changes nothing.
void Submit(Call& call, std::string_view board, int64_t score, int64_t time, std::string_view submission = {});
/// The latest submission that the caller's score on the board took in; empty when there is none.
std::string CountedSubmission(Call& call, std::string_view board);
void Remove(Call& call, std::string_view board);
/// Takes all of a user's scores off the boards, as its account goes: the scores go only through here, so that the
/// boards' counts stay true.
void Forget(Call& call, std::string_view userId);
/// Files the caller's scores under its new country.
void MoveCountry(Call& call, std::string_view country);
/// Submits all of another user's scores for the caller.
void Inherit(Call& call, std::string_view userId);

/// The rows in the window and the caller's own, best first.
std::vector<Standing> Rank(Call& call, std::string_view board, Field field, Window window);

} // namespace Scores
} // namespace Corvel::Server
