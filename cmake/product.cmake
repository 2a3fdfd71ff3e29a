# The product's name and version, shown to users by the tools' --version,
# in the package's file name and in INSTALL.txt. The version is the
# project's (project() in the top CMakeLists.txt), written nowhere else.
#
# Programs read both from the generated header product_version.h:
#   target_link_libraries(TOOL PRIVATE product_version)
#   #include "product_version.h"    // PRODUCT_NAME, PRODUCT_VERSION
set(PRODUCT_NAME "Azimuth Flight Deck")
set(PRODUCT_VERSION ${PROJECT_VERSION})

set(product_header_dir ${PROJECT_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/product_version.h.in
               ${product_header_dir}/product_version.h @ONLY)
add_library(product_version INTERFACE)
target_include_directories(product_version INTERFACE ${product_header_dir})
