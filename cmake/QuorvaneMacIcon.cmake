# quorvane_add_mac_icon(<target> <svg_path>)
#
# On macOS: turns <svg_path> into <name>.icns at build time, copies it into the bundle's
# Contents/Resources and names it as the bundle's icon (MACOSX_BUNDLE_ICON_FILE), <name>
# being the SVG's file name without ".svg". The rendering uses only macOS's own tools
# (QuickLook or sips for the SVG, sips for the sizes, iconutil for the .icns; see
# packaging/icon/make_icns.sh) and runs again whenever the SVG or that script changes.
#
# Everywhere else the function does nothing, so callers need no guard of their own.
#
# Call it from the CMakeLists.txt that creates <target>: the build rule of a generated
# source only reaches targets of the same directory. A relative <svg_path> is taken
# relative to that directory.
include_guard(GLOBAL)

function(quorvane_add_mac_icon target svg_path)
  if(NOT APPLE)
    return()
  endif()

  if(NOT TARGET "${target}")
    message(FATAL_ERROR "quorvane_add_mac_icon: no target named ${target}")
  endif()

  cmake_path(ABSOLUTE_PATH svg_path BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE
             OUTPUT_VARIABLE svg)
  if(NOT EXISTS "${svg}")
    message(FATAL_ERROR "quorvane_add_mac_icon: icon not found: ${svg}")
  endif()

  set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../packaging/icon/make_icns.sh")
  cmake_path(NORMAL_PATH script)
  if(NOT EXISTS "${script}")
    message(FATAL_ERROR "quorvane_add_mac_icon: helper script not found: ${script}")
  endif()

  cmake_path(GET svg STEM LAST_ONLY name)
  set(icns "${CMAKE_CURRENT_BINARY_DIR}/${name}.icns")
  set(work "${CMAKE_CURRENT_BINARY_DIR}/${name}.iconwork")

  add_custom_command(
    OUTPUT "${icns}"
    COMMAND /bin/sh "${script}" "${svg}" "${icns}" "${work}"
    DEPENDS "${svg}" "${script}"
    COMMENT "Rendering ${name}.icns from ${name}.svg"
    VERBATIM)

  target_sources("${target}" PRIVATE "${icns}")
  set_source_files_properties("${icns}" PROPERTIES
    GENERATED TRUE
    MACOSX_PACKAGE_LOCATION Resources)
  set_target_properties("${target}" PROPERTIES MACOSX_BUNDLE_ICON_FILE "${name}.icns")
endfunction()
