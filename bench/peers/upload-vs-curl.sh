#!/usr/bin/env bash
# Uploads side by side: the uploader benchmark (its photos, thumbnails made
# and sent) and curl sending the same photo and thumbnail to the same fake
# studio back end, 200 photos with 1, 4 and 8 transfers at once, plus one
# photo request alone. Run both in the same run: other load on the machine
# shows in both columns. Builds the release targets it needs; installs curl
# when it is missing.
#   bench/peers/upload-vs-curl.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
PHOTOS=200 # as in the uploader benchmark

command -v curl >/dev/null || sudo apt-get install -y curl
cmake --preset release >/dev/null
cmake --build --preset release -j3 --target uploader_bench fake-studio >/dev/null
BIN=build/release
BENCH="$BIN/bench/uploader_bench"
STUDIO_BIN="$(find "$BIN" -name fake-studio -type f -perm -u+x | head -n1)"

WORK="$(mktemp -d)"
STUDIO_PID=""
cleanup() {
    [ -n "$STUDIO_PID" ] && kill "$STUDIO_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

"$BENCH" --photo "$WORK/photo.jpg"
KEY=benchkey0000000000000001
PORT="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
"$STUDIO_BIN" --port "$PORT" --key "$KEY" >"$WORK/studio.log" 2>&1 &
STUDIO_PID=$!
BASE="http://127.0.0.1:$PORT"
for _ in $(seq 50); do curl -s -o /dev/null "$BASE/hotspot-detect.html" && break; sleep 0.1; done

event() {
    curl -s -X POST "$BASE/api/admin/events" -H "x-admin-key: $KEY" -H 'content-type: application/json' \
        -d "{\"folder\":\"$1\",\"title\":\"$1\",\"date\":\"1 January 2026\"}" |
        python3 -c 'import json,sys; print(json.load(sys.stdin)["code"])'
}
md5of() { openssl md5 -binary "$1" | base64; }
PHOTO_MD5="$(md5of "$WORK/photo.jpg")"
THUMB_MD5="$(md5of "$WORK/photo.jpg.thumb.jpg")"

# One photo and its thumbnail, as the application sends them.
cat >"$WORK/send.sh" <<SEND
#!/usr/bin/env bash
curl -s -o /dev/null -X PUT "$BASE/api/admin/events/\$1/upload/IMG_\$2.jpg" -H "x-admin-key: $KEY" \
    -H "content-md5: $PHOTO_MD5" -H 'content-type: image/jpeg' -H 'Expect:' --data-binary @"$WORK/photo.jpg"
curl -s -o /dev/null -X PUT "$BASE/api/admin/events/\$1/upload/thumbs/IMG_\$2.jpg" -H "x-admin-key: $KEY" \
    -H "content-md5: $THUMB_MD5" -H 'content-type: image/jpeg' -H 'Expect:' --data-binary @"$WORK/photo.jpg.thumb.jpg"
SEND
chmod +x "$WORK/send.sh"

now() { date +%s.%N; }
curl_rate() { # transfers -> photos/s
    local code start end
    code="$(event "curl$1")"
    start="$(now)"
    seq -w 1 "$PHOTOS" | xargs -P "$1" -I{} "$WORK/send.sh" "$code" {}
    end="$(now)"
    python3 -c "print(f'{$PHOTOS / ($end - $start):.1f}')"
}
curl_single() { # median ms of one photo request alone
    local code
    code="$(event curlone)"
    for i in $(seq 20); do
        curl -s -o /dev/null -w '%{time_total}\n' -X PUT "$BASE/api/admin/events/$code/upload/one$i.jpg" \
            -H "x-admin-key: $KEY" -H "content-md5: $PHOTO_MD5" -H 'content-type: image/jpeg' -H 'Expect:' --data-binary @"$WORK/photo.jpg"
    done | sort -n | sed -n 10p | python3 -c 'import sys; print(f"{float(sys.stdin.read())*1000:.1f}")'
}

APP="$("$BENCH" | tee "$WORK/app.txt")"
declare -A CURL
for t in 1 4 8; do CURL[$t]="$(curl_rate "$t")"; done
CURL_ONE="$(curl_single)"

app_rate() { sed -n "s/^transfers $1: .* = \([0-9.]*\) photos\/s.*/\1/p" <<<"$APP"; }
APP_ONE="$(sed -n 's/^one photo upload request alone: median \([0-9.]*\) ms/\1/p' <<<"$APP")"
ratio() { python3 -c "print(f'{$1 / $2:.2f}')"; }

echo
echo "$APP"
echo
printf '| %-44s | %-14s | %-14s | %-5s |\n' "What" "This app" "curl" "Ratio"
printf '|%s|%s|%s|%s|\n' "----------------------------------------------" "----------------" "----------------" "-------"
for t in 1 4 8; do
    a="$(app_rate "$t")"
    printf '| %-44s | %-14s | %-14s | %-5s |\n' "$PHOTOS photos + thumbnails, $t transfer(s)" "$a photos/s" "${CURL[$t]} photos/s" "$(ratio "$a" "${CURL[$t]}")"
done
printf '| %-44s | %-14s | %-14s | %-5s |\n' "one photo request alone (median)" "$APP_ONE ms" "$CURL_ONE ms" "$(ratio "$CURL_ONE" "$APP_ONE")"
echo "(curl sends a thumbnail made beforehand; the application makes each one while the photo goes up)"
