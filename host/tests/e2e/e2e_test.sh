#!/usr/bin/env bash
# Drives the real program under its own Xvfb with real keystrokes and clicks,
# as a user would: the settings dialog, the show, message boxes, exit codes.
#   e2e_test.sh STAGE_DIR RAR2_TOOL
set -u
stage=$(cd "$1" && pwd)
rar2=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../../scripts/xvfb.sh"
source "$here/windows.sh"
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
# The program itself is a copy: it looks for its libraries beside itself.
make_dir() {
  dir=$work/$1
  mkdir -p "$dir/dll"
  for f in "$stage"/*; do [ -f "$f" ] && ln -s "$f" "$dir/"; done
  for f in "$stage"/dll/*; do ln -s "$f" "$dir/dll/"; done
  rm "$dir/quelmara" && cp "$stage/quelmara" "$dir/"
}

# Starts the program of $dir, in the working directory $1 (default $dir).
start() {
  (cd "${1:-$dir}" && exec env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/audio.raw" "$dir/quelmara" >"$dir/stdout" 2>"$dir/stderr") &
  pid=$!
}

# Waits up to a minute for the program to end; sets `code` to its exit code,
# or "timeout" (it is killed then). The program may still be loading when it
# is told to stop, and loading takes the longer the busier the machine. Not
# in a subshell: only this shell can wait for its child.
wait_exit() {
  local deadline=$((SECONDS + 60))
  code=timeout
  while [ "$SECONDS" -lt "$deadline" ]; do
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

# Settings dialog: positions of its controls from its top-left corner, in
# pixels at the dialog font's size.
click_in_dialog() {
  local id=$1 x=$2 y=$3
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + x)) $((Y + y)) click 1
  sleep 0.2
}

# The settings dialog, shown and given the keyboard focus.
dialog() {
  local id
  id=$(window_named "Quelmara 2oo2") || return 1
  xdotool windowfocus --sync "$id" 2>/dev/null
  echo "$id"
}
key() { xdotool key --clearmodifiers "$@"; sleep 0.2; }

# The demo window, once the show has replaced the dialog.
demo_window() {
  local id deadline=$((SECONDS + 60))
  while [ "$SECONDS" -lt "$deadline" ]; do
    id=$(xwininfo -root -children | grep -F '"Quelmara 2oo2":' | awk '{print $1}' | head -n 1)
    if [ -n "$id" ] && [ "$(geometry_of "$id")" != "$dialog_size" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

# Waits up to a minute for window $1 to have the size $2 (WIDTHxHEIGHT).
size_becomes() {
  local deadline=$((SECONDS + 60))
  until [ "$(geometry_of "$1")" = "$2" ]; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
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
  size_becomes "$w" 640x480 || { fail windowed "window is $(geometry_of "$w")"; return; }
  sleep 3
  kill -0 "$pid" 2>/dev/null || { fail windowed "ended early"; return; }
  xdotool windowfocus --sync "$w" 2>/dev/null
  key Escape
  wait_exit
  [ "$code" = 0 ] || { fail windowed "exit $code"; return; }
  [ ! -e "$dir/audio.raw" ] || { fail windowed "sound was opened with music off"; return; }
  pass windowed_music_off
}

scenario_cancel() {
  make_dir cancel
  start
  dialog >/dev/null || { fail cancel "no dialog"; return; }
  key Escape
  wait_exit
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
  local screen
  screen=$(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
  size_becomes "$w" "$screen" || { fail full_screen "window is $(geometry_of "$w"), display $screen"; return; }
  sleep 3
  kill -0 "$pid" 2>/dev/null || { fail full_screen "ended early"; return; }
  xdotool windowfocus --sync "$w" 2>/dev/null
  key Escape
  wait_exit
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
  wait_exit
  [ "$code" = 0 ] || { fail missing_library "exit $code"; return; }
  grep -qF 'unable to open: dll\intro.dll' "$dir/stderr" || { fail missing_library "message not shown"; return; }
  [ "$(head -n 1 "$dir/debug.log")" = 'unable to open: dll\intro.dll' ] || { fail missing_library "debug.log: $(cat "$dir/debug.log")"; return; }
  grep -qF 'dll/intro.so: cannot open shared object file' "$dir/debug.log" || { fail missing_library "no reason: $(cat "$dir/debug.log")"; return; }
  pass missing_part_library
}

# Started from another directory that holds the data and a library of the
# same name, the program takes its own part libraries.
scenario_libraries_beside_the_program() {
  make_dir ownlibs
  local cwd=$work/ownlibs_cwd
  mkdir -p "$cwd/dll"
  ln -s "$stage/zek_as.dat" "$cwd/"
  echo "not a library" >"$cwd/dll/intro.so"
  start "$cwd"
  dialog >/dev/null || { fail own_libraries "no dialog"; return; }
  key Tab Tab space Tab space Return
  local w
  w=$(demo_window) || { fail own_libraries "no demo window: $(cat "$cwd/debug.log" 2>/dev/null)"; return; }
  xdotool windowfocus --sync "$w" 2>/dev/null
  key Escape
  wait_exit
  [ "$code" = 0 ] && [ ! -e "$cwd/debug.log" ] && pass libraries_beside_the_program ||
    fail own_libraries "exit $code, $(cat "$cwd/debug.log" 2>/dev/null)"
}

# Damaged data: each case ends start-up with the errors box, whose first line
# is the system's message and whose next lines say why.
#   damaged_data NAME FIRST_LINE REASON (then the setup, run in $dir)
damaged_data() {
  local name=$1 first=$2 reason=$3
  shift 3
  make_dir "$name"
  (cd "$dir" && eval "$*") || { fail "$name" "cannot prepare"; return; }
  start
  dialog >/dev/null || { fail "$name" "no dialog"; return; }
  key Tab Tab space Tab space Return
  dismiss_box errors || { fail "$name" "no errors box"; return; }
  wait_exit
  [ "$code" = 0 ] || { fail "$name" "exit $code"; return; }
  [ "$(head -n 1 "$dir/debug.log")" = "$first" ] || { fail "$name" "debug.log: $(cat "$dir/debug.log")"; return; }
  grep -qF -- "$reason" "$dir/debug.log" || { fail "$name" "no reason: $(cat "$dir/debug.log")"; return; }
  pass "$name"
}

# Packs the staged archive again with the scene $1 edited by the sed script $2.
archive_with_scene() {
  rm zek_as.dat
  "$rar2" extract "$stage/zek_as.dat" unpacked >/dev/null && sed -i "$2" "unpacked/3d/$1" &&
    "$rar2" pack zek_as.dat unpacked >/dev/null
}

scenario_damaged_data() {
  damaged_data no_archive 'error initialising e_blob1' 'zek_as.dat could not be opened: No such file or directory' \
    'rm zek_as.dat'
  damaged_data noise_archive 'error initialising e_blob1' 'zek_as.dat is damaged or not an archive' \
    'rm zek_as.dat && head -c 600000 /dev/urandom >zek_as.dat'
  damaged_data scene_out_of_range 'error initialising e_drev' \
    "e_drev: 3d\\drev.zt3: line 4: 'depth' must be from 1 to 8, not 20" \
    "archive_with_scene drev.zt3 's/^depth = .*/depth = 20/'"
  damaged_data scene_not_finite 'error initialising e_creds' \
    "e_creds: 3d\\creds_part.zt3: line 6: 'tube' expects finite numbers, not 'inf'" \
    "archive_with_scene creds_part.zt3 's/^tube = .*/tube = inf/'"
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
  wait_exit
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
  wait_exit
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
  wait_exit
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
scenario_libraries_beside_the_program
scenario_damaged_data
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
