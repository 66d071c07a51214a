# What the macOS application bundle says about itself. One place for the values the
# bundle's Info.plist and the test of its template share; the version comes from the
# project() call, like APP_VERSION.
include_guard(GLOBAL)

set(QUORVANE_BUNDLE_ID "com.quorvane.rer-ozuz-uvavuro")
set(QUORVANE_BUNDLE_NAME "Quorvane RER Ozuz Uvavuro")
set(QUORVANE_BUNDLE_COPYRIGHT "© 2026 Quorvane. All rights reserved.")
set(QUORVANE_BUNDLE_INFO_PLIST "${PROJECT_SOURCE_DIR}/packaging/macos/Info.plist.in")

# Sets the MACOSX_BUNDLE_* properties CMake fills the Info.plist template from.
function(quorvane_set_bundle_info target)
  set_target_properties(${target} PROPERTIES
    MACOSX_BUNDLE TRUE
    MACOSX_BUNDLE_INFO_PLIST "${QUORVANE_BUNDLE_INFO_PLIST}"
    MACOSX_BUNDLE_GUI_IDENTIFIER "${QUORVANE_BUNDLE_ID}"
    MACOSX_BUNDLE_BUNDLE_NAME "${QUORVANE_BUNDLE_NAME}"
    MACOSX_BUNDLE_BUNDLE_VERSION "${PROJECT_VERSION}"
    MACOSX_BUNDLE_SHORT_VERSION_STRING "${PROJECT_VERSION}"
    MACOSX_BUNDLE_COPYRIGHT "${QUORVANE_BUNDLE_COPYRIGHT}"
    MACOSX_BUNDLE_INFO_STRING "${QUORVANE_BUNDLE_NAME} ${PROJECT_VERSION}")
  if(APPLE)
    # Finder shows the bundle's file name: "Quorvane RER Ozuz Uvavuro.app".
    set_target_properties(${target} PROPERTIES OUTPUT_NAME "${QUORVANE_BUNDLE_NAME}")
  endif()
endfunction()

# Renders the template the way CMake does for a bundle (the ${MACOSX_BUNDLE_*} names
# replaced by the target's values), for a test to read on any system.
function(quorvane_render_info_plist output executable_name)
  set(MACOSX_BUNDLE_EXECUTABLE_NAME "${executable_name}")
  set(MACOSX_BUNDLE_GUI_IDENTIFIER "${QUORVANE_BUNDLE_ID}")
  set(MACOSX_BUNDLE_BUNDLE_NAME "${QUORVANE_BUNDLE_NAME}")
  set(MACOSX_BUNDLE_BUNDLE_VERSION "${PROJECT_VERSION}")
  set(MACOSX_BUNDLE_SHORT_VERSION_STRING "${PROJECT_VERSION}")
  set(MACOSX_BUNDLE_COPYRIGHT "${QUORVANE_BUNDLE_COPYRIGHT}")
  set(MACOSX_BUNDLE_INFO_STRING "${QUORVANE_BUNDLE_NAME} ${PROJECT_VERSION}")
  set(MACOSX_BUNDLE_ICON_FILE "quorvane.icns")
  configure_file("${QUORVANE_BUNDLE_INFO_PLIST}" "${output}")
endfunction()
