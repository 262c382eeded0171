# The game's message records and ids, and the timer shortcuts.
mb_library(mb_gamemessages
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/MsgBase.cpp ${CMAKE_CURRENT_SOURCE_DIR}/Rx.cpp
  DEPS mb_rx mb_engine)
