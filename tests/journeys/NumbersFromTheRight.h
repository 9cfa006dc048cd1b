#pragma once

#include <string>
#include <vector>

namespace Corvel {

class Label;

/// Where a label that reads from the right parts two numbers by its words ("13س 59د", "1 ضد 5", "المرتبة 3 من 10"),
/// the first stands to the right of the second, where its reader meets it first. Numbers parted only by signs
/// ("12:30", "1/3") or by a word of a script that reads from the left are one stretch that reads from the left, and
/// are not asked. Answers a line for each pair that reads the other way, or whose glyphs are missing.
std::vector<std::string> NumbersReadFromTheLeft(const Label& label);

/// The same of every label that is drawn now, each line named by its label's path.
std::vector<std::string> NumbersReadFromTheLeftOnTheScreen();

} // namespace Corvel
