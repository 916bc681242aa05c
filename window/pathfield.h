// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QLineEdit;

// The path field as the desktop's path fields are: a folder dropped from a file manager, or text dragged from
// anywhere, takes the field's place as the folder's path; a list of folders is offered while typing.
void setUpPathField(QLineEdit &field);
