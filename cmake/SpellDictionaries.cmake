# Spelling in the pages' text fields: the desktop's hunspell dictionaries (Debian's hunspell-*
# packages), converted into the engine's own format. They go in a folder next to the program,
# where the program finds them in a build, and are installed with it. With no dictionary or no
# converter, nothing is made and the program checks no spelling.
set(QUORBROWSER_HUNSPELL_FOLDER /usr/share/hunspell CACHE PATH
    "Where the hunspell dictionaries to convert for spelling are")

# quor_spell_dictionaries(<target>): converts every dictionary of the folder for <target>'s
# program. A dictionary is named by its language with a hyphen ("en_US.dic" becomes
# "en-US.bdic"); links to another dictionary (de_BE to de_DE) are left out: a locale without a
# dictionary of its own is given another of its language.
function(quor_spell_dictionaries target)
    find_package(Qt6 QUIET COMPONENTS WebEngineCoreTools)
    if(NOT TARGET Qt6::qwebengine_convert_dict)
        message(STATUS "Spelling: no qwebengine_convert_dict, no dictionaries")
        return()
    endif()
    file(GLOB dictionaries CONFIGURE_DEPENDS "${QUORBROWSER_HUNSPELL_FOLDER}/*.dic")
    set(folder "${CMAKE_CURRENT_BINARY_DIR}/qtwebengine_dictionaries")
    set(made)
    foreach(dic IN LISTS dictionaries)
        get_filename_component(name "${dic}" NAME_WE)
        get_filename_component(dir "${dic}" DIRECTORY)
        if(IS_SYMLINK "${dic}" OR NOT EXISTS "${dir}/${name}.aff")
            continue()
        endif()
        string(REPLACE "_" "-" language "${name}")
        add_custom_command(
            OUTPUT "${folder}/${language}.bdic"
            COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
            COMMAND Qt6::qwebengine_convert_dict "${dic}" "${folder}/${language}.bdic"
            DEPENDS "${dic}" "${dir}/${name}.aff"
            COMMENT "Converting the ${language} dictionary for spelling"
            VERBATIM)
        list(APPEND made "${folder}/${language}.bdic")
    endforeach()
    if(NOT made)
        message(STATUS "Spelling: no dictionaries in ${QUORBROWSER_HUNSPELL_FOLDER}")
        return()
    endif()
    list(LENGTH made count)
    message(STATUS "Spelling: ${count} dictionaries from ${QUORBROWSER_HUNSPELL_FOLDER}")
    add_custom_target(${target}_dictionaries ALL DEPENDS ${made})
    add_dependencies(${target} ${target}_dictionaries)
    # Beside the program's own data; the program looks there from its folder (../share/...).
    include(GNUInstallDirs)
    set(destination ${CMAKE_INSTALL_DATADIR}/quorbrowser/qtwebengine_dictionaries)
    install(FILES ${made} DESTINATION ${destination})
    # What is installed, for the tests of the installed files: one path a line from the prefix.
    set(installed)
    foreach(file IN LISTS made)
        get_filename_component(name "${file}" NAME)
        string(APPEND installed "${destination}/${name}\n")
    endforeach()
    set_property(GLOBAL PROPERTY QUOR_SPELL_DICTIONARIES_INSTALLED "${installed}")
endfunction()
