#!/bin/bash
# The real program in a virtual display, driven by a real pointer: from the
# shell's home screen into a module and back, twice (the Cover button, and a
# unit's first module), then out through the bar's Quit. Every click position
# comes from the window's geometry and the letterbox (the 800x600 stage scaled
# uniformly into the window, centred). Screenshots are checked at stage points
# whose colour the shell guarantees.
#
# Then files that are not what they seem, in program folders made here: a
# module whose sounds and images are FIFOs and links to /dev/zero draws, runs
# on and ends on SIGTERM; a module file that is missing, too large or
# malformed is named on the error stream, once. And with no display the
# program fails at once, saying so.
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
  # No display: one line that says so, at once, and a failing exit code.
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$COURSE" >"$OUT/no_display.log" 2>&1
  code=$?
  if [ $code -eq 124 ]; then
    echo "FAIL: with no display the program ran on unseen"; exit 1
  fi
  if [ $code -eq 0 ] || ! grep -q "^course: cannot open a window: no display" "$OUT/no_display.log"; then
    echo "FAIL: with no display the program did not say that no window could be opened (exit code $code)"
    cat "$OUT/no_display.log"; exit 1
  fi
  echo "ok: with no display the program fails at once, saying so"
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
  # A program that does not end on SIGTERM (the fault some cases look for)
  # must not outlive the test.
  [ -n "$COURSE_PID" ] && kill -KILL "$COURSE_PID" 2>/dev/null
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

WINDOW_ID=""
# start_course LOG ARGUMENTS...: the program in the background, until its
# window shows.
start_course() {
  local log=$1
  shift
  "$COURSE" "$@" >"$OUT/$log.log" 2>&1 &
  COURSE_PID=$!
  WINDOW_ID=""
  for _ in $(seq 100); do
    WINDOW_ID=$(xdotool search --onlyvisible --pid "$COURSE_PID" --name '^English course$' 2>/dev/null | head -1)
    [ -n "$WINDOW_ID" ] && break
    kill -0 "$COURSE_PID" 2>/dev/null || fail "$log: the program ended before it showed a window"
    sleep 0.1
  done
  [ -n "$WINDOW_ID" ] || fail "$log: no window appeared within 10 s"
  sleep 1  # let the window manager settle its size
}

# stop_course WHAT: SIGTERM, which a window manager's close also comes to;
# the program must end within 5 s, cleanly.
stop_course() {
  kill -TERM "$COURSE_PID"
  for _ in $(seq 50); do
    kill -0 "$COURSE_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$COURSE_PID" 2>/dev/null && fail "$1: the program did not end within 5 s of SIGTERM"
  wait "$COURSE_PID"
  local code=$?
  COURSE_PID=""
  [ $code -eq 0 ] || fail "$1: the program ended with exit code $code on SIGTERM"
}

# Screen position of a stage point, from the window's geometry now.
screen_point() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$WINDOW_ID")"  # sets X, Y, WIDTH, HEIGHT
  awk -v x="$1" -v y="$2" -v wx="$X" -v wy="$Y" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 800 < h / 600 ? w / 800 : h / 600
    ox = (w - 800 * s) / 2; oy = (h - 600 * s) / 2
    printf "%d %d\n", wx + ox + x * s, wy + oy + y * s
  }'
}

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

start_course course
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

# --- Files that are not what they seem --------------------------------------
# Each case gets a program folder of its own; the module is the course's
# logo, started from the command line or from the home screen.

# A fresh program folder under $OUT; its path.
program_folder() {
  rm -rf "${OUT:?}/$1"
  mkdir -p "$OUT/$1/Content" "$OUT/$1/snd" "$OUT/$1/img"
  echo "$OUT/$1"
}

# Sounds and images that are a link to /dev/zero and a FIFO with no writer.
# The audio device is SDL's stand-in, which takes samples in real time as a
# sound card does, so that the sounds really are opened.
ROOT=$(program_folder hostile_media)
ln -s /dev/zero "$ROOT/snd/zero.mp3"
mkfifo "$ROOT/snd/fifo.mp3"
ln -s /dev/zero "$ROOT/img/zero.png"
mkfifo "$ROOT/img/fifo.png"
cat >"$ROOT/Content/logo.yaml" <<'EOF'
module: logo
root: main
classes:
  main:
    picture:
      - {rect: [0, 0, 800, 600], fill: "#2F6FB5"}
      - {image: "img/fifo.png", box: [0, 0, 100, 100]}
      - {image: "img/zero.png", box: [100, 0, 100, 100]}
    scripts:
      1: [stop, {play_sound: snd/zero.mp3}, {play_sound: snd/fifo.mp3}]
EOF
media_module_shown() {
  is_shell_blue 400 300 && is_shell_blue 50 50 || { echo "the module is not drawn"; return 1; }
}
SDL_AUDIODRIVER=dummy start_course hostile_media --root "$ROOT" logo
expect 09_hostile_media media_module_shown "a module whose sounds and images are a FIFO and /dev/zero"
sleep 3  # reading /dev/zero whole ran out of memory about 2 s in
kill -0 "$COURSE_PID" 2>/dev/null || fail "the program ended while its sounds were a FIFO and /dev/zero"
stop_course "sounds and images that are a FIFO and /dev/zero"
echo "ok: sounds and images that are a FIFO and /dev/zero neither end nor hold the program"

# wait_for_line LOG PATTERN: waits up to 5 s for such a line on the
# program's output; prints how many there are.
wait_for_line() {
  local n=0
  for _ in $(seq 50); do
    n=$(grep -c -- "$2" "$OUT/$1.log")
    [ "$n" -gt 0 ] && break
    sleep 0.1
  done
  echo "$n"
}

ROOT=$(program_folder missing_module)
start_course missing_module --root "$ROOT" logo
n=$(wait_for_line missing_module '^Content/logo.yaml:0: no such file$')
[ "$n" -eq 1 ] || fail "a missing module file is not named once on the error stream ($n times)"
stop_course "a missing module file"
echo "ok: a missing module file is named on the error stream"

ROOT=$(program_folder large_module)
head -c $((9 * 1024 * 1024)) /dev/zero | tr '\0' '#' >"$ROOT/Content/logo.yaml"
start_course large_module --root "$ROOT" logo
n=$(wait_for_line large_module '^Content/logo.yaml:0: larger than 8 MiB$')
[ "$n" -eq 1 ] || fail "a module file too large is not named once on the error stream ($n times)"
stop_course "a module file too large"
echo "ok: a module file too large is named on the error stream"

# A malformed module, opened twice from the home screen: named once.
ROOT=$(program_folder malformed_module)
printf 'module: logo\nroot: main\nclasses:\n  main: {frames: many}\n' >"$ROOT/Content/logo.yaml"
start_course malformed_module --root "$ROOT"
park
expect 10_home home_shown "the home screen"
click 400 132 "Logo"
expect 11_logo module_shown "an empty module under the shell bar"
click 27 589 "the bar's Menu"
expect 12_home_again home_shown "the home screen"
click 400 132 "Logo"
expect 13_logo_again module_shown "an empty module under the shell bar"
n=$(wait_for_line malformed_module '^Content/logo.yaml:4: ')
[ "$n" -eq 1 ] || fail "a malformed module file is not named once on the error stream ($n times)"
stop_course "a malformed module file"
echo "ok: a malformed module file is named on the error stream, once"

echo "PASS"
