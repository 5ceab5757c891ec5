#!/usr/bin/env bash
# Runs a Windows program under Wine while the system's dots per inch are DPI (120: 125 %, 144:
# 150 %, 192: 200 %), then puts the system's own setting back:
#   at_dpi.sh DPI WINE-RUN PROGRAM [ARGUMENT...]
set -euo pipefail

dpi=${1:?usage: at_dpi.sh DPI WINE-RUN PROGRAM [ARGUMENT...]}
run=${2:?usage: at_dpi.sh DPI WINE-RUN PROGRAM [ARGUMENT...]}
shift 2
key='HKCU\Control Panel\Desktop'
"$run" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
trap '"$run" reg delete "$key" /v LogPixels /f >/dev/null' EXIT
"$run" "$@"
