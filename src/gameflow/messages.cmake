# The game's message records and ids, and the timer shortcuts.
set(MB_GAMEMESSAGES_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MsgBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Rx.cpp)
mb_library(mb_gamemessages SOURCES ${MB_GAMEMESSAGES_SOURCES} DEPS mb_rx mb_engine)
