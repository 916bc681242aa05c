// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pings a window as a desktop does to find out whether it still answers (_NET_WM_PING), and prints the milliseconds
// until it answered, or "none" when it did not within the seconds given.
// Usage: wmping WINDOW-ID SECONDS   (the id as xdotool prints it, in decimal)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <string_view>
#include <xcb/xcb.h>

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t *connection, std::string_view name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.data()), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: wmping WINDOW-ID SECONDS\n");
        return 2;
    }
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 10));
    const auto limit = std::chrono::duration<double>(std::strtod(argv[2], nullptr));

    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connectionOwned(connection, &xcb_disconnect);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "wmping: cannot open the display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t ping = atom(connection, "_NET_WM_PING");

    // The answer goes to the root window, for whoever listens to its structure there, the window manager included.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);

    // A timestamp of its own tells this ping's answer from any other.
    const auto stamp = uint32_t(std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = ping;
    message.data.data32[1] = stamp;
    message.data.data32[2] = window;
    const auto sent = std::chrono::steady_clock::now();
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            const Reply<xcb_generic_event_t> eventOwned(event, &std::free);
            if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                continue;
            const auto *answer = reinterpret_cast<const xcb_client_message_event_t *>(event);
            if (answer->type == protocols && answer->data.data32[0] == ping && answer->data.data32[1] == stamp &&
                answer->data.data32[2] == window) {
                const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - sent;
                std::printf("%.0f\n", took.count());
                return 0;
            }
        }
        const auto left = limit - (std::chrono::steady_clock::now() - sent);
        if (left <= left.zero() || xcb_connection_has_error(connection))
            break;
        poll(&descriptor, 1, int(std::chrono::duration<double, std::milli>(left).count()) + 1);
    }
    std::printf("none\n");
    return 1;
}
