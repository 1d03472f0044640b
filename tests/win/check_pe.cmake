cmake_minimum_required(VERSION 3.25)
# Checks a Windows executable's headers: cmake -DOBJDUMP=... -DWINDRES=... -DFILE=...
# -DFORMAT=pei-i386|pei-x86-64 -DSUBSYSTEM=2|3 [-DDEPENDENT_LOAD_FLAGS=0x800] [-DVERSION=4.0.1]
# [-DPRODUCT_VERSION_FILE=installer.version] [-DTERMINAL_SERVER_AWARE=ON] -P check_pe.cmake.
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

# On a Remote Desktop host, a program that does not say it is terminal-server aware is given a
# per-user folder for the Windows folder, and the system's temporary folder with it.
if(TERMINAL_SERVER_AWARE)
  string(REGEX MATCH "DllCharacteristics[ \t]+([0-9a-fA-F]+)" characteristics "${headers}")
  if(NOT characteristics)
    message(FATAL_ERROR "${FILE}: objdump shows no DllCharacteristics")
  endif()
  math(EXPR aware "0x${CMAKE_MATCH_1} & 0x8000")
  if(aware EQUAL 0)
    message(FATAL_ERROR "${FILE}: DllCharacteristics 0x${CMAKE_MATCH_1} lacks TERMINAL_SERVER_AWARE (0x8000)")
  endif()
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

# The version the program tells Windows of itself (its file version and its manifest's identity) is
# the project's, which the build hands to both.
if(DEFINED VERSION)
  string(REPLACE "." "\\." version "${VERSION}")
  string(REPLACE "." ", *" numbers "${VERSION}.0")
  foreach(expected "FILEVERSION ${numbers}\n" "\"FileVersion\", \"${version}\\.0\""
                   "name=\"\"Oru\\.Setup\"\" version=\"\"${version}\\.0\"\"")
    if(NOT resources MATCHES "${expected}")
      string(STRIP "${expected}" expected)
      message(FATAL_ERROR "${FILE}: its resources do not say version ${VERSION}: nothing matches ${expected}")
    endif()
  endforeach()
endif()

# The product it names is the installer it carries, at the version that installer states (the file the
# build read it into): what Explorer, inventory tools and file-version detection rules read.
if(DEFINED PRODUCT_VERSION_FILE)
  file(READ "${PRODUCT_VERSION_FILE}" product_version)
  if(product_version STREQUAL "")
    # windres shows no PRODUCTVERSION line for 0,0,0,0.
    set(named "\"ProductName\", \"Oru\"\n")
    if(resources MATCHES "PRODUCTVERSION|\"ProductVersion\"")
      message(FATAL_ERROR "${FILE}: its resources name a product version, where the installer states none")
    endif()
  elseif(product_version MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
    string(REPLACE "." "\\." version "${product_version}")
    string(REGEX MATCH "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+" numbers "${product_version}.0.0.0")
    string(REPLACE "." ", *" numbers "${numbers}")
    set(named "PRODUCTVERSION ${numbers}\n" "\"ProductVersion\", \"${version}\"\n"
              "\"ProductName\", \"Oru ${version}\"\n")
  else()
    message(FATAL_ERROR "${PRODUCT_VERSION_FILE}: \"${product_version}\" is not a version this check can compare")
  endif()
  foreach(expected IN LISTS named)
    if(NOT resources MATCHES "${expected}")
      string(STRIP "${expected}" expected)
      message(FATAL_ERROR "${FILE}: its resources do not name the product at version \"${product_version}\": "
                          "nothing matches ${expected}")
    endif()
  endforeach()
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

# The loader takes the imports' own imports, which are not all KnownDLLs, from where
# DependentLoadFlags in the load configuration says; it finds the structure only through the
# directory entry.
if(DEFINED DEPENDENT_LOAD_FLAGS)
  string(REGEX MATCH "Entry a ([0-9a-fA-F]+) ([0-9a-fA-F]+) Load Configuration Directory" entry "${headers}")
  if(NOT entry)
    message(FATAL_ERROR "${FILE}: objdump shows no load configuration entry")
  endif()
  math(EXPR rva "0x${CMAKE_MATCH_1}")
  math(EXPR size "0x${CMAKE_MATCH_2}")
  if(rva EQUAL 0)
    message(FATAL_ERROR "${FILE} has no load configuration directory: the loader would search the program's "
                        "folder for the DLLs its imports need")
  endif()
  string(REGEX MATCH "ImageBase[ \t]+([0-9a-fA-F]+)" base "${headers}")
  math(EXPR address "0x${CMAKE_MATCH_1} + ${rva}")
  # The file offset of that address, from the section that holds it.
  execute_process(COMMAND ${OBJDUMP} -h ${FILE} OUTPUT_VARIABLE sections)
  string(REGEX MATCHALL "\n +[0-9]+ [^ ]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+" rows "${sections}")
  unset(offset)
  foreach(row IN LISTS rows)
    string(REGEX MATCH "[0-9]+ [^ ]+ +([0-9a-f]+) +([0-9a-f]+) +[0-9a-f]+ +([0-9a-f]+)" row "${row}")
    math(EXPR start "0x${CMAKE_MATCH_2}")
    math(EXPR end "0x${CMAKE_MATCH_2} + 0x${CMAKE_MATCH_1}")
    if(address GREATER_EQUAL start AND address LESS end)
      math(EXPR offset "0x${CMAKE_MATCH_3} + ${address} - ${start}")
    endif()
  endforeach()
  if(NOT DEFINED offset)
    message(FATAL_ERROR "${FILE}: the load configuration directory points outside every section")
  endif()
  # IMAGE_LOAD_CONFIG_DIRECTORY32 or 64: its size first, DependentLoadFlags at 0x36 or 0x4E.
  if(FORMAT STREQUAL pei-x86-64)
    set(flags_at 78)
  else()
    set(flags_at 54)
  endif()
  file(READ ${FILE} structure OFFSET ${offset} LIMIT ${size} HEX)
  string(LENGTH "${structure}" length)
  math(EXPR needed "2 * (${flags_at} + 2)")
  if(length LESS needed)
    message(FATAL_ERROR "${FILE}: the load configuration directory is ${size} bytes, too small for DependentLoadFlags")
  endif()
  string(SUBSTRING "${structure}" 0 8 own_size)
  string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" own_size "${own_size}")
  math(EXPR own_size "${own_size}")
  if(NOT own_size EQUAL size)
    message(FATAL_ERROR "${FILE}: the load configuration says it is ${own_size} bytes, its directory entry ${size}")
  endif()
  math(EXPR hex_at "2 * ${flags_at}")
  string(SUBSTRING "${structure}" ${hex_at} 4 flags)
  string(REGEX REPLACE "(..)(..)" "0x\\2\\1" flags "${flags}")
  math(EXPR flags "${flags}" OUTPUT_FORMAT HEXADECIMAL)
  math(EXPR expected "${DEPENDENT_LOAD_FLAGS}" OUTPUT_FORMAT HEXADECIMAL)
  if(NOT flags STREQUAL expected)
    message(FATAL_ERROR "${FILE}: DependentLoadFlags is ${flags}, expected ${DEPENDENT_LOAD_FLAGS}")
  endif()
  message(STATUS "DependentLoadFlags ${flags}")
endif()
