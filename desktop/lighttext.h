// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window draws a dark background under every widget, the message boxes it opens included, and leaves the text
// colour to the desktop wherever its sheets name none. This makes that colour light under every desktop theme; a
// sheet that names a colour still wins. Call it before the window is built.
void useLightText();
