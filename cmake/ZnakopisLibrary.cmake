# Libraries that see only what they link.
#
# Every header is included by its path from the source root
# ("platform/machine/Pc.h", "textui/Frames.h"). A library does not get the
# source root as its include path, which would show it every header of the
# tree; it gets a folder of its own in the build tree that holds links to its
# own headers only, under their full paths. A library's users see those
# headers through target_link_libraries, so an include of a higher layer's
# header (services including "app/...", the machine including
# "platform/display/terminal/...") fails to compile.

# znakopis_headers(TARGET FOLDER [SCOPE]): links the headers of FOLDER (relative
# to the source root, its subfolders excluded) into the include root of
# TARGET, and adds that root to TARGET's include path (PUBLIC, or INTERFACE for
# a header-only target).
function(znakopis_headers target folder)
  set(scope PUBLIC)
  if(ARGC GREATER 2)
    set(scope ${ARGV2})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(MAKE_DIRECTORY ${root}/${folder})
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  foreach(header ${headers})
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${folder}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# znakopis_library(TARGET FOLDER): a static library of the .cpp files of
# FOLDER with the headers of FOLDER.
function(znakopis_library target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  add_library(${target} STATIC ${sources} ${headers})
  set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
  znakopis_headers(${target} ${folder})
endfunction()
