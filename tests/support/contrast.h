#pragma once

#include <QRgb>

// WCAG 2's contrast ratio of two sRGB colours, from 1 (the same) to 21 (black and white).
double contrast(QRgb one, QRgb other);
