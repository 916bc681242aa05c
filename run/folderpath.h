// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>
#include <string>

// The folder a person means by the path field's text, as the bytes the file system takes, in these steps:
// 1. Only the first line counts: a drop or paste of several lines, or of one with its line break, takes the first.
// 2. Every double quote goes, wherever it stands.
// 3. A file URI (file:///home/u/My%20Files, file://localhost/..., file:/...) becomes its local path, its escapes
//    decoded to the bytes they stand for.
// 4. Single quotes around the whole go, as a terminal puts them, a quote inside written '\'' read as one.
// 5. A leading ~ or ~/ becomes the home folder, ~name or ~name/ that user's.
// Nothing else changes: blanks around the path stay in it. Empty when the text can name no local folder: a URI of
// another host, with a query or fragment, or with an escape that is malformed or stands for a NUL or a slash, and a
// text that holds a NUL.
std::optional<std::string> meantFolder(const QString &text);

// The text up to its first line break, LF or CR.
QString firstLine(const QString &text);

// path with a leading ~ or ~name expanded to that home folder; as it is when it has none, or no such user is known.
std::string withHomeExpanded(std::string path);
