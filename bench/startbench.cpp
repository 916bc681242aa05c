// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long programs take from their spawn until the X server maps their first top-level window, each spawned in turn
// on the display of DISPLAY, with the environment of this one. The first program is the one the others are measured
// against. Without a window manager the server maps a window as soon as its program asks, so the time is the
// program's own.
// startbench RUNS PROGRAM...

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>
#include <xcb/xcb.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;
constexpr auto patience = std::chrono::seconds(20);

struct FreeDeleter
{
    void operator()(void *pointer) const { std::free(pointer); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

struct Start
{
    double toMapped = 0; // milliseconds from the spawn until the window was mapped
    double cpu = 0;      // milliseconds of CPU the program had used when it was ended, just after
};

// The display, watched for the windows that appear on its root.
class Display
{
public:
    Display() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            throw std::runtime_error("cannot connect to the X display of DISPLAY");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        Reply<xcb_generic_error_t> error(xcb_request_check(
            m_connection, xcb_change_window_attributes_checked(m_connection, m_root, XCB_CW_EVENT_MASK, &mask)));
        if (error)
            throw std::runtime_error("cannot watch the root window");
        const std::string name = "_NET_WM_PID";
        Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.data()), nullptr));
        if (!atom || atom->atom == XCB_ATOM_NONE)
            throw std::runtime_error("cannot name _NET_WM_PID");
        m_pidAtom = atom->atom;
    }
    ~Display() { xcb_disconnect(m_connection); }
    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    // The first top-level window that the process maps, and when the server told so.
    std::pair<xcb_window_t, Clock::time_point> waitForMapped(pid_t pid)
    {
        for (;;) {
            Reply<xcb_generic_event_t> event = nextEvent(pid);
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            const Clock::time_point mapped = Clock::now();
            const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event.get());
            if (!map->override_redirect && pidOf(map->window) == pid)
                return {map->window, mapped};
        }
    }

    // Waits until the server has taken the window away, as it does once its program has gone.
    void waitForDestroyed(xcb_window_t window)
    {
        for (;;) {
            Reply<xcb_generic_event_t> event = nextEvent(0);
            if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
                reinterpret_cast<const xcb_destroy_notify_event_t *>(event.get())->window == window)
                return;
        }
    }

private:
    // The next event, failing when none comes in time or the process, where one is named, exits first.
    Reply<xcb_generic_event_t> nextEvent(pid_t pid)
    {
        const Clock::time_point deadline = Clock::now() + patience;
        for (;;) {
            if (Reply<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)})
                return event;
            if (xcb_connection_has_error(m_connection))
                throw std::runtime_error("lost the X display");
            int status = 0;
            if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid)
                throw std::runtime_error(WIFSIGNALED(status)
                                             ? "the program died of signal " + std::to_string(WTERMSIG(status)) +
                                                   " before it mapped a window"
                                             : "the program exited before it mapped a window");
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                throw std::runtime_error("no window came within 20 s");
            pollfd readable{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            // A short wait at most, so that a program that dies is seen as soon as it does.
            poll(&readable, 1, int(std::min<long>(left.count(), 50)));
        }
    }

    pid_t pidOf(xcb_window_t window)
    {
        Reply<xcb_get_property_reply_t> property(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!property || xcb_get_property_value_length(property.get()) != 4)
            return 0;
        return pid_t(*static_cast<const uint32_t *>(xcb_get_property_value(property.get())));
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = 0;
};

double milliseconds(const timeval &time)
{
    return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3;
}

// Spawns the program, waits until its window is mapped, then ends it and waits until its windows are gone.
Start startOnce(Display &display, const std::string &program)
{
    std::vector<char *> argv{const_cast<char *>(program.c_str()), nullptr};
    pid_t pid = 0;
    const Clock::time_point spawned = Clock::now();
    if (const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ))
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
    Start start;
    xcb_window_t window = 0;
    try {
        const auto [mapped, at] = display.waitForMapped(pid);
        window = mapped;
        start.toMapped = Milliseconds(at - spawned).count();
    } catch (...) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        throw;
    }
    kill(pid, SIGTERM);
    rusage usage{};
    int status = 0;
    wait4(pid, &status, 0, &usage);
    start.cpu = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    display.waitForDestroyed(window);
    return start;
}

// The value at a fraction of the way through the sorted values, between the two nearest where it falls between.
double quantile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    const double position = fraction * double(values.size() - 1);
    const auto below = std::size_t(position);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (position - double(below));
}

struct Program
{
    std::string path;
    std::string name;
    std::vector<double> toMapped;
    std::vector<double> cpu;
};

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 2 ? std::atoi(argv[1]) : 0;
    if (runs < 1) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM...\n", argv[0]);
        return 2;
    }
    std::vector<Program> programs;
    for (int i = 2; i < argc; ++i)
        programs.push_back({argv[i], std::filesystem::path(argv[i]).filename().string(), {}, {}});

    try {
        Display display;
        // An untimed start of each first, so that every timed one finds the files in the page cache and the
        // caches written in the home folder.
        for (const Program &program : programs)
            startOnce(display, program.path);
        for (int run = 0; run < runs; ++run) {
            std::printf("Run %2d:", run + 1);
            // The order turns every run, so that none is always first after the other's exit.
            for (std::size_t i = 0; i < programs.size(); ++i) {
                Program &program = programs[(i + std::size_t(run)) % programs.size()];
                const Start start = startOnce(display, program.path);
                program.toMapped.push_back(start.toMapped);
                program.cpu.push_back(start.cpu);
                std::printf("  %s %.1f ms", program.name.c_str(), start.toMapped);
            }
            std::printf("\n");
            std::fflush(stdout);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "startbench: %s\n", error.what());
        return 1;
    }

    std::printf("\n%d runs each, from the spawn until the window was mapped:\n", runs);
    std::printf("%-16s %10s %20s %20s %14s\n", "Program", "Median", "Middle half", "All", "CPU, median");
    for (const Program &program : programs) {
        const std::vector<double> &times = program.toMapped;
        std::printf("%-16s %7.1f ms %9.1f - %5.1f ms %9.1f - %5.1f ms %11.1f ms\n", program.name.c_str(),
                    quantile(times, 0.5), quantile(times, 0.25), quantile(times, 0.75), quantile(times, 0),
                    quantile(times, 1), quantile(program.cpu, 0.5));
    }
    const double reference = quantile(programs.front().toMapped, 0.5);
    for (std::size_t i = 1; i < programs.size(); ++i)
        std::printf("%s / %s: %.2f\n", programs[i].name.c_str(), programs.front().name.c_str(),
                    quantile(programs[i].toMapped, 0.5) / reference);
    return 0;
}
