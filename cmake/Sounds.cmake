# tamboril_render_sounds(<out-var> <sound-folder>)
#
# Renders every NAME.abc (music) and every *.sfx (effects, several to a file) in the folder to Ogg
# Vorbis files in the build tree, one rule per source file, and sets <out-var> to the list of NAME.ogg
# files, one per tune and one per named effect. Add them to a target of the calling folder, for
# instance as the sources of the package that holds them. docs/sound.md describes both formats.

include_guard(GLOBAL)

set(soundfont_folders ${CMAKE_SYSTEM_PREFIX_PATH})
list(TRANSFORM soundfont_folders APPEND /share/sounds/sf2)
find_file(TAMBORIL_SOUNDFONT NAMES FluidR3_GM.sf2 default-GM.sf2 PATHS ${soundfont_folders} DOC "General MIDI sound font")

function(tamboril_render_sounds result folder)
  cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${folder} NORMALIZE inside)
  if(inside)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE where)
  else()
    string(MD5 where ${folder})
  endif()
  set(out ${PROJECT_BINARY_DIR}/sounds/${where})
  file(MAKE_DIRECTORY ${out})

  # Two packages rendering one folder would run the same rules side by side and spoil each other's files.
  get_property(rendered GLOBAL PROPERTY TAMBORIL_RENDERED_SOUND_FOLDERS)
  if("${folder}" IN_LIST rendered)
    message(FATAL_ERROR "${folder}: its sounds are put into two packages; give each sound folder to one package")
  endif()
  set_property(GLOBAL APPEND PROPERTY TAMBORIL_RENDERED_SOUND_FOLDERS "${folder}")

  file(GLOB tunes CONFIGURE_DEPENDS ${folder}/*.abc)
  file(GLOB effect_files CONFIGURE_DEPENDS ${folder}/*.sfx)
  set(outputs "")
  set(names "")

  # A sound is found by its name, so one folder may use a name once.
  macro(claim name source)
    if(NOT "${name}" MATCHES "^[A-Za-z0-9_-]+$")
      message(FATAL_ERROR "${source}: '${name}' is not a sound name: use letters, digits, '_' and '-'")
    endif()
    if("${name}" IN_LIST names)
      message(FATAL_ERROR "${source}: the sound '${name}' is defined twice in ${folder}")
    endif()
    list(APPEND names ${name})
  endmacro()

  if(tunes AND NOT TAMBORIL_SOUNDFONT)
    message(FATAL_ERROR "No General MIDI sound font found for the music: install fluid-soundfont-gm")
  endif()
  foreach(tune ${tunes})
    cmake_path(GET tune STEM LAST_ONLY name)
    claim("${name}" "${tune}")
    set(ogg ${out}/${name}.ogg)
    add_custom_command(
      OUTPUT ${ogg}
      COMMAND soundc music ${tune} ${ogg} --soundfont ${TAMBORIL_SOUNDFONT}
      DEPENDS ${tune} soundc
      COMMENT "Rendering music ${name}"
      VERBATIM)
    list(APPEND outputs ${ogg})
    # Music is levelled to its own target, which the check of the rendered sounds must know.
    set_property(GLOBAL APPEND PROPERTY TAMBORIL_RENDERED_MUSIC ${ogg})
  endforeach()

  foreach(effect_file ${effect_files})
    # The names decide the outputs, so a changed file configures again to see them.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${effect_file})
    file(STRINGS ${effect_file} lines REGEX "^effect[ \t]")
    set(file_outputs "")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^effect[ \t]+([^ \t#\r]*)")
        continue()
      endif()
      set(name "${CMAKE_MATCH_1}")
      claim("${name}" "${effect_file}")
      list(APPEND file_outputs ${out}/${name}.ogg)
    endforeach()
    if(NOT file_outputs)
      message(FATAL_ERROR "${effect_file}: no 'effect NAME' line")
    endif()
    cmake_path(GET effect_file FILENAME file_name)
    add_custom_command(
      OUTPUT ${file_outputs}
      COMMAND soundc effects ${effect_file} ${out}
      DEPENDS ${effect_file} soundc
      COMMENT "Rendering effects of ${file_name}"
      VERBATIM)
    list(APPEND outputs ${file_outputs})
  endforeach()

  set(${result} ${outputs} PARENT_SCOPE)
endfunction()
