// The plain loop of the benchmark: only what any sort of a folder must do, with the rules alone and no window.
// plainloop DIR sorts DIR and prints its time in seconds, its peak and its starting size in megabytes.

#include "benchfixture.h"
#include "filetests.h"
#include "freename.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

// Only what any sort of the folder must do: one listing, one status per entry, each folder made once and one
// no-replace rename per file, with a numbered name where the own one is taken.
void plainLoop(const fs::path &dir)
{
    const std::string base = dir.string() + '/';
    std::unordered_set<std::string> folders;
    for (const fs::directory_entry &entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (!fs::is_regular_file(fs::status(entry.path())) || !moves(name))
            continue;
        const std::string folder = base + filetests::categoryPath(name);
        if (folders.insert(folder).second)
            fs::create_directories(folder);
        moveToFreeName(entry.path().string(), folder);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: plainloop DIR\n");
        return 2;
    }
    resetPeak();
    const double before = statusMegabytes("VmRSS:");
    const Clock::time_point start = Clock::now();
    plainLoop(argv[1]);
    std::printf("%.6f %.1f %.1f\n", secondsSince(start), peakMegabytes(), before);
    return 0;
}
