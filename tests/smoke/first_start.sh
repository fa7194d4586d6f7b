#!/usr/bin/env bash
# A first start of the real program in a virtual display, driven by real mouse clicks: a language on the
# language panel, continue, the title, level 1 and back to the title, then the window's close button.
# The program must end by itself with status 0, and leave a saved record that reads as one, holding
# the language and the level's progress.
#   first_start.sh PROGRAM CLOSE-WINDOW-TOOL SAVE-CHECKER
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
export TAMBORIL_STORAGE=$storage/save TAMBORIL_ANALYTICS_FILE=$storage/events SDL_AUDIODRIVER=dummy
# The same script again, inside the virtual display.
xvfb-run -a -s "-screen 0 1280x720x24" "$0" --inside "$@"
exit
fi

drive() {
    local program=$1 closer=$2 checker=$3 record=$TAMBORIL_STORAGE/tamborilwood.conf events=$TAMBORIL_ANALYTICS_FILE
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
    # How many lines of the file hold the text.
    count() { grep -c -- "$2" "$1" 2>/dev/null || true; }
    # Clicks until that file holds the text on more lines than it did before the first click, for at most
    # that many seconds. A click that lands while a screen still comes in does nothing, and one more on the
    # same point, once the screen has changed, lands on nothing there.
    click_until() {
        local x=$1 y=$2 file=$3 wanted=$4 seconds=$5 before
        before=$(count "$file" "$wanted")
        for ((i = 0; i < seconds * 2; i++)); do
            click "$x" "$y"
            sleep 0.5
            if (($(count "$file" "$wanted") > before)); then return 0; fi
        done
        echo "after $seconds s of clicks at $x,$y, $file holds no new line with $wanted:"
        cat "$file" 2>/dev/null || echo "(no file)"
        return 1
    }
    # With SMOKE_SHOTS naming a folder, a picture of the screen there (ImageMagick's import), to see
    # what the clicks met.
    shot() {
        if [[ -n ${SMOKE_SHOTS-} ]] && command -v import >/dev/null; then import -window root "$SMOKE_SHOTS/$1.png"; fi
    }
    # Waits until the file holds the text, for at most that many seconds.
    wait_for() {
        for ((i = 0; i < $3 * 4; i++)); do
            (($(count "$1" "$2") > 0)) && return 0
            sleep 0.25
        done
        echo "after $3 s, $1 holds no line with $2"
        return 1
    }
    # Clicks once and gives the screen that follows the time to come in.
    click_then_wait() {
        click "$1" "$2"
        sleep "$3"
    }

    # The logo and the packages take a few seconds; clicks on them do nothing. Button l23 (Thai) has its
    # centre at 640,478 of the stage, and the continue button lies at 640,600.
    click_until 640 478 "$record" '"Language":"thailand"' 40
    click_until 640 600 "$record" '"LangPanelSaw":true' 20
    grep -q '"Language":"thailand"' "$record" || { echo "the language was lost on continuing"; return 1; }
    grep -q '"str3":23' "$record" || { echo "str3 is not 23:"; cat "$record"; return 1; }
    echo "the record holds the chosen language and the passed panel"

    # The title says which version it shows each time it comes (an analytics event). On a first start the
    # daily reward opens over it: its free coins (190,280), then its close button (1195,68). The title's
    # Play button (640,505) leads to the selection, whose first tile (305,237) opens level 1: its
    # instructions have a start button (640,556), and its tutorial question a No (758,470), after which
    # play begins.
    wait_for "$events" '"event":"GAME_VERSION"' 20
    click_until 190 280 "$record" '"TotalHintCount":55' 10
    click_then_wait 1195 68 3
    click_then_wait 640 505 3
    click_until 305 237 "$events" '"event":"LEVEL_START","level_name":"1"' 20
    click_then_wait 640 556 3
    click_then_wait 758 470 2
    shot level1
    echo "level 1 started"

    # The back key opens the leaving panel; its Menu button (878,466) goes back to the title.
    local titles
    titles=$(count "$events" '"event":"GAME_VERSION"')
    xdotool key --window "$window" Escape
    sleep 2
    shot leaving
    click_then_wait 878 466 3
    shot title
    (($(count "$events" '"event":"GAME_VERSION"') > titles)) || {
        echo "the title did not come back after leaving level 1:"
        cat "$events"
        return 1
    }
    echo "back on the title"

    # The window's close button: the program saves and ends by itself.
    "$closer" "$window"
    local status=0
    for ((i = 0; i < 40; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.25
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "the program is still running 10 s after its window was closed"
        return 1
    fi
    wait "$pid" || status=$?
    trap - EXIT
    ((status == 0)) || { echo "the program ended with status $status"; return 1; }

    # The game's own reader finds every save whole, the record with the chosen language, and level 1's
    # progress is kept in its bracket file.
    "$checker" "$TAMBORIL_STORAGE" Language=thailand str3=23 LangPanelSaw=true || return 1
    grep -q '"Game1"' "$TAMBORIL_STORAGE/File1to10.conf" || {
        echo "level 1's progress is not in its bracket file:"
        cat "$TAMBORIL_STORAGE/File1to10.conf"
        return 1
    }
    echo "the program closed with status 0 and left readable saves"
}
drive "$2" "$3" "$4"
