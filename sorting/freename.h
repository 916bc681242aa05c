#pragma once

#include <string>

// Moves the file at filepath into folder under its own name or, when that is taken, under the first free one of
// stem1.ext, stem2.ext, ... up to maxFreeNameNumber; never replaces anything. Returns the new path; throws
// std::filesystem::filesystem_error when the file cannot be moved, and then the file stays where it was.
std::string moveToFreeName(const std::string &filepath, const std::string &folder);

// More numbered names than any folder holds: a file system that maps many names onto one, such as one that cuts
// long names short, answers "taken" to every one of them, and the search has to stop somewhere.
inline constexpr int maxFreeNameNumber = 10'000;
