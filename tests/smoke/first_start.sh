#!/usr/bin/env bash
# A first start of the real program in a virtual display, driven by real mouse clicks: a language on the
# language panel, continue, the daily reward, the title, level 1 and back to the title, then the
# window's close button. The program must end by itself with status 0, and leave saves that the game's
# own reader reads whole, holding the language and the level's progress.
#   first_start.sh PROGRAM CLOSE-WINDOW-TOOL SAVE-CHECKER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [[ ${1-} != --inside ]]; then
for tool in xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (tools/packages.txt lists it)"
        exit 77
    fi
done

storage=$(mktemp -d)
trap 'rm -rf "$storage"' EXIT
export TAMBORIL_STORAGE=$storage/save TAMBORIL_ANALYTICS_FILE=$storage/events SDL_AUDIODRIVER=dummy
# The same script again, inside the virtual display.
xvfb-run -a -s "-screen 0 1280x720x24" "$0" --inside "$@"
exit
fi

source "$here/driver.sh"

drive() {
    local program=$1 closer=$2 checker=$3
    start_game "$program"
    trap kill_game EXIT

    first_start_to_title
    visit_level1

    close_game "$closer"
    trap - EXIT

    # The game's own reader finds every save whole, the record with the chosen language, and level 1's
    # progress is kept in its bracket file.
    "$checker" "$TAMBORIL_STORAGE" Language=thailand str3=23 LangPanelSaw=true || return 1
    grep -q '"Game1"' "$TAMBORIL_STORAGE/File1to10.conf" || {
        echo "level 1's progress is not in its bracket file:"
        cat "$TAMBORIL_STORAGE/File1to10.conf"
        return 1
    }
    echo "the program closed with status 0 and left saves that read whole"
}
drive "$2" "$3" "$4"
