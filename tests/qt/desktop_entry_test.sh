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
check "AppStream launches this entry" "$(basename "$entry")" \
    "$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$metainfo")"

echo "$passes passed, $failures failed"
[ $failures -eq 0 ]
