# cmake -DINPUT=installer.version -DOUTPUT=product_version.h -P write_product_version.cmake: the product
# the setup program installs, as its version resource names it, from the version the carried installer
# states (UTF-8; empty when none). Explorer, inventory tools and file-version detection rules read the
# product's version from there, and the product is the installer's, not the setup program's.
#   ORU_PRODUCT_VERSION_NUMBERS  the leading dotted numbers, up to four, padded with zeros; 0,0,0,0
#                                when the text does not begin with numbers Windows can hold (0-65535)
#   ORU_PRODUCT_VERSION_TEXT     the text as stated; left undefined when it is empty
#   ORU_PRODUCT_NAME_TEXT        "Oru", followed by the text when there is one
file(READ "${INPUT}" version)

set(numbers 0 0 0 0)
if(version MATCHES "^([0-9]+)(\\.([0-9]+))?(\\.([0-9]+))?(\\.([0-9]+))?")
  set(parts "${CMAKE_MATCH_1}" "${CMAKE_MATCH_3}" "${CMAKE_MATCH_5}" "${CMAKE_MATCH_7}")
  set(held TRUE)
  set(padded)
  foreach(part IN LISTS parts)
    if(part STREQUAL "")
      set(part 0)
    endif()
    # Longer than five digits is out of range, and too long for math() as well.
    string(LENGTH "${part}" digits)
    if(digits GREATER 5 OR part GREATER 65535)
      set(held FALSE)
    endif()
    list(APPEND padded ${part})
  endforeach()
  if(held)
    set(numbers ${padded})
  endif()
endif()
list(JOIN numbers "," numbers)

# A string of the resource script, which reads it as UTF-8 (#pragma code_page(65001)): quotes doubled,
# backslashes and control characters escaped, the latter in octal, which takes no more than three digits.
function(resource_text out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\"\"" text "${text}")
  set(controls 127)
  foreach(code RANGE 1 31)
    list(APPEND controls ${code})
  endforeach()
  foreach(code IN LISTS controls)
    string(ASCII ${code} character)
    math(EXPR high "${code} / 64")
    math(EXPR middle "${code} / 8 % 8")
    math(EXPR low "${code} % 8")
    string(REPLACE "${character}" "\\${high}${middle}${low}" text "${text}")
  endforeach()
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(header "// Written by the build from the carried installer's version (cmake/write_product_version.cmake).\n")
string(APPEND header "#define ORU_PRODUCT_VERSION_NUMBERS ${numbers}\n")
if(version STREQUAL "")
  string(APPEND header "#define ORU_PRODUCT_NAME_TEXT \"Oru\"\n")
else()
  resource_text(text "${version}")
  resource_text(name "Oru ${version}")
  string(APPEND header "#define ORU_PRODUCT_VERSION_TEXT ${text}\n#define ORU_PRODUCT_NAME_TEXT ${name}\n")
endif()
file(WRITE "${OUTPUT}" "${header}")
