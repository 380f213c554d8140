# The version-resource reader of the platform layer (Qt Core): finds a
# module's resource by type and id and parses a version block.
if(NOT TARGET kelvador_versionresource)
    add_library(kelvador_versionresource STATIC ${CMAKE_CURRENT_LIST_DIR}/VersionResource.cpp)
    target_include_directories(kelvador_versionresource PUBLIC ${CMAKE_CURRENT_LIST_DIR})
    target_link_libraries(kelvador_versionresource PUBLIC kelvador_base Qt6::Core)
endif()
