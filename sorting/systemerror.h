#pragma once

#include <system_error>

// The error of the system call that failed last, from errno.
std::error_code lastError();

// A symbolic link stands where the run needs a folder of its own. Links are never followed there: one could lead the
// files out of the chosen folder.
std::error_code linkInTheWay();
// A folder that belongs neither to the user running the program nor to the chosen folder's owner stands where the
// run needs one: its owner could rename it elsewhere, with every file moved into it.
std::error_code folderOfAnotherUser();
// A folder of the run, let go for a while, is no longer the same folder at its name.
std::error_code folderReplaced();
