// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRgb>

// WCAG 2's contrast ratio of two sRGB colours, from 1 (the same) to 21 (black and white).
double contrast(QRgb one, QRgb other);
