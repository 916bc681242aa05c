// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The categories as a user meets them in the window and in the folders a run makes, written out here on their own,
// so that a test holds the program to them and never to its own tables.
struct ExpectedCategory
{
    // The object name of its box under "Exceptions".
    std::string_view box;
    // The key of its switch, and the name of its top-level folder.
    std::string_view name;
    // A file of the category, and the folder that file moves to.
    std::string_view sample;
    std::string_view sampleFolder;
    // How many extensions it has, and those extensions, separated by blanks and written as the table has them.
    std::size_t count;
    std::string_view extensions;
};

// In the order in which "All" sets the boxes.
inline constexpr std::array<ExpectedCategory, 9> EXPECTED_CATEGORIES{{
    {"Documents", "Documents", "report.pdf", "Documents/Pdf", 22,
     ".txt .md .pdf .docx .xls .odt .docm .doc .pub .oxps .xps .xlsx .ppt .pptx .pptm .pot .potm .pps .odp "
     ".mpp .mpt .torrent"},
    {"Images", "Images", "photo.jpg", "Images/Jpg", 10, ".jpg .gif .png .jpeg .svg .live .bmp .tiff .webp .avif"},
    {"Audios", "Audios", "song.mp3", "Audios/Mp3", 10, ".mp3 .wav .wave .aiff .aifc .aif .mid .midi .wma .m4a"},
    {"Videos", "Videos", "clip.mp4", "Videos/Mp4", 305,
     ".mp4 .video .webm .vid .avi .wmv .mov .exo .fbr .anydesk .swf .264 .scr .n3r .h264 .bu .tscproj "
     ".vroj .trec .rec .mepx .v264 .g64x .wve .avc .ts .vpj .prproj .pds .pz .hkv .mkv .rf .es3 .bnk .lrv "
     ".nfv .dvr .bup .wfp .mks .hvc1 .dv4 .yify .h265 .tvs .veg .kux .vob .ifv .vpd .dv5 .flv .dash .arf "
     ".lrec .encm .m4f .vcd .wlmp .h260 .vep .dvt .m4s .vcr .ezp .bik .dxr .bvr .etrg .trp .hbox .usm .dcf "
     ".gifv .um4 .265 .vp6 .3gp .dir .strg .dfxp .camrec .dtcp-ip .sol .hevc .dat .vvf .irf .xvid .dxa "
     ".mk3d .vghd .mts .mpg .camproj .dc8 .mp41 .amc .viv .rdt .cpk .vf .vse .mod .eti .m4v .asf .mxf .m2p "
     ".nvc .vgc .stu .cine .m2t .tts .stx .dce .dmx .hmt .asx .mjpeg .demo .evo .xba .sdv .ogv .sdr2 .vp3 "
     ".moff .fcpxml .cct .avh .ravi .ssif .vs4 .doink-gs .eztv .vfo .tsp .amv .avf .mjp .p2 .tp .mts1 .ivf "
     ".mpeg .vro .awlive .screenrec .ismv .dcr .3gp_128x96 .flm .str .hav .swi .rmvb .3g2 .mjpg .nmm .tod "
     ".h64 .mpeg2 .ub1 .vmlf .rpl .dvm .dscf .flux .h3r .m2ts .apz .r3d .rec_part0 .epm .mps .otrkey .mtv "
     ".rm .g64 .rt4 .dmsd .mj2 .scc .rdg .movie .y4m .mpg4 .eye .urc .crec .rcproject .3gpp .mmv "
     ".djanimations .rv .dmsm .g2m .mpgv .mpv .mvc .mxv .tmi .lsf .prel .wsve .hup .mpgx .rargb .slc .f4v "
     ".jmf .pmf .dvr-ms .m65 .aut .w3d .qt .ps .ppj .ml20 .swc .mv2 .fcp .ts4 .fsv .vpg .jyk .pgmx .bdav "
     ".fm2 .mv .bdmv .seq .hq .pvr .mp4;v=1 .eva .swz .tms .cpvc .mpeg4 .mjp2 .gmm .3mm .tgv .gts .dv .w32 "
     ".avd .m1v .dlx .mvy .fli .44 .lsx .flc .divx .ivm .rax .dtv .pxm .ogm .bsf .mpegps .mvd .rsv .ilm "
     ".wtv .60d .mep .m2v .iva .hmv .xmv .mpg2 .ty .ssm .mcv .epj .htd .263 .iis .rtv .vci .mqv .rec_part1 "
     ".rvl .s2e .vp8 .kmv .m-jpeg .ratDVD .smv .dmss .mpcpl .xpv .603 .flexolibrary .lsproj .mkv3D .m2s "
     ".k3g"},
    {"Codes", "Programming-Languages", "main.cpp", "Programming-Languages/Cpp", 29,
     ".c .cpp .h .java .cs .py .js .html .css .php .sql .rb .swift .go .rs .dart .perl .lua .scala .kt .sh "
     ".yaml .xml .json .jsx .tsx .less .sass .scss"},
    {"SystemFiles", "System-Files", "backup.zip", "System-Files/Zip", 4, ".deb .zip .apk .tar"},
    {"PlainFiles", "Plain-Files", "Makefile", "Plain-Files", 0, ""},
    {"Executables", "Executables", "setup.exe", "Executables/Exe", 3, ".exe .bat .cmd"},
    {"Shortcuts", "Shortcuts", "home.lnk", "Shortcuts/Lnk", 1, ".lnk"},
}};

// Extensions of shell start-up and key files, never moved, in the table's order.
inline constexpr std::array<std::string_view, 7> EXPECTED_CRITICAL_FILES{
    ".bashrc", ".bash_profile", ".profile", ".bash_logout", ".bash_history", ".ssh", ".sudo_as_admin_successful"};

// The extensions of a category, one string each.
std::vector<std::string> extensionsOf(const ExpectedCategory &category);
// The category of an extension whose ASCII letters match one of the table's in any case; none for any other.
std::optional<std::string_view> expectedCategoryOf(std::string_view extension);
