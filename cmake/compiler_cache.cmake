# Every build folder of a clone shares Debian's ccache: the presets' folders,
# make-setup's and those the tests configure build the same sources with the
# same flags. Paths under the clone are given to the compiler relative to the
# build folder (CCACHE_BASEDIR), so a folder's name does not make a miss.
find_program(ORU_CCACHE ccache)
if(ORU_CCACHE)
  foreach(language CXX C)
    if(NOT CMAKE_${language}_COMPILER_LAUNCHER)
      set(CMAKE_${language}_COMPILER_LAUNCHER env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" ${ORU_CCACHE})
    endif()
  endforeach()
endif()
