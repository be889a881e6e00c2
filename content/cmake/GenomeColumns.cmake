# Writes the genome columns of the reference pets as SQL, one UPDATE per
# readable genome source genomes/ref_<id>.genome, packed by genome_tool:
#   cmake -DGENOME_TOOL=<genome_tool> -DOUT=<file.sql> -DSOURCES=<a.genome;b.genome> -P GenomeColumns.cmake
# Runs after the rows' other columns exist. A warning of the tool (an allele the
# packing would not keep) fails the build, so a source always says exactly what
# the record holds; the SQL itself fails the database build when a source names
# no reference pet or a reference pet has no source.

foreach(var GENOME_TOOL OUT SOURCES)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "GenomeColumns: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${GENOME_TOOL}" --columns
                RESULT_VARIABLE result OUTPUT_VARIABLE columns ERROR_VARIABLE errors
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "genome_tool --columns failed:\n${errors}")
endif()

set(sql "-- Genome columns of the reference pets, generated from genomes/*.genome by genome_tool.\n")
string(APPEND sql "CREATE TEMP TABLE genome_source_check(updated INTEGER\n"
                  "  CONSTRAINT \"a genome source names exactly one reference pet\" CHECK (updated = 1));\n")
foreach(source IN LISTS SOURCES)
  get_filename_component(name "${source}" NAME)
  if(NOT name MATCHES "^ref_(0|[1-9][0-9]*)\\.genome$")
    message(FATAL_ERROR "${source}: a genome source is named ref_<reference pet id>.genome")
  endif()
  set(id ${CMAKE_MATCH_1})
  execute_process(COMMAND "${GENOME_TOOL}" "${source}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE values ERROR_VARIABLE errors
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
    message(FATAL_ERROR "Genome source ${source}:\n${errors}")
  endif()
  string(APPEND sql "-- ${name}\n"
                    "UPDATE reference_pet_list SET (${columns}) =\n  (${values})\n  WHERE id = ${id};\n"
                    "INSERT INTO temp.genome_source_check VALUES (changes());\n")
endforeach()
string(APPEND sql "CREATE TEMP TABLE genome_row_check(missing INTEGER\n"
                  "  CONSTRAINT \"every reference pet has a genome source\" CHECK (missing = 0));\n"
                  "INSERT INTO temp.genome_row_check SELECT count(*) FROM reference_pet_list WHERE types_of_sex_cms IS NULL;\n"
                  "DROP TABLE temp.genome_source_check;\n"
                  "DROP TABLE temp.genome_row_check;\n")

# Written beside the destination and renamed, so a failed run leaves no partial file.
file(WRITE "${OUT}.tmp" "${sql}")
file(RENAME "${OUT}.tmp" "${OUT}")
