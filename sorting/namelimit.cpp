// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "namelimit.h"

#include "filesystemtype.h"

#include <linux/magic.h>
#include <sys/vfs.h>

namespace {

// The kernel's NTFS driver, ntfs3, which linux/magic.h does not name.
constexpr decltype(statfs::f_type) ntfs3Magic = 0x7366746e;

// gvfs reports 1,024 whatever the place behind it takes. A server on Linux takes 255 bytes (samba refuses more
// with EINVAL, an NFS server with ENAMETOOLONG), one on Windows 255 UTF-16 characters: 255 bytes fit both.
constexpr std::size_t gvfsLongest = 255;

bool countsCharacters(decltype(statfs::f_type) type, std::string_view fuseType)
{
    switch (type) {
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
    case ntfs3Magic:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
        return true;
    case FUSE_SUPER_MAGIC:
        // fuseblk: a driver of a disk's own file system, as a desktop mounts NTFS and exFAT through FUSE.
        return fuseType == "fuseblk" || fuseType == "fuse.fusefat";
    default:
        return false;
    }
}

// Characters as UTF-16 counts them: one for each character of UTF-8, two beyond the Basic Multilingual Plane.
std::size_t utf16Length(std::string_view name)
{
    std::size_t length = 0;
    for (const char byte : name) {
        const auto code = static_cast<unsigned char>(byte);
        if ((code & 0xC0) != 0x80)
            ++length;
        if (code >= 0xF0)
            ++length;
    }
    return length;
}

} // namespace

NameLimit::NameLimit(const OpenFolder &folder)
{
    // What fpathconf(_PC_NAME_MAX) reads, together with the kind of file system that says how it counts.
    struct statfs status = {};
    if (::fstatfs(folder.fd(), &status) != 0 || status.f_namelen <= 0)
        return;
    const std::string fuseType = status.f_type == FUSE_SUPER_MAGIC ? fileSystemTypeOf(folder.fd()) : std::string();
    if (fuseType == gvfsType) {
        m_longest = gvfsLongest;
        return;
    }
    m_longest = std::size_t(status.f_namelen);
    m_countsCharacters = countsCharacters(status.f_type, fuseType);
}

bool NameLimit::takes(std::string_view name) const
{
    return m_longest == 0 || (m_countsCharacters ? utf16Length(name) : name.size()) <= m_longest;
}
