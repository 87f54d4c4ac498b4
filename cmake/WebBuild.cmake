# The build for the web page: emscripten's toolchain (Debian's package) turns
# the editor's libraries into WebAssembly. Included by the top-level file when
# the toolchain is emscripten's.
#
# What a browser lacks is left out here rather than inside the libraries: the
# SDL window, the terminal (ncurses) and its graphics (libsixel). zlib, which
# the font readers need for gzip'd console fonts, and libpng, which the
# converter's picture sheets need, are compiled from Debian's own source
# packages (scripts/debian_source.sh fetches them), since emscripten's ports
# cannot be fetched from Debian's frozen cache.

enable_language(C)

# Where the page's program finds the start-up font the build embeds in it
# (web/CMakeLists.txt), a file of its own file system.
set(ZNAKOPIS_PAGE_STARTUP_FONT /rom/STARTUP.FON)

# Without -fexceptions at both steps every throw becomes an abort; the editor
# ends its runs and reports its errors by exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The source of a Debian source package, unpacked into the build folder.
function(znakopis_debian_source variable package check)
  set(${variable} ${CMAKE_BINARY_DIR}/${package}-source
      CACHE PATH "${package}'s source, unpacked from Debian's source package")
  if(NOT EXISTS ${${variable}}/${check})
    message(FATAL_ERROR "${package}'s source is not in ${${variable}}: run 'bash "
                        "scripts/debian_source.sh ${package} ${${variable}} ${check}' "
                        "(bash scripts/setup.sh web does)")
  endif()
endfunction()

znakopis_debian_source(ZNAKOPIS_ZLIB_SOURCE zlib inflate.c)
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

znakopis_debian_source(ZNAKOPIS_LIBPNG_SOURCE libpng1.6 png.c)
set(png_names png pngerror pngget pngmem pngpread pngread pngrio pngrtran pngrutil pngset
              pngtrans pngwio pngwrite pngwtran pngwutil)
list(TRANSFORM png_names PREPEND ${ZNAKOPIS_LIBPNG_SOURCE}/)
list(TRANSFORM png_names APPEND .c)
# libpng's build settings as its own prebuilt header has them.
set(png_config ${CMAKE_BINARY_DIR}/libpng-config)
file(MAKE_DIRECTORY ${png_config})
configure_file(${ZNAKOPIS_LIBPNG_SOURCE}/scripts/pnglibconf.h.prebuilt
               ${png_config}/pnglibconf.h COPYONLY)
add_library(libpng_web STATIC ${png_names})
target_compile_options(libpng_web PRIVATE -w)
target_include_directories(libpng_web SYSTEM PUBLIC ${ZNAKOPIS_LIBPNG_SOURCE} ${png_config})
target_link_libraries(libpng_web PUBLIC zlib_web)
add_library(PNG::PNG ALIAS libpng_web)
