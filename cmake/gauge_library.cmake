# gauge_library(NAME RC_FILE SOURCES...): one gauge library with the shared
# frame, platform and sound code compiled in, its resources attached (a
# windres script on Windows, an embedded table on Linux), and every symbol but
# the exports hidden. On Windows the file is NAME.gau.
function(gauge_library name rc_file)
  set(sources ${ARGN})
  add_library(${name} SHARED ${sources}
    $<TARGET_OBJECTS:gauge_host> $<TARGET_OBJECTS:gauge_platform> $<TARGET_OBJECTS:gauge_sound>)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE gauge_sound_libs) # the sound backend's system libraries
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # The files the resource script names; a change to any of them rebuilds the
  # library, whichever way the resources are attached.
  set(rc_lines "")
  set(rc_inputs "")
  if(EXISTS ${rc_file})
    set(rc_inputs ${rc_file})
    file(STRINGS ${rc_file} rc_lines REGEX "^[0-9]+ +(BITMAP|WAVE) +\"")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${rc_file})
  endif()
  get_filename_component(rc_dir ${rc_file} DIRECTORY)
  set(resource_files "")
  foreach(line ${rc_lines})
    string(REGEX REPLACE "^[0-9]+ +[A-Z]+ +\"([^\"]+)\".*" "\\1" path "${line}")
    list(APPEND resource_files ${rc_dir}/${path})
  endforeach()
  if(WIN32)
    target_sources(${name} PRIVATE ${rc_file})
    set_property(SOURCE ${rc_file} APPEND PROPERTY OBJECT_DEPENDS ${resource_files})
    set_target_properties(${name} PROPERTIES SUFFIX ".gau")
    target_link_libraries(${name} PRIVATE dsound user32)
    target_link_options(${name} PRIVATE -static -static-libgcc -static-libstdc++)
  else()
    set(table ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp)
    add_custom_command(OUTPUT ${table}
      COMMAND ${CMAKE_COMMAND} -DRC=${rc_file} -DOUT=${table}
              -P ${PROJECT_SOURCE_DIR}/cmake/embed_resources.cmake
      DEPENDS ${PROJECT_SOURCE_DIR}/cmake/embed_resources.cmake ${rc_inputs} ${resource_files}
      COMMENT "Embedding the resources of ${name}")
    target_sources(${name} PRIVATE ${table})
    target_link_libraries(${name} PRIVATE Threads::Threads)
    if(NOT GAUGES_SANITIZE AND NOT GAUGES_TSAN AND NOT GAUGES_FUZZ)
      target_link_options(${name} PRIVATE -Wl,--no-undefined)
    endif()
  endif()
endfunction()
