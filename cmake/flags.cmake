set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()

add_compile_definitions(_FILE_OFFSET_BITS=64 _TIME_BITS=64)
# Without contraction both architectures round alike, and so draw the same pixels.
add_compile_options(-Wall -Wextra -ffp-contract=off -pthread)
add_link_options(-pthread -fuse-ld=lld)
if(CMAKE_CXX_COMPILER_ID STREQUAL GNU)
    # Crash signals are turned into exceptions. GCC 12 reports overlaps in std::string's operator+ that are none.
    add_compile_options(-Werror -fnon-call-exceptions -Wno-restrict)
endif()

if(PKGDECK_FLAVOUR STREQUAL release)
    add_compile_definitions(_FORTIFY_SOURCE=2)
    add_compile_options(-O2 -fstack-protector-strong -ffunction-sections -fdata-sections)
    add_link_options(-static-libstdc++ LINKER:--gc-sections,--as-needed,-z,relro,-z,now)
else()
    set(sanitizers_asan -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    set(sanitizers_tsan -fsanitize=thread)
    set(sanitizers_fuzz ${sanitizers_asan} -fsanitize=fuzzer-no-link)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_compile_options(-O1 -g1 -fno-omit-frame-pointer ${sanitizers_${PKGDECK_FLAVOUR}})
    add_link_options(${sanitizers_${PKGDECK_FLAVOUR}})
endif()

# Where Debian keeps this architecture's libraries; static ones are linked from here by path.
if(PKGDECK_I386)
    set(PKGDECK_SYSTEM_LIBRARIES /usr/lib/i386-linux-gnu)
else()
    set(PKGDECK_SYSTEM_LIBRARIES /usr/lib/x86_64-linux-gnu)
endif()
