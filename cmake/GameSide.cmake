# The game's side of the layers. Game code (game/ vehicle/ road/ traffic/ peeps/ rewind/ hud/, and
# the program in app/) knows the engine's public headers and nothing below them.
#
# The engine links SDL2, libepoxy (and the GL headers it stands for), stb, Dear ImGui, Bullet and
# Recast/Detour PRIVATE, so their include folders and definitions never reach game code. Debian
# installs their headers under /usr/include, which every compile searches anyway, so linking alone
# cannot keep `#include <SDL2/SDL.h>` out of a game file. For that, every header of those libraries is shadowed,
# on the game's include path only, by one that stops the build with a message naming the library;
# and TT_GAME_SIDE makes the engine's detail/ headers refuse (engine/core/detail/EngineOnly.h).
#
#   tt_game_side(<target>)   compiles <target> as game code

set(TT_GAME_SIDE_INCLUDES ${CMAKE_BINARY_DIR}/game-side-includes)

# Shadows every header under `root` as `<prefix><path below root>` for each prefix given.
function(tt_forbid_headers library root)
  if(NOT IS_DIRECTORY "${root}")
    return()
  endif()
  file(GLOB_RECURSE headers RELATIVE ${root} ${root}/*.h ${root}/*.hpp)
  foreach(header ${headers})
    foreach(prefix ${ARGN})
      if(prefix STREQUAL "-")
        set(prefix "")
      endif()
      set(name "${prefix}${header}")
      file(CONFIGURE OUTPUT ${TT_GAME_SIDE_INCLUDES}/${name} CONTENT
           "#error \"<${name}> is ${library}, which only the engine uses: game code goes through the engine's public headers (docs/architecture.md)\"\n")
    endforeach()
  endforeach()
endfunction()

find_path(TT_SDL2_ROOT SDL2/SDL.h)
find_path(TT_EPOXY_ROOT epoxy/gl.h)
find_path(TT_GL_ROOT GL/gl.h)
find_path(TT_IMGUI_ROOT imgui/imgui.h)
find_path(TT_STB_ROOT stb/stb_image.h)
find_path(TT_BULLET_ROOT bullet/btBulletDynamicsCommon.h)
find_path(TT_RECAST_ROOT recastnavigation/Recast.h)

# "-" stands for no prefix: the form a library's own include folder (-I/usr/include/SDL2) allows.
tt_forbid_headers("SDL2" ${TT_SDL2_ROOT}/SDL2 - SDL2/)
tt_forbid_headers("libepoxy" ${TT_EPOXY_ROOT}/epoxy epoxy/)
foreach(gl GL GLES2 GLES3 EGL KHR)
  tt_forbid_headers("OpenGL" ${TT_GL_ROOT}/${gl} ${gl}/)
endforeach()
tt_forbid_headers("Dear ImGui" ${TT_IMGUI_ROOT}/imgui - imgui/)
tt_forbid_headers("stb" ${TT_STB_ROOT}/stb - stb/)
tt_forbid_headers("Bullet" ${TT_BULLET_ROOT}/bullet - bullet/)
tt_forbid_headers("Recast/Detour" ${TT_RECAST_ROOT}/recastnavigation - recastnavigation/)

function(tt_game_side target)
  target_compile_definitions(${target} PRIVATE TT_GAME_SIDE)
  target_include_directories(${target} BEFORE PRIVATE ${TT_GAME_SIDE_INCLUDES})
endfunction()
