# Writes the dynamic list of the symbols the image library takes from the
# program that loads it: its undefined symbols without a version (those of
# the system's libraries carry one). A program exports only these, not its
# whole symbol table, which keeps its dynamic tables small.
#   cmake -DNM=<nm> -DLIBRARY=<NViewLib.dll> -DOUTPUT=<list> -P HostImports.cmake
execute_process(COMMAND ${NM} -D --undefined-only --format=posix ${LIBRARY}
                OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" lines "${symbols}")
set(list "{\n")
foreach(line IN LISTS lines)
  string(REGEX MATCH "^[^ @]+ [UwW]" entry "${line}")
  if(entry)
    string(REGEX REPLACE " .*" "" name "${entry}")
    string(APPEND list "  ${name};\n")
  endif()
endforeach()
string(APPEND list "};\n")
file(WRITE ${OUTPUT}.new "${list}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
