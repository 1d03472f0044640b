# The same source gives the same program, whatever the folder, the time or
# the machine, so that anyone can check a published program against its
# tag: no build path in the objects, no link time in the headers (the
# checksum is then the same too).
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
add_link_options(-Wl,--no-insert-timestamp)

# oru_ship_without_debug(TARGET): the program carries no debug sections; they
# go to a file beside it, named for the architecture as the shipped programs
# are (OruSetup-x86.exe.debug), which a debugger finds through the program's
# debug link, for crash analysis. objcopy would stamp the time of the run
# into the headers it rewrites; zero, as the linker wrote them.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ORU_ARCH x64)
else()
  set(ORU_ARCH x86)
endif()
function(oru_ship_without_debug target)
  set(debug ${target}-${ORU_ARCH}.exe.debug)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
            ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}> ${debug}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
            ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=${debug} $<TARGET_FILE_NAME:${target}>
    # Signing pads the program to a multiple of 8 bytes before the signature, and
    # removing the signature keeps the padding: padded here, a signed program
    # without its signature is this very file.
    COMMAND truncate --size=%8 $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Moving ${target}'s debug sections to ${debug}"
    VERBATIM)
endfunction()
