# The About window and the version information: kelvador_about.
# Included by src/app/CMakeLists.txt; needs the Qt settings of the top level
# (AUTOMOC).
include_guard(GLOBAL)

include(${CMAKE_CURRENT_LIST_DIR}/../platform/versionresource.cmake)

set(KELVADOR_VERSION_DIR ${PROJECT_SOURCE_DIR}/resources/version)

# Writes version blocks; shared by the build tool and the tests.
add_library(kelvador_versionblock STATIC ${KELVADOR_VERSION_DIR}/VersionBlock.cpp)
target_include_directories(kelvador_versionblock PUBLIC ${KELVADOR_VERSION_DIR})

add_executable(MakeVersionBlock ${KELVADOR_VERSION_DIR}/MakeVersionBlock.cpp)
target_link_libraries(MakeVersionBlock PRIVATE kelvador_versionblock)
set_target_properties(kelvador_versionblock MakeVersionBlock PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

# The program's version block, from the project's version, embedded as the
# resource of type 16 (version information), id 1: ":/resources/16/1".
set(KELVADOR_VERSION_BLOCK ${CMAKE_CURRENT_BINARY_DIR}/VersionBlock.bin)
add_custom_command(
    OUTPUT ${KELVADOR_VERSION_BLOCK}
    COMMAND MakeVersionBlock ${KELVADOR_VERSION_BLOCK} ${PROJECT_VERSION} ${PROJECT_VERSION}
    DEPENDS MakeVersionBlock
    COMMENT "Writing the version block ${PROJECT_VERSION}"
    VERBATIM)
set_source_files_properties(${KELVADOR_VERSION_BLOCK} PROPERTIES QT_RESOURCE_ALIAS 1)

# ui_AboutMain.h from resources/AboutMain.ui, by an explicit rule: AUTOUIC
# does not see a layout outside the source's folder change reliably.
qt_wrap_ui(KELVADOR_ABOUT_UI ${PROJECT_SOURCE_DIR}/resources/AboutMain.ui)
# The build date and time: a source written anew at every build (the second,
# never-written output makes the command run every time).
set(KELVADOR_BUILD_STAMP ${CMAKE_CURRENT_BINARY_DIR}/BuildStamp.cpp)
add_custom_command(
    OUTPUT ${KELVADOR_BUILD_STAMP} ${CMAKE_CURRENT_BINARY_DIR}/BuildStamp.always
    COMMAND ${CMAKE_COMMAND} -DOUT=${KELVADOR_BUILD_STAMP} -P ${PROJECT_SOURCE_DIR}/cmake/BuildStamp.cmake
    COMMENT "Stamping the build date"
    VERBATIM)
set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/BuildStamp.always PROPERTIES SYMBOLIC TRUE)

add_library(kelvador_about STATIC
    ${KELVADOR_BUILD_STAMP}
    ${CMAKE_CURRENT_LIST_DIR}/AboutMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VersionSupport.cpp
    ${KELVADOR_ABOUT_UI}
)
set_target_properties(kelvador_about PROPERTIES AUTOUIC OFF)
target_include_directories(kelvador_about PUBLIC ${CMAKE_CURRENT_LIST_DIR} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(kelvador_about PUBLIC kelvador_versionresource Qt6::Widgets)
qt_add_resources(kelvador_about version_block PREFIX /resources/16 FILES ${KELVADOR_VERSION_BLOCK})
