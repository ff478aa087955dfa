# The content build: contentgen writes the generated content into <build>/content, then lmopack
# packs it with the hand-written content into the game's archive beside the executable.
#
# Hand-written content lives in content/<TYPE>/ (three upper-case letters, e.g. content/TXT/);
# every file there is packed, its name without extension being its content id. Anything else
# under content/ (recipes that generators read, run from the source folder) is not packed, but a
# change to it runs the generators again, as does any change to contentgen itself.
if(NOT TARGET lmopack OR NOT TARGET contentgen)
  message(WARNING "content build left out: the lmopack and contentgen tools are missing")
  return()
endif()

set(VORTAMBLE_CONTENT_DIR ${CMAKE_SOURCE_DIR}/content)
set(VORTAMBLE_GENERATED_DIR ${CMAKE_BINARY_DIR}/content)
set(VORTAMBLE_ARCHIVE ${VORTAMBLE_GAME_DIR}/Vortamble.lmo)
set(content_stamp ${CMAKE_BINARY_DIR}/content.stamp)

file(GLOB_RECURSE content_files CONFIGURE_DEPENDS RELATIVE ${VORTAMBLE_CONTENT_DIR} ${VORTAMBLE_CONTENT_DIR}/*)
list(FILTER content_files EXCLUDE REGEX "(^|/)\\.")
set(content_packed ${content_files})
list(FILTER content_packed INCLUDE REGEX "^[A-Z][A-Z][A-Z]/")
set(content_recipes ${content_files})
list(FILTER content_recipes EXCLUDE REGEX "^[A-Z][A-Z][A-Z]/")
list(TRANSFORM content_packed PREPEND ${VORTAMBLE_CONTENT_DIR}/)
list(TRANSFORM content_recipes PREPEND ${VORTAMBLE_CONTENT_DIR}/)

# The generated folder is made afresh each time, so a file no generator writes any more is gone.
add_custom_command(OUTPUT ${content_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${VORTAMBLE_GENERATED_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VORTAMBLE_GENERATED_DIR}
  COMMAND $<TARGET_FILE:contentgen> ${VORTAMBLE_GENERATED_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${content_stamp}
  DEPENDS contentgen ${content_recipes}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Generating content"
  VERBATIM)

add_custom_command(OUTPUT ${VORTAMBLE_ARCHIVE}
  COMMAND $<TARGET_FILE:lmopack> pack ${VORTAMBLE_ARCHIVE} ${content_packed} ${VORTAMBLE_GENERATED_DIR}
  DEPENDS lmopack ${content_stamp} ${content_packed}
  COMMENT "Packing Vortamble.lmo"
  VERBATIM)

add_custom_target(vortamble_content ALL DEPENDS ${VORTAMBLE_ARCHIVE})
add_dependencies(vortamble_game vortamble_content)
