# The build for the web page: emscripten's toolchain (Debian's package) turns
# the editor's libraries into WebAssembly. Included by the top-level file when
# the toolchain is emscripten's.
#
# What a browser lacks is left out here rather than inside the libraries: the
# SDL window, the terminal (ncurses) and its graphics (libsixel). zlib, which
# the font readers need for gzip'd console fonts, is compiled from Debian's
# own source package (scripts/zlib_source.sh fetches it), since emscripten's
# ports cannot be fetched from Debian's frozen cache.

enable_language(C)

# Without -fexceptions at both steps every throw becomes an abort; the editor
# ends its runs and reports its errors by exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(ZNAKOPIS_ZLIB_SOURCE ${CMAKE_BINARY_DIR}/zlib-source
    CACHE PATH "zlib's source, unpacked from Debian's source package")
if(NOT EXISTS ${ZNAKOPIS_ZLIB_SOURCE}/inflate.c)
  message(FATAL_ERROR "zlib's source is not in ${ZNAKOPIS_ZLIB_SOURCE}: "
                      "run 'bash scripts/zlib_source.sh ${ZNAKOPIS_ZLIB_SOURCE}' "
                      "(bash scripts/setup.sh web does)")
endif()
set(zlib_names adler32 crc32 deflate infback inffast inflate inftrees trees zutil compress
               uncompr gzclose gzlib gzread gzwrite)
list(TRANSFORM zlib_names PREPEND ${ZNAKOPIS_ZLIB_SOURCE}/)
list(TRANSFORM zlib_names APPEND .c)
add_library(zlib_web STATIC ${zlib_names})
# Its gz* files take read() and close() from unistd.h, which zconf.h includes
# only when told the system has it.
target_compile_definitions(zlib_web PRIVATE Z_HAVE_UNISTD_H)
# zlib is not our code: our warnings are not its errors.
target_compile_options(zlib_web PRIVATE -w)
target_include_directories(zlib_web SYSTEM PUBLIC ${ZNAKOPIS_ZLIB_SOURCE})
add_library(ZLIB::ZLIB ALIAS zlib_web)
