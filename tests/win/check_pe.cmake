cmake_minimum_required(VERSION 3.25)
# Checks a Windows executable's headers: cmake -DOBJDUMP=... -DWINDRES=... -DFILE=...
# -DFORMAT=pei-i386|pei-x86-64 -DSUBSYSTEM=2|3 -P check_pe.cmake.
# The loader resolves load-time imports before the program's first line runs, looking for most
# DLLs beside the program first, where anyone can put a file in a Downloads folder. Only KnownDLLs
# always come from the system folder, so those are all an executable may import.
set(KNOWN_DLLS
  advapi32.dll clbcatq.dll combase.dll comdlg32.dll coml2.dll difxapi.dll gdi32.dll gdiplus.dll imagehlp.dll
  imm32.dll kernel32.dll msctf.dll msvcrt.dll normaliz.dll nsi.dll ole32.dll oleaut32.dll psapi.dll rpcrt4.dll
  sechost.dll setupapi.dll shcore.dll shell32.dll shlwapi.dll user32.dll wldap32.dll ws2_32.dll
  # Not in the list, but mapped into every process from the system folder before anything else.
  ntdll.dll)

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

# comctl32 is safe only where the manifest sends the loader to the system's side-by-side
# Common Controls 6 instead of searching for comctl32.dll. windres fails on a file without
# resources, which has no manifest either.
execute_process(COMMAND ${WINDRES} -i ${FILE} -O rc OUTPUT_VARIABLE resources ERROR_QUIET)
string(FIND "${resources}" "/* RT_MANIFEST */" start)
if(start GREATER -1)
  string(SUBSTRING "${resources}" ${start} -1 manifest)
  string(FIND "${manifest}" "\nEND" end)
  string(SUBSTRING "${manifest}" 0 ${end} manifest)
  if(manifest MATCHES "name=\"\"Microsoft\\.Windows\\.Common-Controls\"\" version=\"\"6\\.")
    list(APPEND KNOWN_DLLS comctl32.dll)
  endif()
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "${FILE} imports no DLL at all: the headers were not read")
endif()
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST KNOWN_DLLS)
    message(FATAL_ERROR "${FILE} imports ${dll} at load time, which is not a KnownDLL: the loader would take "
                        "a ${dll} planted beside the program")
  endif()
  message(STATUS "imports ${dll}")
endforeach()
