#pragma once

#include <string>

// Moves the file at filepath into folder under its own name or, when that is taken, under the first free one of
// stem1.ext, stem2.ext, ...; never replaces anything. Returns the new path; throws std::filesystem::filesystem_error
// when the file cannot be moved, and then the file stays where it was.
std::string moveToFreeName(const std::string &filepath, const std::string &folder);
