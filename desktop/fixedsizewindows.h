// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Under Wayland, a compositor that grants a maximize asks for a window of exactly the maximized size, and Weston ends
// the connection, with a protocol error, of a client whose window keeps its fixed size instead. Qt 6's own title bar
// there offers maximize on every window, the fixed-size main window and message boxes included. This lets such a
// window take the maximized size for the instant the compositor holds it maximized, asks at once to be restored, and
// then fixes its size again. Call it once the application object exists; it does nothing on other platforms.
void keepFixedSizeWindowsUnmaximized();
