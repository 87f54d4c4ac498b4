# What every test build links, the host's (tests/) and the web's (tests/web/).
#
# The real fonts the tests read (tests/support/RealFonts.h): the shared
# collection of raw 8x16 fonts beside the source tree where it is there, else
# the console fonts of Debian's console-setup-linux and console-data, which
# "setup.sh test" installs, so that a clone anywhere runs those tests too.
cmake_path(SET shared_fonts NORMALIZE "${CMAKE_SOURCE_DIR}/../shared/fonts")
if(IS_DIRECTORY "${shared_fonts}")
  set(default_font_folder "${shared_fonts}")
else()
  set(default_font_folder /usr/share/consolefonts)
endif()
set(ZNAKOPIS_FONT_FOLDER "${default_font_folder}" CACHE PATH
    "Folder of the real 8x16 fonts (raw .F16/.FON or PSF) the tests read")
# How many fonts the tests must find there at least, so that a folder that
# lost most of its fonts fails instead of passing on the few left: the shared
# collection holds 625, Debian's console fonts 156 of 8x16; any other folder
# named by hand, one.
cmake_path(SET chosen_fonts NORMALIZE "${ZNAKOPIS_FONT_FOLDER}")
if(chosen_fonts STREQUAL shared_fonts)
  set(font_folder_minimum 600)
elseif(chosen_fonts MATCHES "^/usr/share/consolefonts/?$")
  set(font_folder_minimum 150)
else()
  set(font_folder_minimum 1)
endif()

# What every test links: the missing tools' skip or failure
# (ZNAKOPIS_REQUIRE_TOOLS) and the real fonts.
add_library(znakopis_test_support STATIC ${CMAKE_SOURCE_DIR}/tests/support/Needs.cpp
            ${CMAKE_SOURCE_DIR}/tests/support/RealFonts.cpp)
target_include_directories(znakopis_test_support PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(znakopis_test_support PUBLIC GTest::gtest PRIVATE fontformats)
target_compile_definitions(znakopis_test_support PRIVATE
  ZNAKOPIS_REQUIRE_TOOLS=$<BOOL:${ZNAKOPIS_REQUIRE_TOOLS}>
  ZNAKOPIS_FONT_FOLDER="${ZNAKOPIS_FONT_FOLDER}"
  ZNAKOPIS_FONT_FOLDER_MINIMUM=${font_folder_minimum})
