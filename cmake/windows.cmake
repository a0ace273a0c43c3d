# The Windows build: the plug-in's own sources against the real Windows headers, with the host SDK and renderer
# SDK stand-ins built as DLLs beside it. No host, tests or benchmarks: those run on Linux.
add_library(win32 INTERFACE)
add_subdirectory(platform/maxsdk)
add_subdirectory(platform/vraysdk)
set_target_properties(maxsdk PROPERTIES PREFIX "")
target_compile_definitions(maxsdk PUBLIC UNICODE _UNICODE)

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
target_link_options(VerdigoTool PRIVATE -static-libgcc -static-libstdc++ -static)
