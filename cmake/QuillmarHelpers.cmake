# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings and the optional sanitizers, shared by every target of the project.
function(quillmar_set_compile_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
    if(QUILLMAR_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(QUILLMAR_SANITIZE STREQUAL "thread")
        target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=thread)
    elseif(QUILLMAR_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=all)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# A library or program of plain C++ that none of Qt's code generators needs to look at.
function(quillmar_add_plain_cpp target kind)
    if(kind STREQUAL "EXECUTABLE")
        add_executable(${target} ${ARGN})
    else()
        add_library(${target} ${kind} ${ARGN})
    endif()
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    quillmar_set_compile_options(${target})
endfunction()

# Qt's string-safety defines, for a target and everything that links it.
function(quillmar_use_qt_string_safety target)
    target_compile_definitions(${target} PUBLIC
        QT_NO_CAST_FROM_ASCII
        QT_NO_CAST_TO_ASCII
        QT_NO_CAST_FROM_BYTEARRAY
        QT_NO_URL_CAST_FROM_STRING
        QT_USE_QSTRINGBUILDER)
endfunction()
