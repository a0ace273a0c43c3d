# The plug-in: its code as a static library (for white-box tests) and the module VerdigoTool.dlo that the host loads.
set(PLUGIN_DIRS plugin object paint vray)
set(PLUGIN_SOURCES)
foreach(dir ${PLUGIN_DIRS})
  file(GLOB dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  list(APPEND PLUGIN_SOURCES ${dir_sources})
endforeach()

# The resource script (the Windows build compiles it with the resource compiler) goes into the module as it is,
# for the platform to read; programs linking the static library carry it too, so white-box tests find the dialog
# through their own module handle.
win32_add_resource_script(verdigo_resources
  SCRIPT ${PROJECT_SOURCE_DIR}/resources/VerdigoTool.rc INCLUDES ${PROJECT_SOURCE_DIR}/resources/resource.h)

add_library(verdigo_plugin STATIC ${PLUGIN_SOURCES})
target_include_directories(verdigo_plugin PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(verdigo_plugin PUBLIC maxsdk vraysdk win32)
target_sources(verdigo_plugin INTERFACE $<TARGET_OBJECTS:verdigo_resources>)

# The module exports only the six Lib* functions and DllMain (which our LoadLibraryW calls, as Windows does).
add_library(VerdigoTool MODULE ${PLUGIN_SOURCES} $<TARGET_OBJECTS:verdigo_resources>)
set_target_properties(VerdigoTool PROPERTIES PREFIX "" SUFFIX ".dlo" OUTPUT_NAME "VerdigoTool")
target_include_directories(VerdigoTool PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(VerdigoTool PRIVATE maxsdk vraysdk win32)
target_link_options(VerdigoTool PRIVATE
  "-Wl,--version-script=${PROJECT_SOURCE_DIR}/plugin/VerdigoTool.map" "-Wl,--no-undefined")
set_property(TARGET VerdigoTool APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/plugin/VerdigoTool.map)
