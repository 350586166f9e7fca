# Import libraries for QZ573DLL.DLL, made from the program's own .def.
#  qz573dll        - ordinary import library (the simulator's tests use it)
#  qz573dll_delay  - delay-load import library: the exe starts without the
#                    DLL, so its start-up check can report a missing library.
set(PROBE_DEF ${CMAKE_SOURCE_DIR}/device/qz573dll-${CMAKE_SYSTEM_PROCESSOR}.def)
set(PROBE_IMPLIB ${CMAKE_BINARY_DIR}/lib/libqz573dll.a)
set(PROBE_DELAYLIB ${CMAKE_BINARY_DIR}/lib/libqz573dll_delay.a)
set(PROBE_FUNCTION_LIST ${CMAKE_SOURCE_DIR}/device/library_functions.h)
set(PROBE_DEF_I686 ${CMAKE_SOURCE_DIR}/device/qz573dll-i686.def)
set(PROBE_DEF_X86_64 ${CMAKE_SOURCE_DIR}/device/qz573dll-x86_64.def)
# Both .def files are held to the program's list of the functions first,
# whichever one this build uses.
add_custom_command(
  OUTPUT ${PROBE_IMPLIB} ${PROBE_DELAYLIB}
  COMMAND ${CMAKE_COMMAND} -DLIST=${PROBE_FUNCTION_LIST} -DDEF_I686=${PROBE_DEF_I686}
          -DDEF_X86_64=${PROBE_DEF_X86_64} -P ${CMAKE_SOURCE_DIR}/cmake/CheckDefFiles.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/lib
  COMMAND ${PROBE_DLLTOOL} -d ${PROBE_DEF} -l ${PROBE_IMPLIB} -k
  COMMAND ${PROBE_DLLTOOL} -d ${PROBE_DEF} -y ${PROBE_DELAYLIB} -k
  DEPENDS ${PROBE_DEF} ${PROBE_DEF_I686} ${PROBE_DEF_X86_64} ${PROBE_FUNCTION_LIST}
          ${CMAKE_SOURCE_DIR}/cmake/CheckDefFiles.cmake ${CMAKE_SOURCE_DIR}/cmake/LibraryFunctions.cmake
  COMMENT "Import libraries for QZ573DLL.DLL")
add_custom_target(qz573dll_implibs DEPENDS ${PROBE_IMPLIB} ${PROBE_DELAYLIB})

foreach(lib qz573dll qz573dll_delay)
  add_library(${lib} INTERFACE)
  add_dependencies(${lib} qz573dll_implibs)
endforeach()
target_link_libraries(qz573dll INTERFACE ${PROBE_IMPLIB})
target_link_libraries(qz573dll_delay INTERFACE ${PROBE_DELAYLIB})
