#!/usr/bin/env bash
# First start of the program in a virtual display: click a language on the language panel, then
# continue, and look for both in the saved record.
set -euo pipefail

if [[ ${1-} != --inside ]]; then
program=$1
for tool in xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (tools/packages.txt lists it)"
        exit 77
    fi
done

storage=$(mktemp -d)
trap 'rm -rf "$storage"' EXIT
export TAMBORIL_STORAGE=$storage SDL_AUDIODRIVER=dummy
# The same script again, inside the virtual display.
xvfb-run -a -s "-screen 0 1280x720x24" "$0" --inside "$program"
exit
fi

drive() {
    local program=$1 record=$TAMBORIL_STORAGE/tamborilwood.conf
    "$program" &
    pid=$!
    stop() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
    trap stop EXIT

    local window
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "Tamboril Wood" | head -1)
    [[ -n $window ]] || { echo "the window did not open"; return 1; }

    # A point of the 1280 x 720 stage, in the window, which shows the stage stretched to its size.
    click() {
        local width height
        eval "$(xdotool getwindowgeometry --shell "$window")"
        xdotool mousemove --window "$window" $(($1 * WIDTH / 1280)) $(($2 * HEIGHT / 720)) click 1
    }
    # Clicks until the record holds the text, for at most that many seconds.
    click_until() {
        local x=$1 y=$2 wanted=$3 seconds=$4
        for ((i = 0; i < seconds * 2; i++)); do
            click "$x" "$y"
            sleep 0.5
            if grep -q "$wanted" "$record" 2>/dev/null; then return 0; fi
        done
        echo "after $seconds s of clicks at $x,$y the record does not hold $wanted:"
        cat "$record" 2>/dev/null || echo "(no record)"
        return 1
    }

    # The logo and the packages take a few seconds; clicks on them do nothing. Button l23 (Thai) has its
    # centre at 640,478 of the stage, and the continue button lies at 640,600.
    click_until 640 478 '"Language":"thailand"' 40
    click_until 640 600 '"LangPanelSaw":true' 20
    grep -q '"Language":"thailand"' "$record" || { echo "the language was lost on continuing"; return 1; }
    grep -q '"str3":23' "$record" || { echo "str3 is not 23:"; cat "$record"; return 1; }
    echo "the record holds the chosen language and the passed panel"
}
drive "$2"
