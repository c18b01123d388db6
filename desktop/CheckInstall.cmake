# Installs the build into PREFIX and checks that the editor, its viewer, converters,
# registry and desktop files are where the desktop and the editor look for them.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

function(expect_file path)
    if(NOT EXISTS "${PREFIX}/${path}")
        message(SEND_ERROR "missing: ${path}")
    endif()
endfunction()

foreach(path
        ${LIBDIR}/nib/nib ${LIBDIR}/nib/nibviewer ${LIBDIR}/nib/registry.ini bin/nibtool
        share/applications/nib.desktop share/mime/packages/nib.xml
        share/icons/hicolor/scalable/apps/nib.svg
        share/icons/hicolor/scalable/mimetypes/application-x-nib.svg
        share/icons/hicolor/scalable/mimetypes/application-x-nib-rtc.svg
        share/doc/nib/nib.html)
    expect_file(${path})
endforeach()

# The command on the PATH is a link to the editor in its private folder, so that the
# editor finds its registry file beside its real executable.
if(NOT IS_SYMLINK "${PREFIX}/bin/nib")
    message(SEND_ERROR "bin/nib is not a link")
endif()
file(REAL_PATH "${PREFIX}/bin/nib" real)
file(REAL_PATH "${PREFIX}/${LIBDIR}/nib/nib" expected)
if(NOT real STREQUAL expected)
    message(SEND_ERROR "bin/nib leads to ${real}, not ${expected}")
endif()

# Every converter the installed registry names is installed, under the prefix.
file(STRINGS "${PREFIX}/${LIBDIR}/nib/registry.ini" paths REGEX "^\"Path\"=")
if(NOT paths)
    message(SEND_ERROR "the installed registry names no converter")
endif()
foreach(line IN LISTS paths)
    string(REGEX REPLACE "^\"Path\"=\"(.*)\"$" "\\1" converter "${line}")
    if(NOT converter MATCHES "^${PREFIX}/${LIBDIR}/nib/converters/" OR NOT EXISTS "${converter}")
        message(SEND_ERROR "registry names ${converter}, which is not installed")
    endif()
endforeach()

# The desktop entry offers the document types the MIME package defines.
file(READ "${PREFIX}/share/applications/nib.desktop" entry)
foreach(type application/x-nib application/x-nib-rtc)
    if(NOT entry MATCHES "MimeType=[^\n]*${type};")
        message(SEND_ERROR "the desktop entry does not offer ${type}")
    endif()
endforeach()
if(NOT entry MATCHES "\nExec=nib " OR NOT entry MATCHES "\nIcon=nib\n")
    message(SEND_ERROR "the desktop entry does not start the installed nib with its icon")
endif()

# The MIME package is one the desktop's database accepts, with both globs.
find_program(UPDATE_MIME update-mime-database)
if(UPDATE_MIME)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "XDG_DATA_DIRS=${PREFIX}/share"
                            ${UPDATE_MIME} "${PREFIX}/share/mime" RESULT_VARIABLE result
                    ERROR_VARIABLE errors)
    file(READ "${PREFIX}/share/mime/globs2" globs)
    if(NOT result EQUAL 0 OR NOT errors STREQUAL ""
       OR NOT globs MATCHES "application/x-nib:\\*\\.nib"
       OR NOT globs MATCHES "application/x-nib-rtc:\\*\\.rtc")
        message(SEND_ERROR "the MIME package is refused: ${errors}")
    endif()
endif()
