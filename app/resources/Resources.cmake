# The pictures and sounds of sources.tsv that are not files in the tree:
# rendered, copied or generated at build time. Pictures go into one generated
# resource file (compiled into ScandorShell), sounds into the application
# folder's Resources/Sounds/.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(SOX_PROGRAM sox REQUIRED)
# Debian's interpreter, which has python3-pil (not one of a version manager).
find_program(GPR_DEBIAN_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(GPR_ADWAITA_DIR "/usr/share/icons/Adwaita" CACHE PATH "Debian's Adwaita icon theme")

set(res_src "${CMAKE_CURRENT_SOURCE_DIR}/resources")
set(res_out "${CMAKE_CURRENT_BINARY_DIR}/generated/icons")
file(MAKE_DIRECTORY "${res_out}" "${res_out}/frames" "${GPR_BIN_DIR}/Resources/Sounds")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${res_src}/sources.tsv")
file(STRINGS "${res_src}/sources.tsv" res_rows REGEX "^[^#]")

set(res_qrc_files "")
set(generated_pictures "")
set(generated_sounds "")
foreach(row IN LISTS res_rows)
  string(REPLACE "\t" ";" fields "${row}")
  list(LENGTH fields n)
  list(GET fields 0 path)
  list(GET fields 1 kind)
  list(GET fields 2 source)
  set(size "")
  if(n GREATER 3)
    list(GET fields 3 size)
  endif()
  if(kind STREQUAL "tree")
    continue()
  endif()
  if(kind STREQUAL "sox")
    if(NOT path MATCHES "^Resources/")
      message(FATAL_ERROR "sources.tsv: a generated sound belongs in Resources/: ${path}")
    endif()
    separate_arguments(effects UNIX_COMMAND "${source}")
    set(out "${GPR_BIN_DIR}/${path}")
    add_custom_command(OUTPUT "${out}"
      COMMAND "${SOX_PROGRAM}" -n -r 22050 -c 1 -b 16 "${out}" ${effects}
      DEPENDS "${res_src}/sources.tsv"
      COMMENT "Sound ${path}"
      VERBATIM)
    list(APPEND generated_sounds "${out}")
    continue()
  endif()
  # In ":/Icons/" most; an edition's own drawings in their edition's folder.
  if(path MATCHES "^:/Icons/(.+)$")
    set(name "Icons/${CMAKE_MATCH_1}")
    set(out "${res_out}/${CMAKE_MATCH_1}")
  elseif(path MATCHES "^:/([A-Za-z]+)/(.+)$")
    set(name "${CMAKE_MATCH_1}/${CMAKE_MATCH_2}")
    file(MAKE_DIRECTORY "${res_out}/${CMAKE_MATCH_1}")
    set(out "${res_out}/${name}")
  else()
    message(FATAL_ERROR "sources.tsv: a generated picture needs a resource path :/<folder>/<name>: ${path}")
  endif()
  string(REGEX MATCH "^([0-9]+)x([0-9]+)$" size_ok "${size}")
  set(w "${CMAKE_MATCH_1}")
  set(h "${CMAKE_MATCH_2}")
  if(kind STREQUAL "adwaita")
    add_custom_command(OUTPUT "${out}"
      COMMAND "${CMAKE_COMMAND}" -E copy "${GPR_ADWAITA_DIR}/${source}" "${out}"
      DEPENDS "${GPR_ADWAITA_DIR}/${source}"
      COMMENT "Picture ${path} from the Adwaita icon theme"
      VERBATIM)
  elseif(kind STREQUAL "svg")
    if(NOT size_ok)
      message(FATAL_ERROR "sources.tsv: ${path} needs a size WxH")
    endif()
    add_custom_command(OUTPUT "${out}"
      COMMAND "${RSVG_CONVERT}" -w ${w} -h ${h} -o "${out}" "${res_src}/${source}"
      DEPENDS "${res_src}/${source}"
      COMMENT "Picture ${path}"
      VERBATIM)
  elseif(kind STREQUAL "gif")
    file(GLOB frame_svgs "${res_src}/${source}")
    list(SORT frame_svgs)
    set(frame_cmds "")
    set(frame_pngs "")
    foreach(frame IN LISTS frame_svgs)
      get_filename_component(frame_name "${frame}" NAME_WE)
      set(png "${res_out}/frames/${frame_name}.png")
      list(APPEND frame_cmds COMMAND "${RSVG_CONVERT}" -w ${w} -h ${h} -o "${png}" "${frame}")
      list(APPEND frame_pngs "${png}")
    endforeach()
    add_custom_command(OUTPUT "${out}"
      ${frame_cmds}
      COMMAND "${GPR_DEBIAN_PYTHON3}" "${res_src}/make_gif.py" "${out}" 100 ${frame_pngs}
      DEPENDS ${frame_svgs} "${res_src}/make_gif.py"
      COMMENT "Animation ${path}"
      VERBATIM)
  else()
    message(FATAL_ERROR "sources.tsv: unknown kind '${kind}' for ${path}")
  endif()
  string(APPEND res_qrc_files "  <file alias=\"${name}\">${out}</file>\n")
  list(APPEND generated_pictures "${out}")
endforeach()

set(generated_qrc "${CMAKE_CURRENT_BINARY_DIR}/generated/GeneratedIcons.qrc")
file(CONFIGURE OUTPUT "${generated_qrc}" CONTENT
"<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n <qresource prefix=\"/\">\n${res_qrc_files} </qresource>\n</RCC>\n")
add_custom_target(GeneratedPictures DEPENDS ${generated_pictures})
add_custom_target(GeneratedSounds DEPENDS ${generated_sounds})
