cmake_minimum_required(VERSION 3.25)
# Generates a library's export table and its linker version script from its export list.
#   cmake -DLIST=prodpatch.exports -DTABLE=prodpatch_export_table.inc -DVERSION_SCRIPT=prodpatch.map -P export_list.cmake
# A list line is "name ordinal symbol form"; "#" starts a comment; ordinal "-" leaves the entry out of the table
# (bound by name only). The form says what the entry point takes from the host, so the host knows which of
# its commands calls it: "modulo" (a module's form), "nota" (an invoice print), "certificado" (a print from
# the certificate form), "avulso" (a print from the loose certificate form), "-" (the library's own entries).
# ExportTable itself is always exported.

file(STRINGS ${LIST} lines)
set(names "")
set(ordinals "")
set(table "")
set(aliases "")
set(line_number 0)
foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
        continue()
    endif()
    string(REGEX REPLACE "[ \t]+" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL 4)
        message(FATAL_ERROR "${LIST}:${line_number}: expected \"name ordinal symbol form\", got \"${line}\"")
    endif()
    list(GET fields 0 name)
    list(GET fields 1 ordinal)
    list(GET fields 2 symbol)
    list(GET fields 3 form)
    if(NOT form MATCHES "^(modulo|nota|certificado|avulso|-)$")
        message(FATAL_ERROR "${LIST}:${line_number}: the form of ${name} is modulo, nota, certificado, avulso or \"-\", not \"${form}\"")
    endif()
    foreach(id IN ITEMS ${name} ${symbol})
        if(NOT id MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
            message(FATAL_ERROR "${LIST}:${line_number}: \"${id}\" is not a C identifier")
        endif()
    endforeach()
    if(name STREQUAL "ExportTable")
        message(FATAL_ERROR "${LIST}:${line_number}: ExportTable is exported by every library and is not listed")
    endif()
    if(name IN_LIST names)
        message(FATAL_ERROR "${LIST}:${line_number}: ${name} is listed twice")
    endif()
    list(APPEND names ${name})
    if(NOT ordinal STREQUAL "-")
        if(NOT ordinal MATCHES "^[1-9][0-9]*$")
            message(FATAL_ERROR "${LIST}:${line_number}: the ordinal of ${name} is a positive number or \"-\"")
        endif()
        if(ordinal IN_LIST ordinals)
            message(FATAL_ERROR "${LIST}:${line_number}: ordinal ${ordinal} is given twice")
        endif()
        list(APPEND ordinals ${ordinal})
        # Padded so that sorting the entries as text puts them in ordinal order.
        string(LENGTH "${ordinal}" digits)
        math(EXPR pad "10 - ${digits}")
        string(REPEAT "0" ${pad} zeros)
        list(APPEND table "${zeros}${ordinal}|        {\"${name}\", ${ordinal}, reinterpret_cast<void*>(&${symbol}), \"${form}\"},\n")
    endif()
    if(NOT name STREQUAL symbol)
        string(APPEND aliases "extern \"C\" __attribute__((visibility(\"default\"), alias(\"${symbol}\"))) __typeof__(${symbol}) ${name};\n")
    endif()
endforeach()

list(SORT table)
set(entries "")
foreach(row IN LISTS table)
    string(REGEX REPLACE "^[0-9]+\\|" "" row "${row}")
    string(APPEND entries "${row}")
endforeach()
list(LENGTH table table_size)
if(table_size EQUAL 0)
    set(entries "        {nullptr, 0, nullptr, nullptr},\n")
endif()

get_filename_component(list_name ${LIST} NAME)
file(WRITE ${TABLE} "// Generated at build time from ${list_name}; the entry points are defined in the library's source.\n"
    "${aliases}"
    "extern \"C\" __attribute__((visibility(\"default\"))) const LibraryExport* ExportTable(int* count) {\n"
    "    static const LibraryExport kTable[] = {\n${entries}    };\n"
    "    if (count) *count = ${table_size};\n"
    "    return kTable;\n}\n")

set(globals "")
foreach(name IN LISTS names ITEMS ExportTable)
    string(APPEND globals "    ${name};\n")
endforeach()
file(WRITE ${VERSION_SCRIPT} "{\n  global:\n${globals}  local:\n    *;\n};\n")
