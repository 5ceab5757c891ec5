# The Windows packages of the cross build, made by the target windows_packages:
#   vorlith-<version>-setup.exe    the installer (NSIS), for all users or for one
#   vorlith-<version>-windows.zip  the same programs and guide in a folder, to run from anywhere
# Both hold every Windows program that the build makes (vorlith-cli.exe and, where the build has
# it, the windowed vorlith.exe) and the user guide beside them, where the programs look for it; the
# guide also as an .html file, which Windows opens in the browser from the Start menu.
set(VORLITH_PACKAGE_BASE vorlith-${PROJECT_VERSION})
set(windows_stage ${CMAKE_BINARY_DIR}/windows-stage)
set(windows_setup ${CMAKE_BINARY_DIR}/${VORLITH_PACKAGE_BASE}-setup.exe)
set(windows_zip ${CMAKE_BINARY_DIR}/${VORLITH_PACKAGE_BASE}-windows.zip)

install(FILES resources/Vorlith.hlp DESTINATION . COMPONENT windows_package)
install(FILES resources/Vorlith.hlp DESTINATION . RENAME "Vorlith User Guide.html" COMPONENT windows_package)

# Windows wants four numbers in a program's version.
set(version4 ${PROJECT_VERSION_MAJOR})
foreach(part MINOR PATCH TWEAK)
    if(PROJECT_VERSION_${part} STREQUAL "")
        string(APPEND version4 ".0")
    else()
        string(APPEND version4 ".${PROJECT_VERSION_${part}}")
    endif()
endforeach()

find_program(VORLITH_MAKENSIS makensis)
if(VORLITH_MAKENSIS)
    add_custom_target(windows_packages
        COMMAND ${CMAKE_COMMAND} -E rm -rf ${windows_stage} ${windows_setup} ${windows_zip}
        COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component windows_package --strip
                --prefix ${windows_stage}/${VORLITH_PACKAGE_BASE}
        COMMAND ${CMAKE_COMMAND} -DSTAGE=${windows_stage}/${VORLITH_PACKAGE_BASE} -DOUTPUT=${windows_stage}/files.nsh
                -P ${CMAKE_CURRENT_LIST_DIR}/windows/list-files.cmake
        COMMAND ${VORLITH_MAKENSIS} -V2 -DVERSION=${PROJECT_VERSION} -DVERSION4=${version4}
                -DSTAGE=${windows_stage}/${VORLITH_PACKAGE_BASE} -DFILES=${windows_stage}/files.nsh
                -DOUTFILE=${windows_setup} ${CMAKE_CURRENT_LIST_DIR}/windows/vorlith.nsi
        COMMAND ${CMAKE_COMMAND} -E chdir ${windows_stage}
                ${CMAKE_COMMAND} -E tar cf ${windows_zip} --format=zip ${VORLITH_PACKAGE_BASE}
        COMMAND ${CMAKE_COMMAND} -E echo "Windows packages: ${windows_setup} ${windows_zip}"
        VERBATIM)
else()
    add_custom_target(windows_packages
        COMMAND ${CMAKE_COMMAND} -E echo "makensis not found: install the Debian package nsis"
        COMMAND ${CMAKE_COMMAND} -E false)
endif()

# The programs are named once every target of the build is known, so that a Windows program added
# anywhere in the build (vorlith.exe) goes into the packages without a change here.
function(vorlith_package_windows_programs)
    foreach(program vorlith vorlith-cli)
        if(TARGET ${program})
            install(TARGETS ${program} RUNTIME DESTINATION . COMPONENT windows_package)
            add_dependencies(windows_packages ${program})
        endif()
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vorlith_package_windows_programs)
