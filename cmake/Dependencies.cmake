# Every library Tower Taxi links, found the way Debian 12 ships it.
find_package(PkgConfig REQUIRED)

find_package(Bullet REQUIRED)            # module mode: the CONFIG file of this package is broken
find_package(SDL2 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(spdlog CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)

if(TT_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(TT_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
