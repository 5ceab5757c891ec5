#!/usr/bin/env bash
# The Windows packages as a user meets them, under Wine: the installer, run silently for the one
# user and for all users, puts the programs and the guide in the chosen folder, a Start-menu entry
# and an entry in the list of installed programs where that choice keeps them; the installed
# vorlith-cli.exe splits and joins; the uninstaller named by that entry, run silently, takes all of
# it away. The portable zip holds the same programs and guide. With the windowed vorlith.exe,
# Explorer's menu has "Split with Vorlith" for every file and "Join with Vorlith" for a manifest, whose
# commands open the right window with the file, and "Send to" has Vorlith; the uninstaller takes these
# away too, and only these. Run by itself, without /AllUsers or /CurrentUser, the uninstaller finds
# the mode of its own installation and takes away that one alone.
#   windows_packages_test.sh WINE-RUN BUILD VERSION PROGRAMS [WINDOW-TEXTS]
#     WINE-RUN: the Wine runner (with $WINEPREFIX); BUILD: the cross build folder; VERSION: the
#     project's version, which names the packages; PROGRAMS: the build's Windows programs, one
#     argument, separated by blanks; WINDOW-TEXTS: with vorlith.exe, the program that runs a command
#     line and prints the texts of the work window it opens (tests/win32/work_window_texts.cpp), run
#     at the display of $VORLITH_WINE_DISPLAY
set -u
run=$1
build=$(realpath "$2")
version=$3
read -r -a programs <<<"$4"
window_texts=${5:-}
: "${WINEPREFIX:?set WINEPREFIX to the prefix of the Windows tests}"
drive_c=$WINEPREFIX/drive_c
work=$(mktemp -d "$drive_c/package-test-XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/checks.sh"
# windows PATH: the name under which Windows programs see PATH, a file inside drive_c.
windows() {
    local path=${1#"$drive_c"}
    printf 'C:%s' "${path//\//\\}"
}
# unix WINDOWS-PATH: the file that a C:\ name stands for.
unix() {
    local path=${1#C:}
    printf '%s%s' "$drive_c" "${path//\\//}"
}
# registry KEY VALUE: a string or number in the registry, or nothing when it is not there.
registry() {
    "$run" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
# default_value KEY: the unnamed value of a key in the registry, or nothing when it is not there.
default_value() {
    "$run" reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *([^)]*) *REG_[A-Z_]* *//p'
}
# known_folder VARIABLE: a folder that Windows names by an environment variable, as a path in drive_c.
known_folder() {
    local name
    name=$("$run" cmd.exe /c echo "%$1%" | tr -d '\r')
    unix "$name"
}
# entry HIVE VALUE: a value of Vorlith's entry in the list of installed programs in HKCU or HKLM.
entry() {
    registry "$1\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vorlith" "$2"
}
# uninstall HIVE: runs the quiet uninstall command of the entry in the list of installed programs,
# as the system does. The uninstaller copies itself to the temporary folder, to be able to delete
# its own file, and ends at once; so its work is awaited: the folder and, last, the entry gone.
uninstall() {
    local command location
    command=$(entry "$1" QuietUninstallString)
    location=$(unix "$(entry "$1" InstallLocation)")
    [[ $command =~ ^\"([^\"]*)\"\ (.*)$ ]] || { echo "no quiet uninstall command in $1: $command"; return 1; }
    "$run" "${BASH_REMATCH[1]}" ${BASH_REMATCH[2]} </dev/null >"$work/uninstall.log" 2>&1 ||
        { cat "$work/uninstall.log"; return 1; }
    for _ in $(seq 300); do
        [ -z "$(entry "$1" DisplayName)" ] && [ ! -e "$location" ] && return 0
        sleep 0.2
    done
    return 1
}

# Made by the build's target, named by the project's version.
cmake --build "$build" --target windows_packages >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
setup=$build/vorlith-$version-setup.exe
zip=$build/vorlith-$version-windows.zip
check "installer made" 1 "$([ -f "$setup" ] && echo 1)"
check "zip made" 1 "$([ -f "$zip" ] && echo 1)"
[ -f "$setup" ] && [ -f "$zip" ] || finish

# Every Windows program of this build, and the guide twice: under its own name, which the programs
# look for beside themselves, and as a page for the Start menu.
files=("${programs[@]}" Vorlith.hlp "Vorlith User Guide.html")
check "zip contents" "$(printf "vorlith-$version/%s\n" "${files[@]}" | sort)" \
    "$(cmake -E tar tf "$zip" | grep -v '/$' | sort)"
(cd "$work" && cmake -E tar xf "$zip")
out=$("$run" "$work/vorlith-$version/vorlith-cli.exe" --version </dev/null | tr -d '\r'); status=$?
check "vorlith-cli.exe from the zip runs" "0 vorlith-cli $version" "$status $out"

# An installation left in this prefix by a run that was cut short goes first.
for hive in HKCU HKLM; do
    [ -n "$(entry $hive DisplayName)" ] && uninstall $hive
done

head -c 5000 /dev/urandom >"$work/input.bin"
# One installation each way: mode, the folder chosen with /D= (empty: the mode's default), the
# folder expected, the registry hive of its entry and the other one, the Start menu's programs.
user_menu=$(known_folder APPDATA)/Microsoft/Windows/Start\ Menu/Programs
send_to=$(known_folder APPDATA)/Microsoft/Windows/SendTo
with_window=$([[ " ${programs[*]} " == *" vorlith.exe "* ]] && echo 1)
# Explorer's menu entries: where each mode's classes keep them, with what the other programs
# there own, which the uninstaller must leave.
split_verb='Software\Classes\*\shell\Vorlith.Split'
join_verb='Software\Classes\SystemFileAssociations\.sfv\shell\Vorlith.Join'
# Other tools' sets: their first part and their check files.
join_verbs=('Software\Classes\SystemFileAssociations\.001\shell\Vorlith.Join'
            'Software\Classes\SystemFileAssociations\.crc\shell\Vorlith.Join'
            'Software\Classes\SystemFileAssociations\.check\shell\Vorlith.Join')
others_verb='Software\Classes\*\shell\Others.Verb'
# explorer_command HIVE VERB FILE: what the command of a menu entry opens for FILE, as Explorer
# runs it: the window's class and its two fields' texts, one to a line.
explorer_command() {
    local command
    command=$(default_value "$1\\$2\\command")
    "$run" "$window_texts" "${command//%1/$(windows "$3")}" </dev/null | tr -d '\r'
}
machine_menu=$(known_folder ProgramData)/Microsoft/Windows/Start\ Menu/Programs
while IFS='|' read -r -u 3 mode chosen folder hive other menu; do
    [ -n "$mode" ] || continue
    arguments=(/S "/$mode")
    [ -n "$chosen" ] && arguments+=("/D=$chosen")
    "$run" "$setup" "${arguments[@]}" >"$work/setup.log" 2>&1; status=$?
    check "$mode: silent install" 0 $status
    [ $status -eq 0 ] || cat "$work/setup.log"
    target=$(unix "$folder")
    check "$mode: installed files" "$(printf '%s\n' "${files[@]}" uninstall.exe | sort)" "$(ls "$target" 2>&1 | sort)"
    entries=("Vorlith User Guide.lnk")
    [[ " ${programs[*]} " == *" vorlith.exe "* ]] && entries+=(Vorlith.lnk)
    check "$mode: Start-menu entries" "$(printf '%s\n' "${entries[@]}" | sort)" "$(ls "$menu/Vorlith" 2>&1 | sort)"
    check "$mode: listed as installed" "Vorlith $version $folder" \
        "$(entry $hive DisplayName) $(entry $hive DisplayVersion) $(entry $hive InstallLocation)"
    check "$mode: not listed for the other mode" "" "$(entry $other DisplayName)"

    check "$mode: installed vorlith-cli.exe tells the package's version" "vorlith-cli $version" \
        "$("$run" "$folder\\vorlith-cli.exe" --version </dev/null | tr -d '\r')"
    out=$("$run" "$folder\\vorlith-cli.exe" split "$(windows "$work/input.bin")" "$(windows "$work/set.zip")" 2 </dev/null)
    check "$mode: installed vorlith-cli.exe splits" 0 $?
    out=$("$run" "$folder\\vorlith-cli.exe" join "$(windows "$work/set.1")" "$(windows "$work/joined.bin")" </dev/null)
    check "$mode: installed vorlith-cli.exe joins" 0 $?
    check "$mode: joined file equals the input" "$(sha256sum <"$work/input.bin")" "$(sha256sum <"$work/joined.bin" 2>&1)"

    if [ -n "$with_window" ]; then
        check "$mode: Explorer's menu entries" "Split with Vorlith|Join with Vorlith" \
            "$(default_value "$hive\\$split_verb")|$(default_value "$hive\\$join_verb")"
        check "$mode: their commands" "\"$folder\\vorlith.exe\" --split \"%1\"|\"$folder\\vorlith.exe\" --join \"%1\"" \
            "$(default_value "$hive\\$split_verb\\command")|$(default_value "$hive\\$join_verb\\command")"
        check "$mode: Split with Vorlith opens the split window with the file" \
            "$(printf 'TForm1\n%s\n%s' "$(windows "$work/input.bin")" "$(windows "$work/input")")" \
            "$(explorer_command $hive "$split_verb" "$work/input.bin")"
        # The manifest records the split's input, input.bin: its extension is proposed.
        check "$mode: Join with Vorlith opens the join window with part 1 of the manifest's set" \
            "$(printf 'TForm2\n%s\n%s' "$(windows "$work/set.1")" "$(windows "$work/set.bin")")" \
            "$(explorer_command $hive "$join_verb" "$work/set.sfv")"
        for verb in "${join_verbs[@]}"; do
            check "$mode: $verb" "Join with Vorlith|\"$folder\\vorlith.exe\" --join \"%1\"" \
                "$(default_value "$hive\\$verb")|$(default_value "$hive\\$verb\\command")"
        done
        printf 'one' >"$work/movie.001"
        printf 'filename=MOVIE.TAR\r\nsize=3\r\ncrc32=00000000\r\n' >"$work/movie.crc"
        check "$mode: Join with Vorlith on another tool's .crc opens the join window with its first part" \
            "$(printf 'TForm2\n%s\n%s' "$(windows "$work/movie.001")" "$(windows "$work/MOVIE.TAR")")" \
            "$(explorer_command $hive "${join_verbs[1]}" "$work/movie.crc")"
        rm -f "$work"/movie.*
        check "$mode: Send to has Vorlith" 1 "$([ -f "$send_to/Vorlith.lnk" ] && echo 1)"
        "$run" reg add "$hive\\$others_verb" /ve /d "Another program's entry" /f >/dev/null 2>&1
    fi
    rm -f "$work"/set.* "$work/joined.bin"

    check "$mode: quiet uninstall command" "\"$folder\\uninstall.exe\" /$mode /S" \
        "$(entry $hive QuietUninstallString)"
    uninstall $hive
    check "$mode: silent uninstall" 0 $?
    check "$mode: no entry in the list of programs left" "" "$(entry $hive DisplayName)"
    check "$mode: no folder left" "" "$(ls -d "$target" 2>/dev/null)"
    check "$mode: no Start-menu entry left" "" "$(ls -d "$menu/Vorlith" 2>/dev/null)"
    if [ -n "$with_window" ]; then
        check "$mode: no menu entry of Explorer left" "|" \
            "$(default_value "$hive\\$split_verb")|$(default_value "$hive\\$join_verb")"
        for verb in "${join_verbs[@]}"; do
            check "$mode: no $verb left" "" "$(default_value "$hive\\$verb")"
        done
        check "$mode: no Send to entry left" "" "$(ls "$send_to" 2>/dev/null | grep -i vorlith)"
        check "$mode: another program's entry kept" "Another program's entry" "$(default_value "$hive\\$others_verb")"
        "$run" reg delete "$hive\\$others_verb" /f >/dev/null 2>&1
    fi
done 3<<EOF
CurrentUser|$(windows "$work")\\Vorlith|$(windows "$work")\\Vorlith|HKCU|HKLM|$user_menu
AllUsers||C:\\Program Files\\Vorlith|HKLM|HKCU|$machine_menu
EOF

# installed_as MODE FOLDER: installs silently in MODE, in FOLDER (empty: the mode's own).
installed_as() {
    local arguments=(/S "/$1")
    [ -n "$2" ] && arguments+=("/D=$2")
    "$run" "$setup" "${arguments[@]}" >"$work/setup.log" 2>&1 || { cat "$work/setup.log"; return 1; }
}
# uninstalled_alone FOLDER HIVE: runs the uninstaller in FOLDER as a person does, by itself, without
# /AllUsers or /CurrentUser (silently here), and awaits its work: the folder and HIVE's entry gone.
uninstalled_alone() {
    "$run" "$1\\uninstall.exe" /S </dev/null >"$work/uninstall.log" 2>&1 || { cat "$work/uninstall.log"; return 1; }
    for _ in $(seq 150); do
        [ -z "$(entry "$2" DisplayName)" ] && [ ! -e "$(unix "$1")" ] && return 0
        sleep 0.2
    done
    return 1
}
# installation HIVE FOLDER MENU: what an installation has where: its entry in the list of programs
# (in HIVE), its files (in FOLDER), its Start-menu entries (in MENU) and Explorer's menu entries.
installation() {
    printf 'entry: %s\nfiles: %s\nStart menu: %s\nExplorer: %s|%s\n' "$(entry "$1" InstallLocation)" \
        "$(ls "$(unix "$2")" 2>/dev/null | sort | tr '\n' ' ')" "$(ls "$3/Vorlith" 2>/dev/null | sort | tr '\n' ' ')" \
        "$(default_value "$1\\$split_verb")" "$(default_value "$1\\$join_verb")"
}
nothing=$(printf 'entry: \nfiles: \nStart menu: \nExplorer: |')

# The uninstaller run by itself, without the switch, while an installation of each mode is on the
# machine: each finds its own mode and takes away what its installation added, and only that.
user_folder="$(windows "$work")\\Vorlith"
machine_folder='C:\Program Files\Vorlith'
installed_as CurrentUser "$user_folder"
check "both modes: per-user install" 0 $?
installed_as AllUsers ""
check "both modes: all-users install" 0 $?
machine_installed=$(installation HKLM "$machine_folder" "$machine_menu")
check "both modes: both listed" "$user_folder|$machine_folder" "$(entry HKCU InstallLocation)|$(entry HKLM InstallLocation)"
uninstalled_alone "$user_folder" HKCU
check "per-user, uninstalled without /CurrentUser: done" 0 $?
check "per-user, uninstalled without /CurrentUser: nothing of it left" "$nothing" \
    "$(installation HKCU "$user_folder" "$user_menu")"
check "per-user, uninstalled without /CurrentUser: the all-users installation as it was" "$machine_installed" \
    "$(installation HKLM "$machine_folder" "$machine_menu")"
uninstalled_alone "$machine_folder" HKLM
check "all-users, uninstalled without /AllUsers: done" 0 $?
check "all-users, uninstalled without /AllUsers: nothing of it left" "$nothing" \
    "$(installation HKLM "$machine_folder" "$machine_menu")"
check "no Send to entry left" "" "$(ls "$send_to" 2>/dev/null | grep -i vorlith)"
check "nothing of Vorlith left in the Windows folders" "" \
    "$(find "$drive_c/users" "$drive_c/ProgramData" "$drive_c/Program Files" -iname '*vorlith*' 2>/dev/null)"
finish
