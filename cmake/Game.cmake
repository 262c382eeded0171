# The game's own code. Its six folders (board, gameflow, screens, uikit, services, ads)
# reach each other's classes freely — the board saves through the progress store, the
# progress store reads the board — so they build as one library, mb_game. The stored
# record's types and the message records are also libraries of their own, for the save
# inspector and the fuzzer, which need them without the rest of the game.
include(${PROJECT_SOURCE_DIR}/src/gameflow/savedata.cmake OPTIONAL)
include(${PROJECT_SOURCE_DIR}/src/gameflow/messages.cmake OPTIONAL)

set(MB_GAME_SOURCES "")
foreach(dir board gameflow screens uikit services ads)
  file(GLOB dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
  list(APPEND MB_GAME_SOURCES ${dir_sources})
endforeach()
foreach(own IN LISTS MB_SAVEDATA_SOURCES MB_GAMEMESSAGES_SOURCES)
  list(REMOVE_ITEM MB_GAME_SOURCES ${own})
endforeach()

if(MB_GAME_SOURCES)
  set(game_deps "")
  foreach(t mb_savedata mb_gamemessages mb_engine mb_rx mb_tween mb_store mb_ui mb_audio
            mb_device mb_ads mb_analytics mb_clock mb_host)
    if(TARGET ${t})
      list(APPEND game_deps ${t})
    endif()
  endforeach()
  mb_library(mb_game SOURCES ${MB_GAME_SOURCES} DEPS ${game_deps})
endif()
