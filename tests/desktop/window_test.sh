#!/bin/bash
# The real program in a virtual display, driven by a real pointer: from the
# shell's home screen into a module and back, twice (the Cover button, and a
# unit's first module), then out through the bar's Quit. Every click position
# comes from the window's geometry and the letterbox (the 800x600 stage scaled
# uniformly into the window, centred). Screenshots are checked at stage points
# whose colour the shell guarantees.
#
#   window_test.sh PATH/TO/course [OUTPUT_FOLDER]
#
# Exit 77 (skipped) when the virtual display or its tools are missing.
set -u

if [ "${1:-}" != "--inside" ]; then
  COURSE=${1:?usage: window_test.sh PATH/TO/course [OUTPUT_FOLDER]}
  OUT=${2:-$(mktemp -d "${TMPDIR:-/tmp}/window_test.XXXXXX")}
  for tool in xvfb-run Xvfb xdotool import convert; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
  [ -x "$COURSE" ] || { echo "FAIL: $COURSE is not an executable"; exit 1; }
  mkdir -p "$OUT"
  xvfb-run -a -s "-screen 0 1280x800x24" "$0" --inside "$(realpath "$COURSE")" "$OUT"
  code=$?
  [ $code -ne 0 ] && echo "screenshots and the program's output: $OUT"
  exit $code
fi

COURSE=$2
OUT=$3
SHELL_BLUE="47 111 181"  # the shell's buttons and headings, #2F6FB5

WM_PID=""
COURSE_PID=""
cleanup() {
  [ -n "$COURSE_PID" ] && kill "$COURSE_PID" 2>/dev/null
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  exit 1
}

# A window manager honours the modules' full-screen request; without one
# the course runs in the window it has, which the test handles as well.
if command -v matchbox-window-manager >/dev/null 2>&1; then
  matchbox-window-manager -use_titlebar no >"$OUT/wm.log" 2>&1 &
  WM_PID=$!
  sleep 0.5
fi

"$COURSE" >"$OUT/course.log" 2>&1 &
COURSE_PID=$!

WINDOW=""
for _ in $(seq 100); do
  WINDOW=$(xdotool search --onlyvisible --pid "$COURSE_PID" --name '^English course$' 2>/dev/null | head -1)
  [ -n "$WINDOW" ] && break
  kill -0 "$COURSE_PID" 2>/dev/null || fail "the program ended before it showed a window"
  sleep 0.1
done
[ -n "$WINDOW" ] || fail "no window appeared within 10 s"
sleep 1  # let the window manager settle its size

# Screen position of a stage point, from the window's geometry now.
screen_point() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$WINDOW_ID")"
  awk -v x="$1" -v y="$2" -v wx="$X" -v wy="$Y" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 800 < h / 600 ? w / 800 : h / 600
    ox = (w - 800 * s) / 2; oy = (h - 600 * s) / 2
    printf "%d %d\n", wx + ox + x * s, wy + oy + y * s
  }'
}
WINDOW_ID=$WINDOW

# Parks the pointer where no shell control is, so nothing shows its hover state.
park() {
  read -r sx sy < <(screen_point 790 300)
  xdotool mousemove --sync "$sx" "$sy"
}

click() {  # stage x, stage y, what
  read -r sx sy < <(screen_point "$1" "$2")
  xdotool mousemove --sync "$sx" "$sy"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.2
  kill -0 "$COURSE_PID" 2>/dev/null || fail "the program ended after clicking $3"
  park
}

SHOT=""
shoot() {
  SHOT="$OUT/$1.png"
  import -window root "$SHOT" || fail "no screenshot $1"
}

# "R G B" of the screenshot at a stage point.
pixel() {
  read -r sx sy < <(screen_point "$1" "$2")
  convert "$SHOT" -crop "1x1+$sx+$sy" -depth 8 rgb:- | od -An -tu1 | tr -s ' ' | sed 's/^ //'
}

is_shell_blue() {
  local rgb
  rgb=$(pixel "$1" "$2")
  awk -v a="$rgb" -v b="$SHELL_BLUE" 'BEGIN {
    split(a, p, " "); split(b, q, " ")
    for (i = 1; i <= 3; i++) { d = p[i] - q[i]; if (d > 8 || d < -8) exit 1 }
  }'
}

# Stage points the home screen paints in the shell's blue: its heading, the
# Cover, Logo and Vocabulary buttons, Unit 1, Unit 42 and Quit.
HOME_POINTS=("6 6" "794 6" "6 88" "44 132" "294 132" "544 132" "44 204" "668 514" "684 572")
# A unit page: its heading and its first module button; Unit 1's place is paper.
UNIT_BLUE=("6 6" "794 88" "154 146" "646 146")
UNIT_NOT_BLUE=("44 204" "668 514")
# The bar over a module: Menu (2..52 x 580..598) and Quit (110..150).
BAR_POINTS=("4 589" "6 589" "113 589")

count_blue() {
  local n=0 p
  for p in "$@"; do
    # shellcheck disable=SC2086
    is_shell_blue $p && n=$((n + 1))
  done
  echo $n
}

# Each check looks at a fresh screenshot and says what it misses, if anything.
home_shown() {
  local n
  n=$(count_blue "${HOME_POINTS[@]}")
  [ "$n" -eq ${#HOME_POINTS[@]} ] || { echo "the shell's home screen is not drawn ($n of ${#HOME_POINTS[@]} points are the shell's blue)"; return 1; }
}

unit_shown() {
  local n m
  n=$(count_blue "${UNIT_BLUE[@]}")
  m=$(count_blue "${UNIT_NOT_BLUE[@]}")
  [ "$n" -eq ${#UNIT_BLUE[@]} ] && [ "$m" -eq 0 ] || { echo "the unit page is not drawn"; return 1; }
}

module_shown() {
  local n
  n=$(count_blue "${HOME_POINTS[@]}")
  [ "$n" -lt $(( ${#HOME_POINTS[@]} / 2 )) ] || { echo "the shell's home screen still shows ($n of ${#HOME_POINTS[@]} points)"; return 1; }
  n=$(count_blue "${UNIT_BLUE[@]:2}")
  [ "$n" -lt 2 ] || { echo "the unit page still shows"; return 1; }
  n=$(count_blue "${BAR_POINTS[@]}")
  [ "$n" -eq ${#BAR_POINTS[@]} ] || { echo "the shell bar (Menu, Quit) is not drawn over the module"; return 1; }
}

quit_question_shown() {
  local n
  n=$(count_blue "6 6" "224 304" "376 304" "424 304" "576 304")
  [ "$n" -eq 5 ] && [ "$(count_blue "44 132" "4 589")" -eq 0 ] || { echo "the quit question is not drawn"; return 1; }
}

# expect SHOT_NAME CHECK WHAT: screenshots until CHECK holds, for up to 10 s
# (a module loads and draws its start screen in a frame or two, but the
# machine may be busy).
expect() {
  local why
  for _ in $(seq 40); do
    shoot "$1"
    why=$($2) && { echo "ok: $1 shows $3"; return 0; }
    sleep 0.25
  done
  fail "$1: $why"
}

park
expect 01_home home_shown "the home screen"

click 150 132 "Cover"
expect 02_cover module_shown "a module under the shell bar"
click 27 589 "the bar's Menu"
expect 03_home_again home_shown "the home screen"

click 88 204 "Unit 1"
expect 04_unit_1 unit_shown "the unit page"
click 400 146 "the unit's first module"
expect 05_unit_1_module module_shown "a module under the shell bar"
click 27 589 "the bar's Menu"
expect 06_unit_1_again unit_shown "the unit page"

# Out through the bar's Quit and the question that follows: no keyboard needed.
click 400 146 "the unit's first module"
expect 07_unit_1_module module_shown "a module under the shell bar"
click 130 589 "the bar's Quit"
expect 08_quit_question quit_question_shown "the quit question"
read -r sx sy < <(screen_point 300 304)  # "Yes, quit"
xdotool mousemove --sync "$sx" "$sy" click 1
for _ in $(seq 50); do
  kill -0 "$COURSE_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$COURSE_PID" 2>/dev/null && fail "the program did not quit after the bar's Quit and \"Yes, quit\""
wait "$COURSE_PID"
code=$?
COURSE_PID=""
[ $code -eq 0 ] || fail "the program quit with exit code $code"
echo "ok: quit from a module with the mouse alone"
echo "PASS"
