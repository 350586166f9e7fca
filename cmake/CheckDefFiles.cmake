# Holds both .def files to the program's list of the device library's
# functions (device/library_functions.h): the same names in the same
# order, decorated name@bytes in the 32-bit one, plain in the 64-bit one.
# Run by the rule that makes the import libraries:
#   cmake -DLIST=<library_functions.h> -DDEF_I686=<.def> -DDEF_X86_64=<.def> -P CheckDefFiles.cmake
include(${CMAKE_CURRENT_LIST_DIR}/LibraryFunctions.cmake)
probe_read_library_functions(${LIST} plain sizes)
set(decorated "")
foreach(name size IN ZIP_LISTS plain sizes)
  list(APPEND decorated "${name}@${size}")
endforeach()

# The export lines of a .def file: every line after EXPORTS that is not a
# comment, in order.
function(def_exports def out)
  file(STRINGS ${def} lines)
  set(exports "")
  set(inside FALSE)
  foreach(line ${lines})
    string(STRIP "${line}" line)
    if(line STREQUAL "EXPORTS")
      set(inside TRUE)
    elseif(inside AND NOT line STREQUAL "" AND NOT line MATCHES "^;")
      list(APPEND exports "${line}")
    endif()
  endforeach()
  set(${out} "${exports}" PARENT_SCOPE)
endfunction()

foreach(pair "DEF_I686;decorated" "DEF_X86_64;plain")
  list(GET pair 0 def_var)
  list(GET pair 1 expected_var)
  def_exports(${${def_var}} exports)
  if(NOT exports STREQUAL ${expected_var})
    string(REPLACE ";" " " have "${exports}")
    string(REPLACE ";" " " want "${${expected_var}}")
    message(FATAL_ERROR "${${def_var}} does not export the functions of ${LIST}:\n"
                        "  it has:    ${have}\n  the list: ${want}")
  endif()
endforeach()
