#pragma once

#include <QString>

#include <string_view>

// A file name or path as the log shows it: each name on one line, and two different names never alike. Valid UTF-8
// stays as it is, blanks and emoji included. Escaped are the bytes that are no UTF-8 (\xff), control characters
// (\n, \t, \x01), the characters that break a line or turn its direction (\u2028, \u202e), and a backslash that
// could be read as the start of an escape (\\).
QString shownName(std::string_view bytes);
