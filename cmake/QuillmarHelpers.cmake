# Warnings and the optional sanitizers, shared by every target of the project.
function(quillmar_set_compile_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
    if(QUILLMAR_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(QUILLMAR_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=all)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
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

# A private runtime folder for the tests, as a desktop session would give them.
set(QUILLMAR_TEST_RUNTIME_DIR ${CMAKE_BINARY_DIR}/test-runtime)
file(MAKE_DIRECTORY ${QUILLMAR_TEST_RUNTIME_DIR})
file(CHMOD ${QUILLMAR_TEST_RUNTIME_DIR} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# A Qt Test executable that drives the window, run headless by CTest.
function(quillmar_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    quillmar_set_compile_options(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${QUILLMAR_TEST_RUNTIME_DIR}")
endfunction()

# A GoogleTest executable of the rules library: no Qt, no window.
function(quillmar_add_rules_test name)
    add_executable(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    quillmar_set_compile_options(${name})
    target_link_libraries(${name} PRIVATE quillmar_rules GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
endfunction()
