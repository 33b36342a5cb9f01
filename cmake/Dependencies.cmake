# Third-party libraries, all from Debian -dev packages (see scripts/setup).
# vantor_platform_deps: the libraries behind the platform layer, linked PRIVATE into
# vantor_platform so game code cannot reach them; vantor_public_deps: what platform headers expose.
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(glm REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Dear ImGui draws the developer overlay (src/platform/render/imgui_overlay.cpp).
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(vantor_recast INTERFACE)
target_include_directories(vantor_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(vantor_recast INTERFACE ${DETOUR_LIBRARY} ${RECAST_LIBRARY})

add_library(vantor_platform_deps INTERFACE)
target_link_libraries(vantor_platform_deps INTERFACE
  SDL2::SDL2 SQLite::SQLite3 PkgConfig::BULLET vantor_recast PkgConfig::EPOXY PkgConfig::STB PkgConfig::IMGUI)

add_library(vantor_public_deps INTERFACE)
target_link_libraries(vantor_public_deps INTERFACE nlohmann_json::nlohmann_json glm::glm)
target_compile_definitions(vantor_public_deps INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)

# Game code that includes a header of a platform-only library stops with a message. Without the
# libraries' include folders the only spellings left are those under the system folder
# (<sqlite3.h>, <SDL2/...>, <bullet/...>, <recastnavigation/...>, <stb/...>, <epoxy/...>): each finds a guard
# first.
set(VANTOR_PLATFORM_ONLY_GUARDS ${CMAKE_BINARY_DIR}/platform_only_guards)
set(guarded_headers sqlite3.h sqlite3ext.h)
foreach(dir ${SDL2_INCLUDE_DIR} ${BULLET_INCLUDE_DIRS} ${RECAST_INCLUDE_DIR} ${STB_INCLUDE_DIRS} ${IMGUI_INCLUDE_DIRS})
  get_filename_component(prefix ${dir} NAME)
  file(GLOB_RECURSE headers RELATIVE ${dir} ${dir}/*.h)
  list(TRANSFORM headers PREPEND ${prefix}/)
  list(APPEND guarded_headers ${headers})
endforeach()
# GL through epoxy: drawing stays behind the renderer's implementation files.
find_path(EPOXY_HEADER_ROOT epoxy/gl.h HINTS ${EPOXY_INCLUDE_DIRS} REQUIRED)
file(GLOB epoxy_headers RELATIVE ${EPOXY_HEADER_ROOT} ${EPOXY_HEADER_ROOT}/epoxy/*.h)
list(APPEND guarded_headers ${epoxy_headers})
list(REMOVE_DUPLICATES guarded_headers)
foreach(header ${guarded_headers})
  file(CONFIGURE OUTPUT ${VANTOR_PLATFORM_ONLY_GUARDS}/${header}
       CONTENT "#error \"<${header}> is for src/platform only: reach the library through the platform layer\"\n")
endforeach()
