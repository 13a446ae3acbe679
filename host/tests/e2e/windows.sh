# Finding the program's windows on the X display; sourced by the tests that
# drive the real program.

# The id of the first top-level window named exactly $1, waiting up to 20 s.
# (xwininfo reads UTF-8 names, which this xdotool's search does not.)
window_named() {
  local i id
  for i in $(seq 1 200); do
    id=$(xwininfo -root -children | grep -F "\"$1\":" | awk '{print $1}' | head -n 1)
    [ -n "$id" ] && { sleep 0.5; echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# The size of window $1 as WIDTHxHEIGHT.
geometry_of() { xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
