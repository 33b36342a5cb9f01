# One benchmark program per file under bench/; they may reach the libraries behind the platform
# layer for their raw-library anchors, and share the tests' allocation counter (tests/support).
find_package(benchmark REQUIRED)
file(GLOB bench_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
foreach(source ${bench_sources})
  get_filename_component(name ${source} NAME_WE)
  add_executable(bench_${name} ${source})
  target_include_directories(bench_${name} PRIVATE tests)
  target_link_libraries(bench_${name} PRIVATE vantor_app vantor_game vantor_platform vantor_platform_deps
                        benchmark::benchmark)
  add_dependencies(bench_${name} vantor)
endforeach()
