#!/usr/bin/env bash
# The release archive as a user gets it: packed from the staged folder,
# unpacked into a fresh folder, started through its `run` script from another
# working directory with a clean environment; the dialog answered, a frame of
# the show seen, Escape. No library may resolve into the build folder.
#   release_test.sh STAGE_DIR
set -u
stage=$(cd "$1" && pwd)
build=$(dirname "$stage")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../xvfb.sh"
source "$here/../../host/tests/e2e/windows.sh"
unset ZEK_KEEP_DISPLAY
start_xvfb || exit 1
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -9 "$pid" 2>/dev/null; stop_xvfb; rm -rf "$work"' EXIT
fail() { echo "FAIL: $1"; [ -f "$work/stderr" ] && sed 's/^/    | /' "$work/stderr" | tail -n 20; exit 1; }

"$here/../release" --stage "$stage" "$work/out" >/dev/null || fail "scripts/release did not pack the stage"
archive=$(ls "$work"/out/quelmara-*-linux-x86_64.tar.gz) || fail "no archive"
mkdir "$work/unpacked" "$work/elsewhere"
tar -C "$work/unpacked" -xzf "$archive" || fail "cannot unpack $archive"
[ "$(ls "$work/unpacked" | wc -l)" = 1 ] || fail "the archive holds more than one folder"
folder=$(ls -d "$work"/unpacked/*)
for f in quelmara capture run README.txt zek_as.dat "Brinefall (by Orvandel).mp3" dll/intro.so dll/DemoEngine.so; do
  [ -e "$folder/$f" ] || fail "$f is missing"
done

for binary in "$folder/quelmara" "$folder/capture" "$folder"/*.so "$folder"/dll/*.so; do
  resolved=$(env -i ldd "$binary") || fail "ldd $binary"
  if grep -qF "$build" <<<"$resolved"; then fail "$(basename "$binary") resolves into the build folder: $resolved"; fi
  if grep -q "not found" <<<"$resolved"; then fail "$(basename "$binary") misses a library: $resolved"; fi
done

(cd "$work/elsewhere" && exec env -i DISPLAY="$DISPLAY" HOME="$work" PATH=/usr/bin:/bin "$folder/run" \
   >"$work/stdout" 2>"$work/stderr") &
pid=$!


dialog=$(window_named "Quelmara 2oo2") || fail "no dialog"
dialog_size=$(geometry_of "$dialog")
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key --clearmodifiers Tab Tab space Tab space Return   # Windowed, n0 mus4k, GO! GO! GO!
window=
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  window=$(xwininfo -root -children | grep -F '"Quelmara 2oo2":' | awk '{print $1}' | head -n 1)
  [ -n "$window" ] && [ "$(geometry_of "$window")" != "$dialog_size" ] && break
  window=
  sleep 0.1
done
[ -n "$window" ] || fail "no demo window"
sleep 4   # past the loading screen, into the show; a busy machine loads for longer
deadline=$((SECONDS + 60))
until brightest=$(import -window "$window" -colorspace gray -format '%[fx:maxima]' info: 2>/dev/null) &&
  awk -v b="${brightest:-0}" 'BEGIN { exit !(b > 0.05) }'; do
  [ "$SECONDS" -lt "$deadline" ] || fail "the frame is black (brightest $brightest)"
  sleep 0.5
done
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --clearmodifiers Escape
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running after Escape"
wait "$pid"
code=$?
pid=
[ "$code" = 0 ] || fail "exit code $code"
[ ! -e "$work/elsewhere/debug.log" ] || fail "debug.log written to the caller's folder"
echo "PASS release archive runs from a fresh folder"
