# The painter's stamp: a hash of the sources that turn sprite recipes into pixels. It is part
# of the baked sprite set's key, so a set painted by another version of the painter is
# refused and painted again. CMake runs again whenever one of these files changes.
set(_painter_files sprites.cpp sprites.h font.cpp font.h atlas.cpp bitmap.h sprite_cache.cpp sprite_cache.h)
set(_painter_hashes "")
foreach(_file ${_painter_files})
  file(SHA256 ${CMAKE_CURRENT_LIST_DIR}/${_file} _hash)
  string(APPEND _painter_hashes "${_hash}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${_file})
endforeach()
string(SHA256 _painter_stamp "${_painter_hashes}")
string(SUBSTRING "${_painter_stamp}" 0 16 _painter_stamp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/sprite_cache.cpp PROPERTIES
  COMPILE_DEFINITIONS "FIRETOWN_PAINTER_STAMP=\"${_painter_stamp}\"")
