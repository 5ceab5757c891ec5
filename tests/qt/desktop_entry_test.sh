#!/usr/bin/env bash
# The desktop entry as a desktop reads it: valid, starting the program with the one file chosen in
# a file manager's "Open With", for file types that this system's type database knows, and named as
# the AppStream description's launchable names it.
set -u
entry=$1 metainfo=$2 types=${3:-/usr/share/mime/types}
failures=0 passes=0
check() { # name, expected, actual
    if [ "$2" == "$3" ]; then passes=$((passes + 1)); else
        failures=$((failures + 1)); printf 'FAIL %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3"; fi
}
key() { sed -n "s/^$1=//p" "$entry"; }

check "desktop-file-validate accepts it" "" "$(desktop-file-validate "$entry" 2>&1)"
check "Exec hands over one file" "vorlith %f" "$(key Exec)"
mime_types=$(key MimeType)
check "MimeType offers it for any file" yes "$(grep -q '\(^\|;\)application/octet-stream;' <<<"$mime_types" && echo yes || echo no)"
IFS=';' read -ra listed <<<"$mime_types"
for type in "${listed[@]}"; do
    check "MimeType $type is a known type" "$type" "$(grep -xF "$type" "$types")"
done
# The files of other tools' sets that the join takes (a first part, a .crc and a .check file) are
# offered it in "Open With": the type that the system's type database gives each descends from a
# listed one (every type but inode/* descends from application/octet-stream).
if command -v gio >/dev/null; then
    files=$(mktemp -d)
    printf 'raw bytes\0\1\2' >"$files/movie.mkv.001"
    printf 'raw bytes\0\1\2' >"$files/archive.7z.001"
    printf 'filename=BACKUP.TAR\r\nsize=3\r\ncrc32=00000000\r\n' >"$files/BACKUP.CRC"
    printf 'PeaZip\0\1\2' >"$files/movie.mkv.check"
    for file in "$files"/*; do
        type=$(gio info -a standard::content-type "$file" | sed -n 's/^ *standard::content-type: //p')
        offered=no
        if grep -qF ";$type;" <<<";$mime_types" ||
            { grep -q '\(^\|;\)application/octet-stream;' <<<"$mime_types" && [[ $type != inode/* && -n $type ]]; }; then
            offered=yes
        fi
        check "$(basename "$file") ($type) is offered" yes $offered
    done
    rm -rf "$files"
elif [ -n "${VORLITH_REQUIRE_ALL_TESTS:-}" ]; then
    check "gio is installed (VORLITH_REQUIRE_ALL_TESTS is set)" installed missing
fi
check "AppStream launches this entry" "$(basename "$entry")" \
    "$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")"

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
