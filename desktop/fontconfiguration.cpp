// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fontconfiguration.h"

#include <fontconfig/fontconfig.h>

std::jthread readFontConfigurationAhead()
{
    // FcInit() may run on any thread: a second caller meanwhile would read the configuration too, and the first one
    // done would be kept.
    return std::jthread([] { FcInit(); });
}
