# Sources are globbed, so a new header reaches a target without any CMake file changing. With
# Ninja the moc step of a target (its "<target>_autogen/timestamp" rule) only depends on moc and
# on the files listed in its depfile: the sources it scanned last time and the CMakeLists.txt
# that made the target. After the glob picks up a new header with Q_OBJECT, CMake re-runs and
# lists the header for moc, but nothing the rule depends on has changed, so moc never sees the
# header and the new class fails to link (undefined vtable) until the timestamp is deleted by
# hand. So, while CMake runs, each target's list of sources is compared with the list of the
# previous run, and when it differs the timestamp is removed: Ninja then runs the moc step.

function(qv_automoc_follows_sources target)
    get_target_property(binary_dir ${target} BINARY_DIR)
    get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
    if(NOT autogen_dir)
        set(autogen_dir ${binary_dir}/${target}_autogen)
    endif()
    get_target_property(sources ${target} SOURCES)
    list(SORT sources)
    list(JOIN sources "\n" listing)
    set(listing_file ${binary_dir}/CMakeFiles/${target}_automoc_sources.txt)
    set(previous "")
    if(EXISTS ${listing_file})
        file(READ ${listing_file} previous)
    endif()
    if(NOT previous STREQUAL listing)
        file(WRITE ${listing_file} "${listing}")
        file(REMOVE ${autogen_dir}/timestamp)
    endif()
endfunction()

# Applies the above to every target with AUTOMOC in directory and below.
function(qv_automoc_follows_sources_below directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            qv_automoc_follows_sources(${target})
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        qv_automoc_follows_sources_below(${subdirectory})
    endforeach()
endfunction()
