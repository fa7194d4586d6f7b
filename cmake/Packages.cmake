# tamboril_package(NAME SOURCES folder... [CODE target] [VERSION v] [NO_INSTALL] [FOLDER dir])
#
# Compiles source folders into the package ${PROJECT_BINARY_DIR}/packages/NAME. A folder may hold art/ (SVG and
# clip descriptions), text/ (one .po catalogue a language) and sound/ (rendered by tamboril_render_sounds);
# docs/artwork.md describes them. CODE names a MODULE library, which goes in as the package's code.
# `cmake --install` puts the package in TAMBORIL_PACKAGE_DIR, unless NO_INSTALL says it is for tests only.
# FOLDER writes it elsewhere, for a test's own set of packages; it is then never installed. The code goes in
# without its debugging information unless TAMBORIL_PACKAGE_DEBUG_INFO is on (as in a Debug build).
#
# Baked pictures are kept in TAMBORIL_ART_CACHE (${PROJECT_BINARY_DIR}/art-cache unless set) by what they
# were made from, so that a changed drawing rebakes only its own pictures. The presets share one folder,
# .cache/art, so that a second build folder bakes nothing the first has baked; the cache takes writers
# side by side.

include(${CMAKE_CURRENT_LIST_DIR}/Sounds.cmake OPTIONAL)

set(TAMBORIL_PACKAGE_DIR ${CMAKE_INSTALL_DATADIR}/tamboril-wood/packages)
set(TAMBORIL_ART_CACHE ${PROJECT_BINARY_DIR}/art-cache CACHE PATH "Folder of baked pictures, kept between builds")
# A debug build's packages keep their code's debugging information, for the debugger and the sanitizers'
# reports; any other build's leave it in the build tree.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(package_debug_info ON)
else()
  set(package_debug_info OFF)
endif()
option(TAMBORIL_PACKAGE_DEBUG_INFO "Put the code's debugging information into the packages" ${package_debug_info})

function(tamboril_package name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_INSTALL" "CODE;VERSION;FOLDER" "SOURCES")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tamboril_package(${name}): unexpected ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "tamboril_package(${name}): give SOURCES folder...")
  endif()
  if(NOT arg_VERSION)
    set(arg_VERSION 1)
  endif()

  set(out ${PROJECT_BINARY_DIR}/packages/${name})
  set(target package-${name})
  if(arg_FOLDER)
    set(out ${arg_FOLDER}/${name})
    string(MD5 folder_id "${arg_FOLDER}")
    set(target package-${name}-${folder_id})
    set(arg_NO_INSTALL TRUE)
  endif()
  set(folders)
  set(depends)
  set(sounds)
  foreach(folder ${arg_SOURCES})
    cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE dir)
    if(NOT IS_DIRECTORY ${dir})
      message(FATAL_ERROR "tamboril_package(${name}): no folder ${dir}")
    endif()
    list(APPEND folders ${dir})
    file(GLOB sources CONFIGURE_DEPENDS ${dir}/art/*.svg ${dir}/art/*.clips ${dir}/text/*.po)
    list(APPEND depends ${sources})
    if(IS_DIRECTORY ${dir}/sound AND COMMAND tamboril_render_sounds)
      tamboril_render_sounds(rendered ${dir}/sound)
      foreach(ogg ${rendered})
        list(APPEND sounds --sound ${ogg})
        list(APPEND depends ${ogg})
      endforeach()
    endif()
  endforeach()

  set(code)
  if(arg_CODE)
    if(TAMBORIL_PACKAGE_DEBUG_INFO)
      set(code --code $<TARGET_FILE:${arg_CODE}>)
      list(APPEND depends ${arg_CODE})
    else()
      # The module in the build tree keeps its debugging information; the package carries the code
      # and its symbols only, which is a tenth of the size.
      set(stripped ${CMAKE_CURRENT_BINARY_DIR}/${target}.code.so)
      add_custom_command(
        OUTPUT ${stripped}
        COMMAND ${CMAKE_OBJCOPY} --strip-debug $<TARGET_FILE:${arg_CODE}> ${stripped}
        DEPENDS ${arg_CODE}
        COMMENT "Taking the debugging information out of ${name}'s code"
        VERBATIM)
      set(code --code ${stripped})
      list(APPEND depends ${stripped})
    endif()
  endif()

  add_custom_command(
    OUTPUT ${out}
    COMMAND artc --name ${name} --version ${arg_VERSION} --out ${out} --cache ${TAMBORIL_ART_CACHE}
            ${code} ${sounds} ${folders}
    DEPENDS artc tamboril-platform ${depends}
    COMMENT "Compiling package ${name}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${out})
  if(NOT arg_NO_INSTALL)
    install(FILES ${out} DESTINATION ${TAMBORIL_PACKAGE_DIR})
    # The sounds that the game plays, which a test checks for silence, clipping and level.
    list(FILTER sounds EXCLUDE REGEX "^--sound$")
    set_property(GLOBAL APPEND PROPERTY TAMBORIL_GAME_SOUNDS ${sounds})
  endif()
endfunction()
