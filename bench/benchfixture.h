// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What both halves of the benchmark share: the fixture folders, the clock and the process's memory.

#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start);

// A line of /proc/self/status in megabytes.
double statusMegabytes(std::string_view key);
double peakMegabytes();
// From here on VmHWM counts from the present size, so that each phase reports its own peak.
void resetPeak();

// With no category held back, every file moves but hidden, critical and folder settings ones, and downloads in
// progress: the fixture has no file beside a ".part", so the name tells them all.
bool moves(const std::string &name);

// The same n empty files in each folder, created in turns so that both lie alike on the disk. Every 500th file
// that moves finds its name already taken in its destination folder. A move never reads a file's data.
void buildFixtures(const std::array<std::filesystem::path, 2> &dirs, std::size_t n);

// The regular files still lying directly in the folder.
std::size_t filesLeft(const std::filesystem::path &dir);
