# find_package(kestram8): the imported targets kestram8::kestram8 (the
# shared library) and kestram8::kestram8_static.
include("${CMAKE_CURRENT_LIST_DIR}/kestram8Targets.cmake")
