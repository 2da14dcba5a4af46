# Writes a C++ source that embeds every Resources/<TYPE>/<ID>[&<variant>].<ext> file as resource
# (TYPE, ID, variant) with its bytes. Run as:
#   cmake -DRESOURCE_DIR=<folder> -DOUTPUT=<file.cpp> -DTABLE=<name> -P EmbedResources.cmake
# The source defines `const KM::EmbeddedResource <TABLE>[]` and `const std::size_t <TABLE>Count`.

file(GLOB resource_files RELATIVE "${RESOURCE_DIR}" "${RESOURCE_DIR}/*/*")
list(SORT resource_files)

set(arrays "")
set(entries "")
set(count 0)
foreach(relative ${resource_files})
  get_filename_component(type "${relative}" DIRECTORY)
  get_filename_component(name "${relative}" NAME)
  if(NOT type MATCHES "^[A-Z0-9]+$")
    continue()
  endif()
  if(NOT name MATCHES "^([0-9]+)(&[0-9A-Za-z]+)?\\.[^.]+$")
    continue()
  endif()
  set(id "${CMAKE_MATCH_1}")
  set(variant "${CMAKE_MATCH_2}")
  file(READ "${RESOURCE_DIR}/${relative}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # A zero behind the bytes keeps every array non-empty and every text resource terminated.
  string(APPEND arrays "const unsigned char resource${count}[] = {${bytes}0x00};\n")
  string(APPEND entries "    {\"${type}\", ${id}, resource${count}, ${size}, \"${variant}\"},\n")
  math(EXPR count "${count} + 1")
endforeach()

if(count EQUAL 0)
  set(entries "    {\"\", 0, nullptr, 0, \"\"},\n")
endif()

set(content "// Generated from ${RESOURCE_DIR} by tools/EmbedResources.cmake; do not edit.\n")
string(APPEND content "#include \"KM/ResourceModule.hpp\"\n\n#include <cstddef>\n\nnamespace {\n\n${arrays}\n}  // namespace\n\n")
string(APPEND content "extern const KM::EmbeddedResource ${TABLE}[] = {\n${entries}};\n")
string(APPEND content "extern const std::size_t ${TABLE}Count = ${count};\n")

# Rewrite only on change, so an unchanged resource set does not rebuild the module.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
