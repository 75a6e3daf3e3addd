#!/usr/bin/env bash
# --render-sounds writes every sound and tune as a WAV file and stops; a
# folder that cannot be made fails with a message. --mute runs the game.
set -euo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$game" --render-sounds "$work/wav" 2>"$work/err"
count=0
for f in "$work"/wav/*.wav; do
  [ "$(head -c 4 "$f")" = "RIFF" ] || { echo "$f is not a WAV file"; exit 1; }
  [ "$(stat -c %s "$f")" -gt 1000 ] || { echo "$f is nearly empty"; exit 1; }
  count=$((count + 1))
done
[ "$count" -ge 16 ] || { echo "only $count sounds written"; cat "$work/err"; exit 1; }
for name in Sound_Bump Sound_Splash Sound_KillChime Sound_Ready Sound_Go Sound_Win Sound_Lose Music_Lobby Music_Round; do
  [ -f "$work/wav/$name.wav" ] || { echo "no $name.wav"; exit 1; }
done
touch "$work/file"
rc=0
"$game" --render-sounds "$work/file/sub" 2>"$work/err" || rc=$?
[ "$rc" -eq 1 ] && grep -q "cannot make the folder" "$work/err" || { echo "a bad folder was not reported (rc $rc)"; exit 1; }
"$game" --headless --mute --seconds 0.5 --data-dir "$work/data" 2>/dev/null
