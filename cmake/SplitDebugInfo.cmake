# The shipped images without their debugging information: Wine reads an
# image's every section at load, so the DWARF sections of a RelWithDebInfo
# build (several times the code's size) cost every start memory and time.
# The information moves to <file>.debug beside the image, which names it
# (.gnu_debuglink), so a debugger still finds it.
function(probe_split_debug_info target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
            $<TARGET_FILE:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()
