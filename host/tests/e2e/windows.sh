# Finding the program's windows on the X display; sourced by the tests that
# drive the real program.

# The id of the first top-level window named exactly $1 once it is shown,
# waiting up to 60 s. A window exists for a while before it is mapped (the
# settings dialog makes its OpenGL context first, the longer the busier the
# machine), and keys typed meanwhile reach no window at all.
# (xwininfo reads UTF-8 names, which this xdotool's search does not.)
window_named() {
  local id deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    for id in $(xwininfo -root -children | grep -F "\"$1\":" | awk '{print $1}'); do
      if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

# The size of window $1 as WIDTHxHEIGHT.
geometry_of() { xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
