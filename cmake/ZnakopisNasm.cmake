# DOS programs assembled by Debian's nasm at build time.
#
# znakopis_nasm(OUTPUT SOURCE): a rule that assembles SOURCE (a flat .com
# image, nasm's "bin" format) into OUTPUT.
# znakopis_embed(HEADER BINARY NAME): a rule that writes BINARY's bytes into
# HEADER as `inline constexpr auto NAME`, a std::array of std::uint8_t, so
# that a program holds the image without reading any file at run time.
find_program(NASM_PROGRAM nasm REQUIRED)

function(znakopis_nasm output source)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${NASM_PROGRAM} -f bin -Werror -o ${output} ${source}
                     DEPENDS ${source}
                     COMMENT "Assembling ${source}")
endfunction()

function(znakopis_embed header binary name)
  add_custom_command(OUTPUT ${header}
                     COMMAND ${CMAKE_COMMAND} -DBINARY=${binary} -DHEADER=${header} -DNAME=${name}
                             -P ${CMAKE_SOURCE_DIR}/cmake/EmbedBinary.cmake
                     DEPENDS ${binary} ${CMAKE_SOURCE_DIR}/cmake/EmbedBinary.cmake
                     COMMENT "Embedding ${binary}")
endfunction()
