#pragma once

#include <string>

// Moves from to to without ever replacing anything at to, a dangling link included. Returns false when the name is
// taken, and then nothing was changed; throws std::filesystem::filesystem_error, naming the step that failed, when
// the file cannot be moved. Each file system gets the strongest way it offers, tried in this order:
// - a rename that refuses an existing name (local file systems): one step, nothing can come in between;
// - a hard link, which refuses an existing name as well, then removal of the old name (NTFS, sshfs, bindfs);
// - an empty file created under the new name only if the name is free, then a rename over it (FAT, exFAT, SMB).
bool renameNoReplace(const std::string &from, const std::string &to);

// The two fallbacks on their own, each followed by the next one when the file system refuses it.
bool moveByLink(const std::string &from, const std::string &to);
bool moveByPlaceholder(const std::string &from, const std::string &to);
