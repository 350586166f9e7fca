# The release archive of this build, made by cpack as one ZIP:
# PROBE573-<version>-win32.zip (or -win64.zip for the 64-bit build), in
# <build>/release.
#
#   PROBE573.EXE        the tool, to run beside the maker's QZ573DLL.DLL
#   qz573.exe           the console companion, when it is built
#   USERGUIDE.TXT       the user's guide in Simplified Chinese
#   USERGUIDE-EN.TXT    the same guide in English
#   LICENSE.TXT         the licence (LICENSE, with CR LF line ends)
#   demo/PROBE573.EXE   the same tool, and qz573.exe when it is built,
#   demo/QZ573DLL.DLL   beside the simulated board
#   demo/QZ573SIM.INI   whose board file keeps the memories in demo/state
#
# The maker's QZ573DLL.DLL is not in the archive.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(PROBE_PACKAGE_SYSTEM win64)
  set(PROBE_PACKAGE_BITS 64)
else()
  set(PROBE_PACKAGE_SYSTEM win32)
  set(PROBE_PACKAGE_BITS 32)
endif()
set(PROBE_PACKAGE_NAME PROBE573-${PROJECT_VERSION}-${PROBE_PACKAGE_SYSTEM})
set(PROBE_PACKAGE_DIR ${CMAKE_BINARY_DIR}/release)
set(PROBE_PACKAGE_ZIP ${PROBE_PACKAGE_DIR}/${PROBE_PACKAGE_NAME}.zip)
configure_file(${CMAKE_SOURCE_DIR}/demo/QZ573SIM.INI ${CMAKE_BINARY_DIR}/generated/QZ573SIM.INI
               @ONLY NEWLINE_STYLE CRLF)
# The licence holds no @ to replace; configured only for its line ends.
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/generated/LICENSE.TXT
               @ONLY NEWLINE_STYLE CRLF)

# The exes and the DLL go in stripped (CPACK_STRIP_FILES); the simulator's
# import library stays out.
install(TARGETS PROBE573 RUNTIME DESTINATION .)
install(TARGETS PROBE573 RUNTIME DESTINATION demo)
install(TARGETS qz573sim RUNTIME DESTINATION demo
        ARCHIVE DESTINATION lib COMPONENT import_library EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_BINARY_DIR}/generated/QZ573SIM.INI DESTINATION demo)
install(FILES ${CMAKE_BINARY_DIR}/generated/USERGUIDE.TXT ${CMAKE_BINARY_DIR}/generated/USERGUIDE-EN.TXT
        DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/generated/LICENSE.TXT DESTINATION .)

# Notepad shows a text file as UTF-8 when it starts with a byte order mark,
# and older versions break lines only at CR LF: each guide is written so
# (NEWLINE_STYLE ends the guide's own lines, the inserted ones end in CR LF
# themselves). A guide names the archive's version and width, and the
# console companion's lines are set (or empty) before it is configured.
function(probe_configure_guide source output)
  string(ASCII 239 187 191 PROBE_UTF8_BOM)
  file(READ ${CMAKE_SOURCE_DIR}/docs/${source} PROBE_GUIDE_TEXT)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/${output}
       CONTENT "${PROBE_UTF8_BOM}${PROBE_GUIDE_TEXT}" @ONLY NEWLINE_STYLE CRLF)
endfunction()

# The console companion beside each PROBE573.EXE when the build has one, and
# the guides, which list it then: settled at the end of the top
# CMakeLists.txt, wherever the companion's folder is added.
function(probe_package_console_and_guide)
  set(PROBE_GUIDE_CONSOLE_FILE "")
  set(PROBE_GUIDE_CONSOLE_DEMO "")
  set(PROBE_GUIDE_CONSOLE_FILE_EN "")
  set(PROBE_GUIDE_CONSOLE_DEMO_EN "")
  if(TARGET qz573)
    install(TARGETS qz573 RUNTIME DESTINATION .)
    install(TARGETS qz573 RUNTIME DESTINATION demo)
    set(PROBE_GUIDE_CONSOLE_FILE "  qz573.exe         命令行工具：在命令提示符中运行 qz573 --help 查看用法\r\n")
    set(PROBE_GUIDE_CONSOLE_DEMO "    qz573.exe       同一个命令行工具\r\n")
    set(PROBE_GUIDE_CONSOLE_FILE_EN
        "  qz573.exe         the console companion: run qz573 --help in a command prompt for its use\r\n")
    set(PROBE_GUIDE_CONSOLE_DEMO_EN "    qz573.exe       the same console companion\r\n")
  endif()
  probe_configure_guide(user-guide-zh.txt USERGUIDE.TXT)
  set(PROBE_GUIDE_CONSOLE_FILE "${PROBE_GUIDE_CONSOLE_FILE_EN}")
  set(PROBE_GUIDE_CONSOLE_DEMO "${PROBE_GUIDE_CONSOLE_DEMO_EN}")
  probe_configure_guide(user-guide-en.txt USERGUIDE-EN.TXT)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL probe_package_console_and_guide)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/docs/user-guide-zh.txt ${CMAKE_SOURCE_DIR}/docs/user-guide-en.txt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME PROBE573)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME ${PROBE_PACKAGE_SYSTEM})
set(CPACK_PACKAGE_FILE_NAME ${PROBE_PACKAGE_NAME})
set(CPACK_PACKAGE_DIRECTORY ${PROBE_PACKAGE_DIR})
# PROBE573.EXE at the top of the archive: Windows' "Extract All" makes the
# folder named after the archive itself.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_VERBATIM_VARIABLES TRUE)
# cpack packs what the build made; it does not start a build of everything
# first (the tests run it while other tests use the build tree).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
include(CPack)

if(PROBE_BUILD_TESTS)
  add_subdirectory(tests/release)
endif()
