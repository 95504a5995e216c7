# The layers as the build was configured (gathered in tests/layers/CMakeLists.txt):
#   HANDED_ON      engine libraries that pass a library under the engine on to their users (lib->dep)
#   NOT_GAME_SIDE  game targets compiled without the game side's guard (tt_game_side)
#   BUILD_PATHS    definitions of the engine, game or program that name the source or build tree
if(HANDED_ON)
  message(FATAL_ERROR "engine libraries that pass a library under them on to game code (link it PRIVATE): ${HANDED_ON}")
endif()
if(NOT_GAME_SIDE)
  message(FATAL_ERROR "game targets compiled without tt_game_side (cmake/GameSide.cmake): ${NOT_GAME_SIDE}")
endif()
if(BUILD_PATHS)
  message(FATAL_ERROR "build paths compiled into the engine, the game or the program: ${BUILD_PATHS}")
endif()
message(STATUS "layers as configured: fine")
