; The Windows installer of Vorlith, built by makensis from the folder of a staged installation:
;   makensis -DVERSION=0.6 -DVERSION4=0.6.0.0 -DSTAGE=<folder> -DFILES=<files.nsh> -DOUTFILE=<setup.exe> vorlith.nsi
; FILES names the staged files (written by list-files.cmake): the macros VORLITH_INSTALL_FILES and
; VORLITH_DELETE_FILES install and remove exactly those, so the uninstaller never removes a file
; that it did not install, even from a folder that the user shares with other programs.
;
; The user chooses an installation for all users (Program Files, the machine's Start menu and list
; of programs) or for the one user alone (that user's Programs folder, Start menu and list), on the first page
; or by /AllUsers or /CurrentUser on the command line; /S installs silently, /D=FOLDER (last on
; the line) chooses the folder. The uninstaller is told the same choice by its command line, or,
; without it, finds it from where it stands.
;
; With the windowed program, Explorer offers it too: "Split with Vorlith" in the menu of every file,
; "Join with Vorlith" in the menu of a set's manifest (.sfv) and of another tool's first part (.001)
; and check files (.crc, .check), and Vorlith under "Send to". The keys
; are written in the chosen mode's classes (HKCU or HKLM\Software\Classes, both seen in HKCR); the
; uninstaller removes those keys of ours alone, never the shared keys they sit under.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!define PRODUCT Vorlith
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define MENU_FOLDER "$SMPROGRAMS\${PRODUCT}"
!define SPLIT_VERB "Software\Classes\*\shell\${PRODUCT}.Split"
!define JOIN_VERB "Software\Classes\SystemFileAssociations\.sfv\shell\${PRODUCT}.Join"
; The same for the first part (.001) and the check files (.crc, .check) of other tools' sets.
!define JOIN_VERB_001 "Software\Classes\SystemFileAssociations\.001\shell\${PRODUCT}.Join"
!define JOIN_VERB_CRC "Software\Classes\SystemFileAssociations\.crc\shell\${PRODUCT}.Join"
!define JOIN_VERB_CHECK "Software\Classes\SystemFileAssociations\.check\shell\${PRODUCT}.Join"
!define SEND_TO "$SENDTO\${PRODUCT}.lnk"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion ${VERSION4}
VIFileVersion ${VERSION4}
VIAddVersionKey ProductName "${PRODUCT}"
VIAddVersionKey ProductVersion "${VERSION}"
VIAddVersionKey FileVersion "${VERSION}"
VIAddVersionKey FileDescription "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey CompanyName "The Vorlith developers"
VIAddVersionKey LegalCopyright "© 2026 The Vorlith developers"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_FUNCTION KeepCommandLineFolder
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include "${FILES}"

; The folder given by /D= is in $INSTDIR before .onInit runs; MultiUser.nsh replaces it by the
; chosen mode's default folder, so it is put back each time a mode is chosen.
Var CommandLineFolder

Function KeepCommandLineFolder
    ${If} $CommandLineFolder != ""
        StrCpy $INSTDIR $CommandLineFolder
    ${EndIf}
FunctionEnd

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE English

Function .onInit
    StrCpy $CommandLineFolder $INSTDIR
    !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
    ; Without /AllUsers or /CurrentUser (run by a double click, or from a list of programs that
    ; leaves the switch off) the uninstaller takes the mode of the installation it belongs to: the
    ; one whose entry in the list of programs names its folder. An installation of the other mode
    ; stays as it is.
    ${GetParameters} $R0
    ${UnStrStr} $R1 $R0 "/AllUsers"
    ${UnStrStr} $R2 $R0 "/CurrentUser"
    ${If} $R1 == ""
    ${AndIf} $R2 == ""
        ReadRegStr $R3 HKCU "${UNINSTALL_KEY}" InstallLocation
        ReadRegStr $R4 HKLM "${UNINSTALL_KEY}" InstallLocation
        ${If} $R3 == $INSTDIR
            Call un.MultiUser.InstallMode.CurrentUser
        ${ElseIf} $R4 == $INSTDIR
            Call un.MultiUser.InstallMode.AllUsers
        ${EndIf}
    ${EndIf}
FunctionEnd

; EXPLORER_VERB KEY CAPTION OPTION: an entry of Explorer's menu that starts vorlith.exe with OPTION
; and the file.
!macro EXPLORER_VERB KEY CAPTION OPTION
    WriteRegStr SHCTX "${KEY}" "" "${CAPTION}"
    WriteRegStr SHCTX "${KEY}" Icon "$INSTDIR\vorlith.exe,0"
    WriteRegStr SHCTX "${KEY}\command" "" '"$INSTDIR\vorlith.exe" ${OPTION} "%1"'
!macroend

Section "${PRODUCT}"
    !insertmacro VORLITH_INSTALL_FILES
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateDirectory "${MENU_FOLDER}"
    !if /FileExists "${STAGE}\vorlith.exe"
        CreateShortcut "${MENU_FOLDER}\${PRODUCT}.lnk" "$INSTDIR\vorlith.exe"
        WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\vorlith.exe,0"
        !insertmacro EXPLORER_VERB "${SPLIT_VERB}" "Split with ${PRODUCT}" "--split"
        !insertmacro EXPLORER_VERB "${JOIN_VERB}" "Join with ${PRODUCT}" "--join"
        !insertmacro EXPLORER_VERB "${JOIN_VERB_001}" "Join with ${PRODUCT}" "--join"
        !insertmacro EXPLORER_VERB "${JOIN_VERB_CRC}" "Join with ${PRODUCT}" "--join"
        !insertmacro EXPLORER_VERB "${JOIN_VERB_CHECK}" "Join with ${PRODUCT}" "--join"
        CreateShortcut "${SEND_TO}" "$INSTDIR\vorlith.exe"
    !endif
    CreateShortcut "${MENU_FOLDER}\${PRODUCT} User Guide.lnk" "$INSTDIR\Vorlith User Guide.html"

    ; The entry in the system's list of installed programs, where the chosen mode keeps it.
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "The Vorlith developers"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize $0
SectionEnd

Section Uninstall
    !insertmacro VORLITH_DELETE_FILES
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"

    Delete "${MENU_FOLDER}\${PRODUCT}.lnk"
    Delete "${MENU_FOLDER}\${PRODUCT} User Guide.lnk"
    RMDir "${MENU_FOLDER}"

    DeleteRegKey SHCTX "${SPLIT_VERB}"
    DeleteRegKey SHCTX "${JOIN_VERB}"
    DeleteRegKey SHCTX "${JOIN_VERB_001}"
    DeleteRegKey SHCTX "${JOIN_VERB_CRC}"
    DeleteRegKey SHCTX "${JOIN_VERB_CHECK}"
    Delete "${SEND_TO}"

    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
