# SPDX-License-Identifier: GPL-3.0-or-later
# The fields of debian/control, read for the CPack recipe, so that both recipes of the
# package give the same fields from one place.
#   brimtag_read_control_field(<paragraph text> <field> <variable>)
# sets <variable> to the field's value: its first line and its continuation lines joined
# by a line feed, each without the blank that marks it.

function(brimtag_read_control_field paragraph field variable)
    string(REPLACE ";" "\\;" paragraph "${paragraph}")
    string(REPLACE "\n" ";" lines "${paragraph}")
    set(value "")
    set(inside OFF)
    foreach(line IN LISTS lines)
        if(inside AND line MATCHES "^[ \t](.*)$")
            string(APPEND value "\n${CMAKE_MATCH_1}")
        elseif(line MATCHES "^${field}:[ \t]*(.*)$")
            set(value "${CMAKE_MATCH_1}")
            set(inside ON)
        else()
            set(inside OFF)
        endif()
    endforeach()
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# The source paragraph (before the first empty line) and the binary package's.
file(READ ${PROJECT_SOURCE_DIR}/debian/control brimtag_control)
string(FIND "${brimtag_control}" "\n\n" brimtag_control_split)
string(SUBSTRING "${brimtag_control}" 0 ${brimtag_control_split} brimtag_control_source)
string(SUBSTRING "${brimtag_control}" ${brimtag_control_split} -1 brimtag_control_binary)
