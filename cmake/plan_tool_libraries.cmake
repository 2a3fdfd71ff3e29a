# plan_tool_libraries: the libraries the plan tool uses, as one interface
# target. Native builds take Debian's packages (libpugixml-dev,
# libgeographiclib-dev, libcli11-dev). The Windows build compiles the same
# libraries from Debian's source packages, which scripts/windows-libs.sh
# fetches into GAUGES_WINDOWS_LIBS (run here when they are not there yet);
# of GeographicLib only the geodesic files the tool uses are compiled.
# Without one of the native packages no target is made, and the includer
# skips what needs it.
if(TARGET plan_tool_libraries)
  return()
endif()

if(NOT CMAKE_CROSSCOMPILING)
  find_package(pugixml CONFIG QUIET)
  find_path(GEOGRAPHICLIB_INCLUDE GeographicLib/Geodesic.hpp)
  find_library(GEOGRAPHICLIB_LIBRARY NAMES Geographic GeographicLib)
  find_path(CLI11_INCLUDE CLI/CLI.hpp)
  if(NOT pugixml_FOUND OR NOT GEOGRAPHICLIB_INCLUDE OR NOT GEOGRAPHICLIB_LIBRARY OR NOT CLI11_INCLUDE)
    return()
  endif()
  add_library(plan_tool_libraries INTERFACE)
  target_include_directories(plan_tool_libraries SYSTEM INTERFACE ${GEOGRAPHICLIB_INCLUDE}
    ${CLI11_INCLUDE})
  target_link_libraries(plan_tool_libraries INTERFACE pugixml::pugixml ${GEOGRAPHICLIB_LIBRARY})
  return()
endif()

add_library(plan_tool_libraries INTERFACE)
set(GAUGES_WINDOWS_LIBS ${PROJECT_SOURCE_DIR}/build/windows-libs CACHE PATH
  "Sources of pugixml, GeographicLib and CLI11 for the Windows build")
if(NOT EXISTS ${GAUGES_WINDOWS_LIBS}/complete)
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/windows-libs.sh ${GAUGES_WINDOWS_LIBS}
    RESULT_VARIABLE fetched)
  if(NOT fetched EQUAL 0)
    message(FATAL_ERROR "could not fetch the plan tool's library sources into ${GAUGES_WINDOWS_LIBS}")
  endif()
endif()
file(GLOB pugixml_dir LIST_DIRECTORIES true ${GAUGES_WINDOWS_LIBS}/pugixml-*)
file(GLOB geographiclib_dir LIST_DIRECTORIES true ${GAUGES_WINDOWS_LIBS}/geographiclib-*)
file(GLOB cli11_dir LIST_DIRECTORIES true ${GAUGES_WINDOWS_LIBS}/cli11-*)
foreach(dir pugixml_dir geographiclib_dir cli11_dir)
  list(LENGTH ${dir} n)
  if(NOT n EQUAL 1)
    message(FATAL_ERROR "expected one ${dir} in ${GAUGES_WINDOWS_LIBS}, found '${${dir}}'")
  endif()
endforeach()

add_library(win_pugixml STATIC ${pugixml_dir}/src/pugixml.cpp)
target_include_directories(win_pugixml SYSTEM PUBLIC ${pugixml_dir}/src)
target_compile_options(win_pugixml PRIVATE -w)

# GeographicLib's Config.h, as its own build would write it for a static
# library of doubles.
file(STRINGS ${geographiclib_dir}/VERSION geographiclib_version LIMIT_COUNT 1)
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)(\\.([0-9]+))?" _ "${geographiclib_version}")
set(PROJECT_VERSION ${geographiclib_version})
set(PROJECT_VERSION_MAJOR ${CMAKE_MATCH_1})
set(PROJECT_VERSION_MINOR ${CMAKE_MATCH_2})
set(PROJECT_VERSION_PATCH 0${CMAKE_MATCH_4})
set(GEOGRAPHICLIB_DATA "")
set(GEOGRAPHICLIB_HAVE_LONG_DOUBLE 1)
set(GEOGRAPHICLIB_WORDS_BIGENDIAN 0)
set(GEOGRAPHICLIB_PRECISION 2)
set(GEOGRAPHICLIB_LIB_TYPE_VAL 0)
set(geographiclib_config ${CMAKE_BINARY_DIR}/windows-libs/include)
configure_file(${geographiclib_dir}/include/GeographicLib/Config.h.in
  ${geographiclib_config}/GeographicLib/Config.h)
add_library(win_geographiclib STATIC ${geographiclib_dir}/src/Geodesic.cpp
  ${geographiclib_dir}/src/GeodesicLine.cpp ${geographiclib_dir}/src/Math.cpp)
target_include_directories(win_geographiclib SYSTEM PUBLIC ${geographiclib_config}
  ${geographiclib_dir}/include)
target_compile_definitions(win_geographiclib PUBLIC GEOGRAPHICLIB_SHARED_LIB=0)
target_compile_options(win_geographiclib PRIVATE -w)

target_include_directories(plan_tool_libraries SYSTEM INTERFACE ${cli11_dir}/include)
target_link_libraries(plan_tool_libraries INTERFACE win_pugixml win_geographiclib)
