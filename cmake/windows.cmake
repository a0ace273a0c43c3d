# The Windows build: the plug-in's own sources against the real Windows headers, with the host SDK and renderer
# SDK stand-ins built as DLLs beside it, and a smoke test that loads the module under Wine. No host, unit tests or
# benchmarks: those run on Linux.
add_library(win32 INTERFACE)
add_subdirectory(platform/maxsdk)
add_subdirectory(platform/vraysdk)
target_compile_definitions(maxsdk PUBLIC UNICODE _UNICODE)
# Every module carries its own C and C++ runtime support, so that a bare Windows (or Wine) loads them with no
# mingw runtime DLLs on the path; the stand-in DLLs keep their plain names, as the plug-in's imports expect.
# The runtime's own symbols stay private to each module: exported from one DLL, they would clash in the next
# (CMake links a module's own objects as an archive too, so the runtime archives are named one by one).
set(WINDOWS_STATIC_RUNTIME -static-libgcc -static-libstdc++ -static -Wl,--exclude-libs,libgcc.a:libgcc_eh.a:libstdc++.a:libwinpthread.a)
foreach(sdk maxsdk vraysdk)
  set_target_properties(${sdk} PROPERTIES PREFIX "")
  target_link_options(${sdk} PRIVATE ${WINDOWS_STATIC_RUNTIME})
endforeach()

set(PLUGIN_SOURCES)
foreach(dir plugin object paint vray)
  file(GLOB dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND PLUGIN_SOURCES ${dir_sources})
endforeach()
enable_language(RC)
add_library(VerdigoTool SHARED ${PLUGIN_SOURCES} ${PROJECT_SOURCE_DIR}/resources/VerdigoTool.rc
  ${PROJECT_SOURCE_DIR}/plugin/VerdigoTool.def)
set_target_properties(VerdigoTool PROPERTIES PREFIX "" SUFFIX ".dlo" OUTPUT_NAME "VerdigoTool")
target_include_directories(VerdigoTool PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(VerdigoTool PRIVATE maxsdk vraysdk)
target_link_options(VerdigoTool PRIVATE ${WINDOWS_STATIC_RUNTIME})

add_subdirectory(tests/windows)
