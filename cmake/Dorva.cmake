# Compiler settings, and the one function that makes a target of a folder.

set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(DORVA_SHARE_DIR ${PROJECT_BINARY_DIR}/share/dorva)

find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Test Xml XmlPatterns LinguistTools)
find_package(XercesC REQUIRED)
find_package(GTest REQUIRED)

find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()
find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

include_directories(${PROJECT_SOURCE_DIR})
# Fused multiply-add would make a rounding depend on the processor.
add_compile_options(-Wall -Wextra -Werror -g1 -ffp-contract=off -fno-semantic-interposition -fpch-preprocess)
add_link_options(-Wl,--no-undefined)
if(DORVA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    set(DORVA_FAST -O1)
    set(DORVA_NORMAL -O0)
else()
    set(DORVA_FAST -O2)
    set(DORVA_NORMAL -O1)
endif()

# A flavour is a set of compiler options with one precompiled header, shared by all targets of that flavour.
function(dorva_flavour name)
    cmake_parse_arguments(ARG "" "" "OPTIONS;LIBRARIES;HEADERS" ${ARGN})
    add_library(${name}Options INTERFACE)
    target_compile_options(${name}Options INTERFACE ${ARG_OPTIONS})
    target_link_libraries(${name}Options INTERFACE ${ARG_LIBRARIES})
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/${name}Pch.cpp CONTENT "")
    add_library(${name}Pch OBJECT ${PROJECT_BINARY_DIR}/${name}Pch.cpp)
    target_link_libraries(${name}Pch PRIVATE ${name}Options)
    target_precompile_headers(${name}Pch PRIVATE <algorithm> <functional> <map> <memory> <optional> <variant> <vector>
                              ${ARG_HEADERS})
endfunction()

dorva_flavour(Core OPTIONS ${DORVA_FAST} LIBRARIES Qt5::Core HEADERS <QtCore>)
dorva_flavour(Widgets OPTIONS ${DORVA_NORMAL} LIBRARIES Qt5::Widgets HEADERS <QtWidgets>)
dorva_flavour(Driver OPTIONS ${DORVA_NORMAL} LIBRARIES Qt5::Widgets Qt5::Test HEADERS <QtWidgets>)
# The host's classes carry no visibility of their own, which -Wattributes takes amiss in an exported subclass.
dorva_flavour(Edition OPTIONS ${DORVA_NORMAL} -fvisibility=hidden -Wno-attributes
              LIBRARIES Qt5::Widgets Qt5::Xml Qt5::XmlPatterns XercesC::XercesC HEADERS <QtWidgets>)
dorva_flavour(Test OPTIONS -O0 LIBRARIES Qt5::Widgets Qt5::Test GTest::gmock HEADERS <QtWidgets> <gmock/gmock.h>)

# dorva_folder(TARGET FLAVOUR FOLDER): an object library of all sources in and below the folder.
function(dorva_folder target flavour folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    add_library(${target} OBJECT ${sources})
    target_link_libraries(${target} PRIVATE ${flavour}Options)
    target_precompile_headers(${target} REUSE_FROM ${flavour}Pch)
    if(flavour MATCHES "Widgets|Edition")
        set_target_properties(${target} PROPERTIES AUTOMOC ON)
    endif()
endfunction()

# The names of the folders directly below a folder.
function(dorva_subfolders result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.cpp)
    list(FILTER sources INCLUDE REGEX /)
    list(TRANSFORM sources REPLACE "/.*" "")
    list(REMOVE_DUPLICATES sources)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# Embeds the drawings and style sheets below a folder. A drawing is kept as SVG and asked for as ":/Icons/Name.png".
function(dorva_embed target folder)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.svg ${folder}/*.qss)
    set(entries "")
    foreach(file ${files})
        string(REGEX REPLACE "\\.svg$" ".png" alias ${file})
        string(APPEND entries "<file alias=\"${alias}\">${folder}/${file}</file>\n")
    endforeach()
    set(list ${CMAKE_CURRENT_BINARY_DIR}/${target}.qrc)
    file(CONFIGURE OUTPUT ${list} CONTENT "<RCC><qresource>\n${entries}</qresource></RCC>\n")
    qt5_add_resources(compiled ${list})
    target_sources(${target} PRIVATE ${compiled})
endfunction()
