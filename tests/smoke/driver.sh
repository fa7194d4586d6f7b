# Drives the real program in a virtual display by real clicks; sourced by the smoke test and the soaks
# (tools/soak/). Points are given on the 1280 x 720 stage, which the window shows stretched to its size.
# `start_game PROGRAM` sets `game_pid` and `game_window`; the record is $TAMBORIL_STORAGE/tamborilwood.conf
# and the analytics events go to $TAMBORIL_ANALYTICS_FILE.

# Starts the program and waits, for at most 30 s, for its window. A search that fails to reach the
# display (which a busy machine sometimes refuses for a moment) is tried again.
start_game() {
    "$1" 2>>"${GAME_ERRORS:-/dev/stderr}" &
    game_pid=$!
    game_window=
    local tries
    for ((tries = 0; tries < 30; tries++)); do
        game_window=$(timeout 30 xdotool search --sync --onlyvisible --name "Tamboril Wood" 2>/dev/null | head -1) || true
        [[ -z $game_window ]] || break
        sleep 1
    done
    [[ -n $game_window ]] || { echo "the window did not open"; return 1; }
}

# Ends the program without a chance to save anything, and waits for it.
kill_game() {
    kill -KILL "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
}

# The window's close button, as a window manager sends it; the program must then end by itself within
# ten seconds, with status 0.
close_game() {
    local closer=$1 status=0
    "$closer" "$game_window"
    for ((i = 0; i < 40; i++)); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.25
    done
    if kill -0 "$game_pid" 2>/dev/null; then
        echo "the program is still running 10 s after its window was closed"
        kill_game
        return 1
    fi
    wait "$game_pid" || status=$?
    ((status == 0)) || { echo "the program ended with status $status"; return 1; }
}

click() {
    local WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$game_window")"
    xdotool mousemove --window "$game_window" $(($1 * WIDTH / 1280)) $(($2 * HEIGHT / 720)) click 1
}

# How many lines of the file hold the text.
count() {
    local lines
    lines=$(grep -c -- "$2" "$1" 2>/dev/null) || true
    echo "${lines:-0}"
}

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

# Waits until the file holds the text on more than that many lines, for at most that many seconds.
wait_for() {
    local file=$1 wanted=$2 lines=$3 seconds=$4
    for ((i = 0; i < seconds * 4; i++)); do
        (($(count "$file" "$wanted") > lines)) && return 0
        sleep 0.25
    done
    echo "after $seconds s, $file holds no more than $lines lines with $wanted"
    return 1
}

# Clicks once and gives the screen that follows the time to come in.
click_then_wait() {
    click "$1" "$2"
    sleep "$3"
}

# With SMOKE_SHOTS naming a folder, a picture of the screen there (ImageMagick's import), to see what
# the clicks met.
shot() {
    if [[ -n ${SMOKE_SHOTS-} ]] && command -v import >/dev/null; then import -window root "$SMOKE_SHOTS/$1.png"; fi
}

# The title says which version it shows each time it comes (an analytics event).
title_event='"event":"GAME_VERSION"'

# From the title into level 1 and back to the title. The title's Play button (640,505) leads to the
# selection, whose first tile (305,237) opens level 1: its instructions have a start button (640,556),
# and on a first visit its tutorial question a No (758,470), after which play begins. The back key then
# opens the leaving panel, whose Menu button (878,466) leads back to the title.
visit_level1() {
    local events=$TAMBORIL_ANALYTICS_FILE titles
    click_then_wait 640 505 3
    click_until 305 237 "$events" '"event":"LEVEL_START","level_name":"1"' 20 || return 1
    click_then_wait 640 556 3
    click_then_wait 758 470 2
    shot level1
    echo "level 1 started"
    titles=$(count "$events" "$title_event")
    xdotool key --window "$game_window" Escape
    sleep 2
    shot leaving
    click_then_wait 878 466 3
    shot title
    wait_for "$events" "$title_event" "$titles" 5 || { echo "the title did not come back after leaving level 1"; return 1; }
    echo "back on the title"
}

# A first start up to the title: Thai on the language panel, continue, and the daily reward's free coins.
first_start_to_title() {
    local record=$TAMBORIL_STORAGE/tamborilwood.conf events=$TAMBORIL_ANALYTICS_FILE
    # The logo and the packages take a few seconds; clicks on them do nothing. Button l23 (Thai) has its
    # centre at 640,478 of the stage, and the continue button lies at 640,600.
    click_until 640 478 "$record" '"Language":"thailand"' 40 || return 1
    click_until 640 600 "$record" '"LangPanelSaw":true' 20 || return 1
    grep -q '"Language":"thailand"' "$record" || { echo "the language was lost on continuing"; return 1; }
    grep -q '"str3":23' "$record" || { echo "str3 is not 23:"; cat "$record"; return 1; }
    echo "the record holds the chosen language and the passed panel"
    # On a first start the daily reward opens over the title: its free coins (190,280), then its close
    # button (1195,68).
    wait_for "$events" "$title_event" 0 20 || return 1
    click_until 190 280 "$record" '"TotalHintCount":55' 10 || return 1
    click_then_wait 1195 68 3
}
