# What a Linux desktop and its software centre need besides the programs and the user guide: the
# icon in the hicolor theme (the drawing, and PNG sizes made from it), the AppStream description,
# the manual pages, and the copyright and change notes. Included by the top-level CMakeLists.txt
# after the windowed program, so cmake --install and the Debian package install the same files.
include(${CMAKE_CURRENT_LIST_DIR}/project-home.cmake)

set(VORLITH_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VORLITH_GENERATED_DIR ${CMAKE_BINARY_DIR}/packaging)

set(icon_svg ${PROJECT_SOURCE_DIR}/resources/vorlith.svg)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(VORLITH_RSVG_CONVERT rsvg-convert)
if(VORLITH_RSVG_CONVERT)
    set(icon_pngs)
    foreach(size 16 22 24 32 48 64 128 256)
        set(png ${VORLITH_GENERATED_DIR}/icons/${size}x${size}/vorlith.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${VORLITH_GENERATED_DIR}/icons/${size}x${size}
            COMMAND ${VORLITH_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${icon_svg}
            DEPENDS ${icon_svg}
            COMMENT "Drawing the ${size}x${size} icon")
        list(APPEND icon_pngs ${png})
        install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
    add_custom_target(vorlith_icons ALL DEPENDS ${icon_pngs})
else()
    message(STATUS "rsvg-convert not found (Debian: librsvg2-bin): the icon is installed as SVG only")
endif()

# Dated by the last commit (or $SOURCE_DATE_EPOCH), not by the moment of the build.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_status)
    if(git_status EQUAL 0 AND commit_time)
        set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
    endif()
endif()
string(TIMESTAMP VORLITH_RELEASE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP VORLITH_RELEASE_DAY "%Y-%m-%d" UTC)

# The AppStream description names the screenshots by their address at the project's home.
configure_file(${VORLITH_PACKAGING_DIR}/vorlith.metainfo.xml.in
               ${VORLITH_GENERATED_DIR}/${VORLITH_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${VORLITH_GENERATED_DIR}/${VORLITH_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages and the change notes, compressed without a time stamp so that a rebuild gives the
# same bytes. The manual pages name the help file where this installation puts it.
set(VORLITH_HELP_FILE ${CMAKE_INSTALL_FULL_DATADIR}/vorlith/Vorlith.hlp)
configure_file(${VORLITH_PACKAGING_DIR}/debian/changelog.in ${VORLITH_GENERATED_DIR}/changelog @ONLY)
set(compressed)
foreach(page vorlith.1 vorlith-cli.1 changelog)
    if(page STREQUAL changelog)
        set(text ${VORLITH_GENERATED_DIR}/changelog)
    else()
        set(text ${VORLITH_GENERATED_DIR}/man/${page})
        configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page} ${text} @ONLY)
    endif()
    add_custom_command(OUTPUT ${text}.gz
        COMMAND gzip -9 --no-name --force --keep ${text}
        DEPENDS ${text}
        COMMENT "Compressing ${page}")
    list(APPEND compressed ${text}.gz)
endforeach()
add_custom_target(vorlith_manual_pages ALL DEPENDS ${compressed})
install(FILES ${VORLITH_GENERATED_DIR}/man/vorlith.1.gz ${VORLITH_GENERATED_DIR}/man/vorlith-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VORLITH_PACKAGING_DIR}/debian/copyright ${VORLITH_GENERATED_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vorlith)
