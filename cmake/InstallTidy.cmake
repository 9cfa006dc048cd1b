# Run by `cmake --install` once everything is in place: an install over an earlier release leaves nothing of it that
# this one no longer ships. The game reads whole folders of its data (the texts of a language, the sounds, the
# characters' recipes), so a file left over would still be read. `share/corvel` belongs to the game alone and holds
# exactly what this release ships; elsewhere under the prefix, only what an earlier release listed as its own goes.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(data "${root}/${CORVEL_DATADIR}/corvel")
set(listing "${data}/installed-files.txt")

# What this install put in place, relative to the prefix.
set(shipped)
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    if(NOT IS_ABSOLUTE "${file}")
        continue()
    endif()
    string(FIND "${file}" "${root}/" at)
    if(NOT at EQUAL 0)
        set(file "$ENV{DESTDIR}${file}")
    endif()
    file(RELATIVE_PATH relative "${root}" "${file}")
    list(APPEND shipped "${relative}")
endforeach()
list(APPEND shipped "${CORVEL_DATADIR}/corvel/installed-files.txt")
list(REMOVE_DUPLICATES shipped)

set(left_over)
if(EXISTS "${listing}")
    file(STRINGS "${listing}" listed)
    foreach(relative IN LISTS listed)
        # Only a plain path under the prefix: the listing is a file on disk, and nothing in it may reach outside.
        if(relative MATCHES "^/|(^|/)\\.\\.(/|$)" OR relative STREQUAL "")
            continue()
        endif()
        list(APPEND left_over "${relative}")
    endforeach()
endif()
file(GLOB_RECURSE in_data LIST_DIRECTORIES false RELATIVE "${root}" "${data}/*")
list(APPEND left_over ${in_data})
list(REMOVE_DUPLICATES left_over)
list(REMOVE_ITEM left_over ${shipped})

foreach(relative IN LISTS left_over)
    if(EXISTS "${root}/${relative}" OR IS_SYMLINK "${root}/${relative}")
        message(STATUS "Removing what an earlier release left: ${root}/${relative}")
        file(REMOVE "${root}/${relative}")
    endif()
endforeach()

# Folders that the removals emptied, deepest first.
file(GLOB_RECURSE folders LIST_DIRECTORIES true "${data}/*")
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    if(IS_DIRECTORY "${folder}")
        file(GLOB inside "${folder}/*")
        if(NOT inside)
            file(REMOVE_RECURSE "${folder}")
        endif()
    endif()
endforeach()

list(SORT shipped)
list(JOIN shipped "\n" text)
file(WRITE "${listing}" "${text}\n")
