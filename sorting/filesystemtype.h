// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>

// The type of the file system that holds the open file or folder fd, as the system's list of mounts names it
// ("ext4", "fuse.fusefat"); empty when it cannot be told.
std::string fileSystemTypeOf(int fd);

// GNOME's view of network shares and other remote places, which its file manager mounts through one FUSE daemon
// under /run/user/UID/gvfs: SMB, NFS, SFTP, FTP, WebDAV, phones.
inline constexpr std::string_view gvfsType = "fuse.gvfsd-fuse";
