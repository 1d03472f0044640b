cmake_minimum_required(VERSION 3.25)
# Checks a Windows executable's headers: cmake -DOBJDUMP=... -DFILE=... -DFORMAT=pei-i386|pei-x86-64
# -DSUBSYSTEM=2|3 -P check_pe.cmake. What we ship must run on a bare Windows, so every DLL it
# imports has to be one that comes with the system.
set(SYSTEM_DLLS
  advapi32.dll bcrypt.dll comctl32.dll comdlg32.dll gdi32.dll gdiplus.dll kernel32.dll msvcrt.dll ntdll.dll ole32.dll
  oleaut32.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll windowscodecs.dll)

execute_process(COMMAND ${OBJDUMP} -p ${FILE} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${FILE}")
endif()

if(NOT headers MATCHES "file format ${FORMAT}\n")
  message(FATAL_ERROR "${FILE} is not ${FORMAT}")
endif()
string(REGEX MATCH "Subsystem[ \t]+0*([0-9]+)" subsystem "${headers}")
if(NOT CMAKE_MATCH_1 STREQUAL SUBSYSTEM)
  message(FATAL_ERROR "${FILE}: subsystem ${CMAKE_MATCH_1}, expected ${SUBSYSTEM}")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "${FILE} imports no DLL at all: the headers were not read")
endif()
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST SYSTEM_DLLS)
    message(FATAL_ERROR "${FILE} needs ${dll}, which does not come with Windows")
  endif()
  message(STATUS "imports ${dll}")
endforeach()
