#pragma once

#include <string>
#include <system_error>

// Moves from to to, refusing to replace anything at to, a dangling link included: one no-replace rename where the
// file system has it, else the link fallback below. std::errc::file_exists means the name is taken and nothing
// was changed.
std::error_code renameNoReplace(const std::string &from, const std::string &to);

// The fallback where a file system cannot rename without replacing: a hard link, which refuses an existing
// name as well, then removal of the old name.
std::error_code moveByLink(const std::string &from, const std::string &to);
