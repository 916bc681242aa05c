// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <thread>

// Fontconfig reads its configuration, some sixty files of XML, the first time a program asks for a font: nearly a
// third of what the program's thread does before its window shows, all of it before the window's first text. This
// starts that reading on a thread of its own, to run while Qt starts; join the thread before the first widget is
// built, so that Qt finds the configuration read.
std::jthread readFontConfigurationAhead();
