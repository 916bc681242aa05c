// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A session that ends asks its programs to end with SIGTERM, as systemd stops a desktop's applications when the user
// logs out. This makes SIGTERM a request to close the program's windows, as their close buttons do, so that whatever
// a window does on a close request, stopping a run safely, it does then too. Call it once the application object
// exists.
void closeWindowsOnTermination();
