#!/usr/bin/env bash
# Drives the real program under its own Xvfb with real keystrokes and clicks,
# as a user would: the settings dialog, the show, message boxes, exit codes.
#   e2e_test.sh STAGE_DIR RAR2_TOOL
set -u
stage=$(cd "$1" && pwd)
rar2=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../scripts/xvfb.sh"
unset ZEK_KEEP_DISPLAY
start_xvfb || exit 1
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT

passed=0
failed=0
pid=

pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1: $2"; failed=$((failed + 1)); [ -f "$dir/stderr" ] && sed 's/^/    | /' "$dir/stderr" | tail -n 20; }

# A fresh runnable directory of links to the staged one, to change freely.
make_dir() {
  dir=$work/$1
  mkdir -p "$dir/dll"
  for f in "$stage"/*; do [ -f "$f" ] && ln -s "$f" "$dir/"; done
  for f in "$stage"/dll/*; do ln -s "$f" "$dir/dll/"; done
}

start() {
  (cd "$dir" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/audio.raw" ./quelmara >"$dir/stdout" 2>"$dir/stderr") &
  pid=$!
}

# Waits up to $1 seconds for the program to end; sets `code` to its exit
# code, or "timeout" (it is killed then). Not in a subshell: only this shell
# can wait for its child.
wait_exit() {
  local i
  code=timeout
  for i in $(seq 1 $(($1 * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      code=$?
      return
    fi
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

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

# Settings dialog: positions of its controls from its top-left corner, in
# pixels at the dialog font's size.
click_in_dialog() {
  local id=$1 x=$2 y=$3
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + x)) $((Y + y)) click 1
  sleep 0.2
}

dialog() { window_named "Quelmara 2oo2"; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.2; }
geometry_of() { xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }

# The demo window, once the show has replaced the dialog.
demo_window() {
  local i id
  for i in $(seq 1 300); do
    id=$(xwininfo -root -children | grep -F '"Quelmara 2oo2":' | awk '{print $1}' | head -n 1)
    if [ -n "$id" ] && [ "$(geometry_of "$id")" != "$dialog_size" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

dismiss_box() {
  local id
  id=$(window_named "$1") || return 1
  xdotool windowfocus --sync "$id" 2>/dev/null
  xdotool key --window "$id" Return
}

scenario_windowed_music_off() {
  make_dir windowed
  start
  local d w
  d=$(dialog) || { fail windowed "no dialog"; return; }
  dialog_size=$(geometry_of "$d")
  key Tab Tab space Tab space Return   # Windowed, n0 mus4k, GO! GO! GO!
  w=$(demo_window) || { fail windowed "no demo window"; return; }
  sleep 3
  [ "$(geometry_of "$w")" = 640x480 ] || { fail windowed "window is $(geometry_of "$w")"; return; }
  kill -0 "$pid" 2>/dev/null || { fail windowed "ended early"; return; }
  xdotool windowfocus --sync "$w" 2>/dev/null
  key Escape
  wait_exit 15
  [ "$code" = 0 ] || { fail windowed "exit $code"; return; }
  [ ! -e "$dir/audio.raw" ] || { fail windowed "sound was opened with music off"; return; }
  pass windowed_music_off
}

scenario_cancel() {
  make_dir cancel
  start
  dialog >/dev/null || { fail cancel "no dialog"; return; }
  key Escape
  wait_exit 10
  [ "$code" = 1 ] && pass cancel || fail cancel "exit $code"
}

scenario_full_screen_1024() {
  make_dir full
  start
  local d w
  d=$(dialog) || { fail full_screen "no dialog"; return; }
  dialog_size=$(geometry_of "$d")
  click_in_dialog "$d" 40 84      # 1024x768
  click_in_dialog "$d" 209 124    # GO! GO! GO!
  w=$(demo_window) || { fail full_screen "no demo window"; return; }
  sleep 3
  local screen
  screen=$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
  [ "$(geometry_of "$w")" = "$screen" ] || { fail full_screen "window is $(geometry_of "$w"), display $screen"; return; }
  xdotool windowfocus --sync "$w" 2>/dev/null
  key Escape
  wait_exit 15
  [ "$code" = 0 ] || { fail full_screen "exit $code"; return; }
  [ -s "$dir/audio.raw" ] || { fail full_screen "no sound was played"; return; }
  pass full_screen_1024_music_on
}

scenario_missing_part_library() {
  make_dir nolib
  rm "$dir/dll/intro.so"
  start
  dialog >/dev/null || { fail missing_library "no dialog"; return; }
  key Tab Tab space Tab space Return
  dismiss_box errors || { fail missing_library "no errors box"; return; }
  wait_exit 15
  [ "$code" = 0 ] || { fail missing_library "exit $code"; return; }
  grep -qF 'unable to open: dll\intro.dll' "$dir/stderr" || { fail missing_library "message not shown"; return; }
  [ "$(cat "$dir/debug.log")" = 'unable to open: dll\intro.dll' ] || { fail missing_library "debug.log: $(cat "$dir/debug.log")"; return; }
  pass missing_part_library
}

scenario_archive_without_loading_picture() {
  make_dir noloading
  archive_without gfx/loading.jpg || { fail no_loading_picture "cannot repack"; return; }
  start
  dialog >/dev/null || { fail no_loading_picture "no dialog"; return; }
  dialog_size=$(geometry_of "$(dialog)")
  key Tab Tab space Tab space Return
  local w
  w=$(demo_window) || { fail no_loading_picture "no demo window"; return; }
  sleep 3
  kill -0 "$pid" 2>/dev/null || { fail no_loading_picture "ended early"; return; }
  xdotool windowfocus --sync "$w" 2>/dev/null
  key Escape
  wait_exit 15
  [ "$code" = 0 ] && [ ! -e "$dir/debug.log" ] && pass archive_without_loading_picture ||
    fail no_loading_picture "exit $code"
}

# Packs the staged archive again without the entry $1 (a path below the archive's root).
archive_without() {
  rm "$dir/zek_as.dat"
  "$rar2" extract "$stage/zek_as.dat" "$dir/unpacked" >/dev/null || return 1
  rm "$dir/unpacked/$1" || return 1
  "$rar2" pack "$dir/zek_as.dat" "$dir/unpacked" >/dev/null
}

scenario_missing_shader() {
  make_dir noshader
  archive_without shaders/ScreenSpaceTexture.vso || { fail missing_shader "cannot repack"; return; }
  start
  dialog >/dev/null || { fail missing_shader "no dialog"; return; }
  key Tab Tab space Tab space Return
  dismiss_box errors || { fail missing_shader "no errors box"; return; }
  wait_exit 15
  [ "$code" = 0 ] || { fail missing_shader "exit $code"; return; }
  grep -qF 'unable to create vertex shader..' "$dir/debug.log" || { fail missing_shader "debug.log: $(cat "$dir/debug.log" 2>/dev/null)"; return; }
  pass missing_shader_is_reported
}

scenario_missing_music() {
  make_dir nomusic
  rm "$dir/Brinefall (by Orvandel).mp3"
  start
  dialog >/dev/null || { fail missing_music "no dialog"; return; }
  key Tab Tab space Return   # Windowed, music on
  dismiss_box "fatal error" || { fail missing_music "no fatal error box"; return; }
  wait_exit 15
  [ "$code" = 1 ] || { fail missing_music "exit $code"; return; }
  grep -qF 'File not found' "$dir/stderr" || { fail missing_music "text not shown"; return; }
  pass missing_music
}

scenario_windowed_music_off
scenario_cancel
scenario_full_screen_1024
scenario_missing_part_library
scenario_archive_without_loading_picture
scenario_missing_shader
scenario_missing_music
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
