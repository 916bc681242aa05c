#pragma once

#include "downloads.h"

#include <string>

// The downloads in progress of one folder, learnt from its names before any file moves. Reads the folder's names once,
// without a status query; throws std::filesystem::filesystem_error when the folder cannot be read.
downloads::InProgress downloadsInProgress(const std::string &folder);
