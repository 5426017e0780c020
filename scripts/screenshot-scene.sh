#!/usr/bin/env bash
# Draws the README's scene in the program, in the X server of DISPLAY, as a
# person would with the mouse and the keyboard, and writes the window's
# picture as a PNG. Run by screenshot.sh inside a private Xvfb with no
# window manager, where the window's client area sits at the screen's
# top-left corner, so window and screen pixels are the same.
# Usage: screenshot-scene.sh PROGRAM OUT_PNG
set -euo pipefail
program=${1:?usage: screenshot-scene.sh PROGRAM OUT_PNG}
out=${2:?usage: screenshot-scene.sh PROGRAM OUT_PNG}

# The main menu and its submenus, top to bottom.
readonly primitivesEntry=0 colorsEntry=1
readonly trianglesEntry=0 stripEntry=1 fanEntry=2
readonly redEntry=0 greenEntry=1 blueEntry=2
readonly entryHeight=25 menuBorder=2
# The menu opens where the right button is pressed: at the window's right
# edge, so the pop-ups open beside the window and cover none of the drawing.
readonly menuX=505 menuY=10
readonly black=000000 white=FFFFFF

fail() { echo "screenshot: $*" >&2; exit 1; }

"$program" &
programPid=$!
trap 'kill "$programPid" 2>/dev/null || true' EXIT

# The colour of one pixel of a window as RRGGBB.
pixel() { xwd -silent -id "$1" | convert xwd:- -format "%[hex:p{$2,$3}]" info:; }

# Polls until the pixel shows the colour (with "!": any other colour).
waitForPixel() {
  local window=$1 x=$2 y=$3 want=$4 seen
  for _ in $(seq 1 60); do
    seen=$(pixel "$window" "$x" "$y") || seen=
    if [ "${want:0:1}" = "!" ]; then [ -n "$seen" ] && [ "$seen" != "${want:1}" ] && return 0
    else [ "$seen" = "$want" ] && return 0; fi
    sleep 0.05
  done
  return 1
}

openMenus() { xdotool search --onlyvisible --name '^freeglut menu$' 2>/dev/null || true; }

# Waits for an open menu other than the one given; prints its id.
waitForMenu() {
  local other=${1:-} menu
  for _ in $(seq 1 60); do
    for menu in $(openMenus); do
      [ "$menu" = "$other" ] || { echo "$menu"; return 0; }
    done
    sleep 0.05
  done
  return 1
}

# The entry the pointer was last moved onto: its menu, where in that menu
# its highlight shows, and where on the screen the pointer went.
hoveredMenu='' hoveredX='' hoveredY='' pointerX='' pointerY=''

highlighted() { [ "$(pixel "$hoveredMenu" "$hoveredX" "$hoveredY")" = "$white" ]; }

# Moves onto an entry of the menu and waits until it shows highlighted:
# white from the border in, where the grey of the others would be.
hoverEntry() {
  local menu=$1 entry=$2 x y width
  read -r x y width <<<"$(xdotool getwindowgeometry --shell "$menu" | sed -n 's/^\(X\|Y\|WIDTH\)=//p' | tr '\n' ' ')"
  local top=$((menuBorder + entry * entryHeight))
  hoveredMenu=$menu hoveredX=$((menuBorder + 2)) hoveredY=$((top + 4))
  pointerX=$((x + width / 2)) pointerY=$((y + top + entryHeight / 2))
  xdotool mousemove "$pointerX" "$pointerY"
  waitForPixel "$hoveredMenu" "$hoveredX" "$hoveredY" "$white"
}

pointerStill() {
  [ "$(xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | tr '\n' ' ')" = "$pointerX $pointerY " ]
}

# One try at choosing an entry of the main menu (and of its submenu): open
# the menu, move onto the entry, pause until it is highlighted, click.
tryMenuEntry() {
  local mainEntry=$1 subEntry=${2:-} menu submenu
  xdotool mousemove "$menuX" "$menuY"
  sleep 0.1
  xdotool mousedown 3
  sleep 0.05
  xdotool mouseup 3
  menu=$(waitForMenu) || return 1
  sleep 0.2
  hoverEntry "$menu" "$mainEntry" || return 1
  if [ -n "$subEntry" ]; then
    submenu=$(waitForMenu "$menu") || return 1
    sleep 0.2
    hoverEntry "$submenu" "$subEntry" || return 1
  fi
  sleep 0.15
  pointerStill && highlighted || return 1
  xdotool mousedown 1
  sleep 0.05
  xdotool mouseup 1
  for _ in $(seq 1 60); do
    [ -z "$(openMenus)" ] && return 0
    sleep 0.05
  done
  return 1
}

# A press outside the pop-ups closes them; its release reaches the program,
# which counts presses only.
closeMenus() {
  [ -z "$(openMenus)" ] && return 0
  xdotool mousemove 1000 900 mousedown 1
  sleep 0.05
  xdotool mouseup 1
  sleep 0.5
}

chooseMenuEntry() {
  tryMenuEntry "$@" && return 0
  closeMenus
  tryMenuEntry "$@" || fail "menu entry $* could not be chosen"
  sleep 0.2
}

# A left click that places a vertex; waits until its dot shows.
press() {
  xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.05
  xdotool mouseup 1
  waitForPixel "$window" "$1" "$2" "$black" || fail "the vertex at ($1, $2) never showed"
  sleep 0.1
}

# Places the vertices given as X,Y pairs.
vertices() {
  local point
  for point in "$@"; do press "${point%,*}" "${point#*,}"; done
}

# Enter, then waits until the outline shows halfway between the first two
# vertices: an edge of the first triangle in every kind of primitive.
finish() {
  local x=$(((${1%,*} + ${2%,*}) / 2)) y=$(((${1#*,} + ${2#*,}) / 2))
  xdotool key Return
  waitForPixel "$window" "$x" "$y" "$black" || fail "the primitive from ($1) was not finished"
  sleep 0.2
}

window=$(timeout 30 xdotool search --sync --onlyvisible --name '^Trianglade$' | head -1) || true
[ -n "$window" ] || fail "the program's window never appeared"
waitForPixel "$window" 256 256 "$white" || fail "the window never showed its white background"

# Red triangles, the start-up choice: two of them, the first under the rest.
redTriangles=("40,150" "200,40" "225,300" "290,440" "470,380" "440,480")
vertices "${redTriangles[@]}"
finish "${redTriangles[@]}"

# A green strip across the middle, over the red.
chooseMenuEntry "$primitivesEntry" "$stripEntry"
chooseMenuEntry "$colorsEntry" "$greenEntry"
greenStrip=("30,330" "90,240" "150,350" "210,250" "270,360" "330,260")
vertices "${greenStrip[@]}"
finish "${greenStrip[@]}"

# A blue fan at the top right, over the strip's end.
chooseMenuEntry "$primitivesEntry" "$fanEntry"
chooseMenuEntry "$colorsEntry" "$blueEntry"
blueFan=("350,300" "490,300" "470,170" "390,120" "290,150" "250,240")
vertices "${blueFan[@]}"
finish "${blueFan[@]}"

# A strip whose vertices take the three colours in turn, so its triangles
# are shaded from one to the next.
chooseMenuEntry "$primitivesEntry" "$stripEntry"
shadedStrip=("60,490" "110,400" "170,480" "230,390" "340,440")
shadedColors=("$redEntry" "$greenEntry" "$blueEntry" "$redEntry" "$greenEntry")
for i in "${!shadedStrip[@]}"; do
  chooseMenuEntry "$colorsEntry" "${shadedColors[$i]}"
  vertices "${shadedStrip[$i]}"
done
finish "${shadedStrip[@]}"

# Green triangles still in progress: one filled, with no outline, and the
# first vertex of the next.
chooseMenuEntry "$primitivesEntry" "$trianglesEntry"
chooseMenuEntry "$colorsEntry" "$greenEntry"
vertices "150,60" "330,40" "260,170" "120,200"

# The pointer leaves the window before the picture is taken.
xdotool mousemove 1000 900
sleep 0.5
# No time or name goes into the file, so the same picture gives the same bytes.
xwd -silent -id "$window" | convert xwd:- -strip -define png:exclude-chunks=date,time "png24:$out"
echo "screenshot: wrote $out"
