# The kinds of target that the folders declare.

set(PKGDECK_PYTHON /usr/bin/python3)

# pkgdeck_library(<name> USES <libraries> SOURCES <files>): one layer.
function(pkgdeck_library name)
    cmake_parse_arguments(arg "" "" "USES;SOURCES" ${ARGN})
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${arg_USES})
endfunction()

# pkgdeck_embed(<library> <function> <file>): defines `std::span<const unsigned char> <function>()`, which gives the
# file's bytes, aligned to 16. The path is absolute (a generated file) or relative to resources/.
function(pkgdeck_embed library function file)
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/resources)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/embedded/${function}.cpp)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/embed.cpp.in ${source} @ONLY)
    set_source_files_properties(${source} PROPERTIES OBJECT_DEPENDS ${file})
    target_sources(${library} PRIVATE ${source} ${file})
endfunction()

# pkgdeck_texts(<library> <function> <folder>): compiles the texts in resources/lang/<folder>/ and defines
# `std::span<const sLangFileRecord> <function>()`, which gives their language files.
function(pkgdeck_texts library function folder)
    set(texts ${PROJECT_SOURCE_DIR}/resources/lang/${folder})
    set(compiler ${PROJECT_SOURCE_DIR}/tools/compile_texts.py)
    set(source ${CMAKE_CURRENT_BINARY_DIR}/embedded/${function}.cpp)
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${texts}/*)
    add_custom_command(OUTPUT ${source}
        COMMAND ${PKGDECK_PYTHON} ${compiler} ${texts} ${source}
        DEPENDS ${compiler} ${inputs}
    )
    target_sources(${library} PRIVATE ${source})
endfunction()

# pkgdeck_tests(<name> [options] USES <libraries> SOURCES <files>): a GoogleTest program. The name is the folder below
# tests/, with a suffix where a folder has several programs ("system/settings"); the target is test_system_settings.
#   SANDBOX      runs in a private mount namespace (tests/support/sandbox), and so as root
#   ROOT         needs root for other reasons: it starts the sandbox itself
#   DISPLAY      runs with an X server and a window manager of its own (tests/support/with-display)
#   THREADS      also runs under ThreadSanitizer
#   NATIVE_ONLY  links an oracle library that is installed for x86-64 only
function(pkgdeck_tests name)
    cmake_parse_arguments(arg "SANDBOX;ROOT;DISPLAY;THREADS;NATIVE_ONLY" "" "USES;SOURCES" ${ARGN})
    if((arg_NATIVE_ONLY AND PKGDECK_I386) OR (PKGDECK_FLAVOUR STREQUAL tsan AND NOT arg_THREADS))
        return()
    endif()
    string(REPLACE / _ target test_${name})
    add_executable(${target} EXCLUDE_FROM_ALL ${arg_SOURCES})
    target_link_libraries(${target} PRIVATE ${arg_USES} test_support)
    # Optimising the test bodies costs more time than it saves.
    target_compile_options(${target} PRIVATE -O0 -U_FORTIFY_SOURCE)

    set(support ${PROJECT_SOURCE_DIR}/tests/support)
    # What ./dev was started ignoring stays ignored.
    set(launcher ${support}/ignoring)
    if(arg_SANDBOX)
        list(APPEND launcher ${support}/sandbox)
        # Started by hand, it refuses to run outside the sandbox.
        target_sources(${target} PRIVATE ${support}/sandboxed.cpp)
        target_compile_definitions(${target} PRIVATE PKGDECK_SANDBOXED_TEST="${name}")
    endif()
    if(arg_DISPLAY)
        list(APPEND launcher ${support}/with-display)
    endif()
    if(PKGDECK_I386)
        list(APPEND launcher ${support}/run-i386)
    endif()
    add_test(NAME ${name} COMMAND ${launcher} $<TARGET_FILE:${target}> --gtest_brief=1)
    # The tools that a test calls answer in one language, whatever the shell's, as the test compares what they print.
    set_tests_properties(${name} PROPERTIES TIMEOUT 900 ENVIRONMENT "LC_ALL=C.UTF-8;LANGUAGE=")
    # ./dev reads from here which targets a filter needs, and whether it must ask for root.
    set(needs root)
    if(NOT arg_SANDBOX AND NOT arg_ROOT)
        set(needs -)
    endif()
    file(APPEND ${PROJECT_BINARY_DIR}/test-programs.txt "${name} ${target} ${needs}\n")
endfunction()
file(WRITE ${PROJECT_BINARY_DIR}/test-programs.txt "")

# pkgdeck_fuzzer(<name> <libraries>): the libFuzzer entry in tests/fuzz/<name>.cpp. An executable script
# tests/fuzz/seeds/<name>, where there is one, fills the folder that it is given with first inputs.
function(pkgdeck_fuzzer name)
    add_executable(fuzz_${name} ${name}.cpp)
    target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(fuzz_${name} PRIVATE ${ARGN})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# pkgdeck_bench(<name> <libraries>): the benchmark program in bench/<name>.cpp. `./dev bench` runs these and the
# scripts bench/<name>.py from the project's root; a script replaces the program of its name, and may call it.
function(pkgdeck_bench name)
    add_executable(bench_${name} EXCLUDE_FROM_ALL ${name}.cpp)
    target_link_libraries(bench_${name} PRIVATE ${ARGN})
endfunction()
