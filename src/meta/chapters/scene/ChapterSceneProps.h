#pragma once

#include <string_view>

namespace Corvel {

class Node;

/// The models of the chapter road: the props that line it, the stadium on its horizon and the stadium's backdrop.
namespace ChapterSceneProps {

inline constexpr std::string_view PropPrefix = "ChapterProps/";
inline constexpr std::string_view StadiumBackdropKey = "ChapterScene/StadiumBackdrop";

/// Every prop template, and the backdrop.
void Register();
/// The stadium as it shows far off, on the horizon.
Node& BuildHorizonStadium(Node& parent);

} // namespace ChapterSceneProps

} // namespace Corvel
