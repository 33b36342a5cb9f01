# Third-party libraries, all from Debian -dev packages (see scripts/setup).
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(vantor_recast INTERFACE)
target_include_directories(vantor_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(vantor_recast INTERFACE ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

add_library(vantor_deps INTERFACE)
add_library(vantor::deps ALIAS vantor_deps)
target_link_libraries(vantor_deps INTERFACE
  SDL2::SDL2 nlohmann_json::nlohmann_json SQLite::SQLite3 glm::glm CLI11::CLI11
  PkgConfig::BULLET PkgConfig::EPOXY PkgConfig::IMGUI PkgConfig::STB vantor_recast Threads::Threads)
target_compile_definitions(vantor_deps INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
