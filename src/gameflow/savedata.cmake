# The stored record's types: DataSave, BlockData, their stored form and the serializer; and
# the lifetime statistics' stored form.
find_package(nlohmann_json 3 REQUIRED)
set(MB_SAVEDATA_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BlockData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataSave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataSaveCodec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataSaveDirect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrefsSerializer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StatsData.cpp)
mb_library(mb_savedata SOURCES ${MB_SAVEDATA_SOURCES} DEPS mb_nrbf mb_engine mb_store nlohmann_json::nlohmann_json)
