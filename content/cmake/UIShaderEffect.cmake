# Builds the UI effect source from the UI box's two stage sources: one text
# holding both stages, each behind the define the effect compiler sets.
#   -D VERT=... -D FRAG=... -D OUT=...
file(READ ${VERT} vertex)
file(READ ${FRAG} fragment)
string(REGEX MATCH "#version[^\n]*" version "${vertex}")
string(REGEX REPLACE "#version[^\n]*\n" "" vertex "${vertex}")
string(REGEX REPLACE "#version[^\n]*\n" "" fragment "${fragment}")
file(WRITE ${OUT}.tmp
  "${version}\n"
  "// Built from LU_UIBoxShader.vert and LU_UIBoxShader.frag.\n"
  "#pragma technique UberShader\n"
  "#ifdef WYRM_VERTEX_STAGE\n${vertex}#endif\n"
  "#ifdef WYRM_FRAGMENT_STAGE\n${fragment}#endif\n")
file(RENAME ${OUT}.tmp ${OUT})
