// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <future>
#include <utility>

// Runs work on a thread of its own and returns its result, or throws what it threw, while the calling thread goes
// on with meanwhile every interval: a call that the file system holds up, as on a share whose server went away,
// holds up that thread alone.
template <typename Work, typename Meanwhile>
auto awaitOffThread(Work work, Meanwhile meanwhile, std::chrono::milliseconds interval)
{
    auto result = std::async(std::launch::async, std::move(work));
    while (result.wait_for(interval) != std::future_status::ready)
        meanwhile();
    return result.get();
}
