#pragma once

#include <system_error>

// The error of the system call that failed last, from errno.
std::error_code lastError();

// A symbolic link stands where the run needs a folder of its own. Links are never followed there: one could lead the
// files out of the chosen folder.
std::error_code linkInTheWay();
