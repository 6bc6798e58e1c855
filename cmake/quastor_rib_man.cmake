# Writes the man page of quastor-rib from the tool's own help texts, so that
# the two cannot differ: cmake -DTOOL=quastor-rib -DOUT=quastor-rib.1
# -DVERSION=x.y.z -P quastor_rib_man.cmake. Each text is set as it is
# printed (between .nf and .fi), with the characters roff would read
# otherwise escaped.
set(commands convert check print stats diff split)

function(quastor_help_of result)
  execute_process(COMMAND "${TOOL}" ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} ${ARGN} failed: ${status}")
  endif()
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  # A line beginning with . or ' would be a request.
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

quastor_help_of(help --help)
string(FIND "${help}" "\nusage:" at REVERSE)
string(SUBSTRING "${help}" 0 ${at} description)
math(EXPR at "${at} + 1")
string(SUBSTRING "${help}" ${at} -1 synopsis)

set(page ".TH QUASTOR\\-RIB 1 \"\" \"quastor ${VERSION}\" \"User Commands\"\n")
string(APPEND page ".SH NAME\nquastor\\-rib \\- convert, check, print, count, compare and split RIB\n")
string(APPEND page ".SH SYNOPSIS\n.nf\n${synopsis}.fi\n")
string(APPEND page ".SH DESCRIPTION\n.nf\n${description}.fi\n")
string(APPEND page ".SH COMMANDS\n")
foreach(command IN LISTS commands)
  quastor_help_of(text ${command} --help)
  string(APPEND page ".SS ${command}\n.nf\n${text}.fi\n")
endforeach()
file(WRITE "${OUT}" "${page}")
