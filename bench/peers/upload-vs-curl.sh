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
cmake --build --preset release -j3 --target uploader_bench single_put_bench fake-studio >/dev/null
BIN=build/release
BENCH="$BIN/bench/uploader_bench"
SINGLE="$BIN/bench/single_put_bench"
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
BASE=""
# A fresh fake studio for each measurement: it keeps every request it
# received in memory, as the benchmark's own studio does until it is cleared.
start_studio() {
    local port
    port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
    "$STUDIO_BIN" --port "$port" --key "$KEY" >"$WORK/studio.log" 2>&1 &
    STUDIO_PID=$!
    BASE="http://127.0.0.1:$port"
    for _ in $(seq 50); do curl -s -o /dev/null "$BASE/hotspot-detect.html" && break; sleep 0.1; done
}
stop_studio() {
    kill "$STUDIO_PID" 2>/dev/null || true
    wait "$STUDIO_PID" 2>/dev/null || true
    STUDIO_PID=""
}

event() {
    curl -s -X POST "$BASE/api/admin/events" -H "x-admin-key: $KEY" -H 'content-type: application/json' \
        -d "{\"folder\":\"$1\",\"title\":\"$1\",\"date\":\"1 January 2026\"}" |
        python3 -c 'import json,sys; print(json.load(sys.stdin)["code"])'
}
md5of() { openssl md5 -binary "$1" | base64; }
PHOTO_MD5="$(md5of "$WORK/photo.jpg")"
THUMB_MD5="$(md5of "$WORK/photo.jpg.thumb.jpg")"

# The requests of one transfer lane as one curl config: each photo, then its
# thumbnail, as the application sends them, all over one kept-alive
# connection (one curl process per lane, like one transfer of the application).
put_entry() { # url file md5
    cat <<ENTRY
url = "$1"
request = "PUT"
header = "x-admin-key: $KEY"
header = "content-md5: $3"
header = "content-type: image/jpeg"
header = "Expect:"
upload-file = "$2"
output = "/dev/null"
write-out = "%{time_total}\\n"
ENTRY
}
# Entries on stdin joined into one config (curl wants "next" only between them).
joined() { awk 'NR > 1 && /^url = / { print "next" } { print }'; }
lane_config() { # code lane lanes -> config on stdout
    local i
    for i in $(seq -w 1 "$PHOTOS"); do
        [ $(((10#$i - 1) % $3)) -eq "$2" ] || continue
        put_entry "$BASE/api/admin/events/$1/upload/IMG_$i.jpg" "$WORK/photo.jpg" "$PHOTO_MD5"
        put_entry "$BASE/api/admin/events/$1/upload/thumbs/IMG_$i.jpg" "$WORK/photo.jpg.thumb.jpg" "$THUMB_MD5"
    done
}

now() { date +%s.%N; }
curl_rate() { # transfers -> photos/s
    local code start end lane
    start_studio
    code="$(event "curl$1")"
    for lane in $(seq 0 $(($1 - 1))); do lane_config "$code" "$lane" "$1" | joined >"$WORK/lane$lane.cfg"; done
    local pids=()
    start="$(now)"
    for lane in $(seq 0 $(($1 - 1))); do curl -s -K "$WORK/lane$lane.cfg" >/dev/null & pids+=($!); done
    wait "${pids[@]}"
    end="$(now)"
    local got
    got="$(curl -s "$BASE/api/admin/events/$code/photos" -H "x-admin-key: $KEY" |
        python3 -c 'import json,sys; print(len(json.load(sys.stdin)["photos"]))')"
    stop_studio
    [ "$got" -eq "$PHOTOS" ] || echo "curl sent $got of $PHOTOS photos" >&2
    python3 -c "print(f'{$PHOTOS / ($end - $start):.1f}')"
}
curl_single() { # median ms of one photo request alone, on a kept-alive connection
    local code i
    start_studio
    code="$(event curlone)"
    # The first request also opens the connection: left out, as in the single-PUT benchmark.
    for i in $(seq 0 20); do put_entry "$BASE/api/admin/events/$code/upload/one$i.jpg" "$WORK/photo.jpg" "$PHOTO_MD5"; done | joined >"$WORK/one.cfg"
    curl -s -K "$WORK/one.cfg" | tail -n +2 | sort -n | sed -n 11p | python3 -c 'import sys; print(f"{float(sys.stdin.read())*1000:.1f}")'
    # The same photo through the web client, Qt's HTTP client and a bare Qt socket, same studio.
    "$SINGLE" "$BASE" "$KEY" "$code" "$WORK/photo.jpg" >>"$WORK/single.txt"
    stop_studio
}

ROUNDS="${ROUNDS:-3}"
app_rate() { sed -n "s/^transfers $2: .* = \([0-9.]*\) photos\/s.*/\1/p" <<<"$1"; }
app_one() { sed -n 's/^one photo upload request alone: median \([0-9.]*\) ms/\1/p' <<<"$1"; }
ratio() { python3 -c "print(f'{$1 / $2:.2f}')"; }

printf '| %-8s | %-44s | %-14s | %-14s | %-5s |\n' "Round" "What" "This app" "curl" "Ratio"
printf '|%s|%s|%s|%s|%s|\n' "----------" "----------------------------------------------" "----------------" "----------------" "-------"
for round in $(seq "$ROUNDS"); do
    # The application and curl one after the other in each round, so that
    # load from elsewhere on the machine shows in both columns.
    APP="$("$BENCH" --uploads)"
    echo "$APP" >>"$WORK/app.txt"
    for t in 1 4 8; do
        a="$(app_rate "$APP" "$t")"
        c="$(curl_rate "$t")"
        printf '| %-8s | %-44s | %-14s | %-14s | %-5s |\n' "$round" "$PHOTOS photos + thumbnails, $t transfer(s)" "$a photos/s" "$c photos/s" "$(ratio "$a" "$c")"
    done
    a="$(app_one "$APP")"
    c="$(curl_single)"
    printf '| %-8s | %-44s | %-14s | %-14s | %-5s |\n' "$round" "one photo request alone (median)" "$a ms" "$c ms" "$(ratio "$c" "$a")"
done
echo "(curl sends a thumbnail made beforehand; the application makes each one while the photo goes up)"
echo
echo "One photo PUT alone, same fake studio as curl's figure in each round:"
cat "$WORK/single.txt"
