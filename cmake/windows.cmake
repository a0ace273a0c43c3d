# The Windows build: the plug-in's own sources against the real Windows headers, with the host SDK and renderer
# SDK stand-ins built as DLLs beside it, and a smoke test that loads the module under Wine. No host, unit tests or
# benchmarks: those run on Linux.
add_library(win32 INTERFACE)
add_subdirectory(platform/maxsdk)
add_subdirectory(platform/vraysdk)
target_compile_definitions(maxsdk PUBLIC UNICODE _UNICODE)
# Every module carries its own C and C++ runtime support, so that a bare Windows (or Wine) loads them with no
# mingw runtime DLLs on the path. The host SDK stand-in keeps its plain name, as the plug-in's imports expect.
# The runtime's own symbols stay private to each module: exported from one DLL, they would clash in the next
# (CMake links a module's own objects as an archive too, so the runtime archives are named one by one).
set(WINDOWS_STATIC_RUNTIME -static-libgcc -static-libstdc++ -static -Wl,--exclude-libs,libgcc.a:libgcc_eh.a:libstdc++.a:libwinpthread.a)
foreach(sdk maxsdk vraysdk)
  set_target_properties(${sdk} PROPERTIES PREFIX "")
  target_link_options(${sdk} PRIVATE ${WINDOWS_STATIC_RUNTIME})
endforeach()

# The renderer stand-in carries the renderer's module name, and the plug-in binds it on first use, as it binds the
# real renderer: a delay-load import library made from the stand-in's exports, so that the plug-in loads, creates,
# draws and saves objects on a machine without the renderer. Delay-loading binds functions only: the stand-in's
# classes are shaped so that the plug-in imports no data from it (see tests/windows).
set(RENDERER_MODULE vrender2027.dlr)
set(RENDERER_DEF ${CMAKE_CURRENT_BINARY_DIR}/vrender2027.def)
set(RENDERER_DELAY_LIBRARY_NAME libvrender2027_delay.a)
set(RENDERER_DELAY_LIBRARY ${CMAKE_CURRENT_BINARY_DIR}/${RENDERER_DELAY_LIBRARY_NAME})
set_target_properties(vraysdk PROPERTIES OUTPUT_NAME vrender2027 SUFFIX .dlr)
target_link_options(vraysdk PRIVATE -Wl,--output-def,${RENDERER_DEF})
# The library offers the renderer's functions only: a data import would be patched at load time from a slot that
# is not bound yet, so it must fail the link instead. dlltool names its symbols after the output file, hence the
# plain name in the build folder.
set(RENDERER_FUNCTIONS_DEF ${CMAKE_CURRENT_BINARY_DIR}/vrender2027_functions.def)
add_custom_command(OUTPUT ${RENDERER_DELAY_LIBRARY}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${RENDERER_DEF} -DOUTPUT=${RENDERER_FUNCTIONS_DEF}
          -P ${PROJECT_SOURCE_DIR}/cmake/function_exports.cmake
  COMMAND ${CMAKE_DLLTOOL} --input-def ${RENDERER_FUNCTIONS_DEF} --dllname ${RENDERER_MODULE}
          --output-delaylib ${RENDERER_DELAY_LIBRARY_NAME}
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
  DEPENDS vraysdk $<TARGET_FILE:vraysdk> ${PROJECT_SOURCE_DIR}/cmake/function_exports.cmake
  COMMENT "Delay-load import library for ${RENDERER_MODULE}")
add_custom_target(renderer_delay_library DEPENDS ${RENDERER_DELAY_LIBRARY})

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
target_include_directories(VerdigoTool PRIVATE $<TARGET_PROPERTY:vraysdk,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(VerdigoTool PRIVATE maxsdk ${RENDERER_DELAY_LIBRARY})
add_dependencies(VerdigoTool renderer_delay_library)
target_link_options(VerdigoTool PRIVATE ${WINDOWS_STATIC_RUNTIME})

add_subdirectory(tests/windows)
