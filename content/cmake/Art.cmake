# Pictures: SVG sources under art/ become the game's sprite files.
#   art/<path>.svg                   -> ResourceFiles/<path>.lsf (32-bit, compressed)
#   art/<dir>/<name>.atlas/<s>.svg   -> one atlas ResourceFiles/<dir>/<name>.lsf described by
#                                       ResourceFiles/<dir>/<name>.xml, whose member "<s>.lsf" lies
#                                       in <dir> as the game looks it up
# Every SVG is rendered with the one palette stylesheet; the PNGs stay in the
# build folder (gen/art) for looking at. ART_OUTPUTS lists the files made.
# The folders are made here, once, not by a command per picture: each start of
# cmake costs as much CPU as rendering the picture.

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(ART_SRC ${CMAKE_CURRENT_SOURCE_DIR}/art)
set(ART_PALETTE ${ART_SRC}/palette.css)
set(ART_PNG ${CONTENT_GEN}/art)
set(ART_GAME ${WYRM_GAME_DIR}/ResourceFiles)

# WYRM_ART_FROM: the rendered pictures (gen/art) of another tree built from
# the same sources first; this tree copies them instead of rendering again.
# The test command builds two trees, and rendering is most of the content's
# cost. Built alone, such a tree copies whatever that folder holds.
set(WYRM_ART_FROM "" CACHE PATH "Take the rendered pictures from this gen/art folder of another build tree")
set(ART_SHARED_PNGS)
set(ART_SHARED_SOURCES)

file(GLOB_RECURSE ART_SVGS CONFIGURE_DEPENDS ${ART_SRC}/*.svg)
list(SORT ART_SVGS)
set(ART_OUTPUTS)
set(ART_ATLASES)
set(ART_SPRITE_DIRS)
foreach(svg IN LISTS ART_SVGS)
  file(RELATIVE_PATH rel ${ART_SRC} ${svg})
  string(REGEX REPLACE "[.]svg$" "" stem ${rel})
  set(png ${ART_PNG}/${stem}.png)
  get_filename_component(png_dir ${png} DIRECTORY)
  file(MAKE_DIRECTORY ${png_dir})
  if(WYRM_ART_FROM)
    list(APPEND ART_SHARED_PNGS ${png})
    list(APPEND ART_SHARED_SOURCES ${WYRM_ART_FROM}/${stem}.png ${svg})
  else()
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${RSVG_CONVERT} --stylesheet ${ART_PALETTE} --format png --output ${png} ${svg}
      DEPENDS ${svg} ${ART_PALETTE}
      COMMENT "Rendering art/${rel}"
      VERBATIM)
  endif()
  if(rel MATCHES "^(.*)[.]atlas/([^/]+)[.]svg$")
    set(atlas ${CMAKE_MATCH_1})
    list(APPEND ART_ATLASES ${atlas})
    list(APPEND ART_MEMBERS_${atlas} "${png}=${CMAKE_MATCH_2}.lsf")
    list(APPEND ART_PNGS_${atlas} ${png})
  else()
    set(lsf ${ART_GAME}/${stem}.lsf)
    get_filename_component(lsf_dir ${lsf} DIRECTORY)
    file(MAKE_DIRECTORY ${lsf_dir})
    string(MAKE_C_IDENTIFIER "${lsf_dir}" key)
    list(APPEND ART_SPRITE_DIRS ${key})
    list(APPEND ART_SPRITE_PAIRS_${key} ${png} ${lsf})
    list(APPEND ART_SPRITE_PNGS_${key} ${png})
    list(APPEND ART_SPRITE_LSFS_${key} ${lsf})
    list(APPEND ART_OUTPUTS ${lsf})
  endif()
endforeach()

if(WYRM_ART_FROM)
  add_custom_command(
    OUTPUT ${ART_SHARED_PNGS}
    # Only the pictures rendered anew, their times kept: the packers then
    # redo only the folders whose pictures changed.
    COMMAND cp -a --update ${WYRM_ART_FROM}/. ${ART_PNG}
    DEPENDS ${ART_SHARED_SOURCES} ${ART_PALETTE}
    COMMENT "Rendered pictures from ${WYRM_ART_FROM}"
    VERBATIM)
endif()

# A folder's pictures are packed by one run of the packer: in the sanitizer
# build each start of it costs more than packing a picture.
list(REMOVE_DUPLICATES ART_SPRITE_DIRS)
foreach(key IN LISTS ART_SPRITE_DIRS)
  add_custom_command(
    OUTPUT ${ART_SPRITE_LSFS_${key}}
    COMMAND wyrm_sprite pack ${ART_SPRITE_PAIRS_${key}}
    DEPENDS wyrm_sprite ${ART_SPRITE_PNGS_${key}}
    VERBATIM)
endforeach()

list(REMOVE_DUPLICATES ART_ATLASES)
foreach(atlas IN LISTS ART_ATLASES)
  get_filename_component(atlas_name ${atlas} NAME)
  set(xml ${ART_GAME}/${atlas}.xml)
  set(sheet ${ART_GAME}/${atlas}.lsf)
  get_filename_component(xml_dir ${xml} DIRECTORY)
  file(MAKE_DIRECTORY ${xml_dir})
  add_custom_command(
    OUTPUT ${xml} ${sheet}
    COMMAND wyrm_atlas --png ${ART_PNG}/${atlas}.sheet.png ${xml} ${atlas_name}.lsf ${ART_MEMBERS_${atlas}}
    DEPENDS wyrm_atlas ${ART_PNGS_${atlas}}
    COMMENT "Atlas ResourceFiles/${atlas}.xml"
    VERBATIM)
  list(APPEND ART_OUTPUTS ${xml} ${sheet})
endforeach()
