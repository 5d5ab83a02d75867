#!/usr/bin/env bash
# Uploads side by side: the uploader benchmark (its photos, thumbnails made
# and sent; and again with each thumbnail already beside its photo) and curl sending the same photo and thumbnail to the same fake
# studio back end, 200 photos with 1, 4 and 8 transfers at once, plus one
# photo request alone. Run both in the same run: other load on the machine
# shows in both columns. Builds the release targets it needs; installs curl
# when it is missing.
# Both sides send to the fake-studio program, a fresh one for each figure, in
# a process of its own; the uploader benchmark and each curl lane are
# processes of their own too. The studio reads and digests each connection
# on a thread of its own, so that it stays above both clients' rates. Each
# rate counts from the photos being ready (in the folder for the application,
# which finds them itself, with no minimum age and no timer; curl's configs
# already written) to the last reply; the studio's log of when each request
# was whole gives the wait for the first request and for the first photo.
# Like the application, curl sends 200 files of its own and the MD5 of each
# is worked out while the photos go up: the API wants every photo's digest.
# curl reads its whole config before it starts, so the digests in it are
# written beforehand and each lane's photos are hashed beside its curl (the
# time ends when both have). The rows "curl, digest once" leave that work out.
# Each figure is given per round, then as the median over the rounds.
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
# The studio on one half of the cores, the client on the other, as a real
# studio runs on another computer. Left to itself, the kernel may wake the
# studio on the core of the thread that sends to it, where it waits until
# that thread stops sending. On an 8-core test machine that made the
# application's step from a thumbnail to the next photo 1.1-1.5 ms slower
# than curl's, against 0.3 ms with the cores split.
ON_STUDIO=""
ON_CLIENT=""
if [ "$(nproc)" -ge 4 ]; then
    half=$(($(nproc) / 2))
    ON_STUDIO="taskset -c 0-$((half - 1))"
    ON_CLIENT="taskset -c $half-$(($(nproc) - 1))"
fi
mkdir "$WORK/photos"
for i in $(seq -w 1 "$PHOTOS"); do cp "$WORK/photo.jpg" "$WORK/photos/IMG_$i.jpg"; done
KEY=benchkey0000000000000001
BASE=""
# A fresh fake studio for each measurement: it keeps every request it
# received in memory, as the benchmark's own studio does until it is cleared.
start_studio() {
    local port
    port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
    $ON_STUDIO "$STUDIO_BIN" --port "$port" --key "$KEY" --timed >"$WORK/studio.log" 2>&1 &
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
lane_photos() { # lane lanes -> the lane's photo numbers
    local i
    for i in $(seq -w 1 "$PHOTOS"); do
        [ $(((10#$i - 1) % $2)) -eq "$1" ] && echo "$i"
    done
    return 0
}
lane_config() { # code lane lanes -> config on stdout
    local i
    for i in $(lane_photos "$2" "$3"); do
        put_entry "$BASE/api/admin/events/$1/upload/IMG_$i.jpg" "$WORK/photos/IMG_$i.jpg" "$PHOTO_MD5"
        put_entry "$BASE/api/admin/events/$1/upload/thumbs/IMG_$i.jpg" "$WORK/photo.jpg.thumb.jpg" "$THUMB_MD5"
    done
}

now_us() { echo $(($(date +%s%N) / 1000)); }
# From the studio's log: "RATE FIRST_MS PUT_MS" for photos ready at START_US
# and the last reply at END_US: photos/s from ready, and ms from ready until
# the studio had the first request whole and the first photo whole.
split_times() { # start_us end_us
    python3 - "$1" "$2" "$PHOTOS" "$WORK/studio.log" <<'PY'
import sys
start, end, photos, log = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
first = put = None
for line in open(log):
    f = line.split()
    if len(f) < 3 or not f[0].isdigit() or int(f[0]) < start:
        continue
    t = int(f[0])
    first = t if first is None else min(first, t)
    if f[1] == "PUT":
        put = t if put is None else min(put, t)
print(f"{photos / ((end - start) / 1e6):.1f} {(first - start) / 1e3:.1f} {(put - start) / 1e3:.1f}")
PY
}
curl_rate() { # transfers [--digests] -> split_times
    local code start end lane
    start_studio
    code="$(event "curl$1")"
    local files=()
    for lane in $(seq 0 $(($1 - 1))); do
        lane_config "$code" "$lane" "$1" | joined >"$WORK/lane$lane.cfg"
        files[lane]="$(lane_photos "$lane" "$1" | sed "s|.*|$WORK/photos/IMG_&.jpg|" | tr '\n' ' ')"
    done
    local pids=()
    start="$(now_us)"
    for lane in $(seq 0 $(($1 - 1))); do
        $ON_CLIENT curl -s -K "$WORK/lane$lane.cfg" >/dev/null & pids+=($!)
        # shellcheck disable=SC2086 # one argument per photo
        [ "${2:-}" = --digests ] && { $ON_CLIENT openssl md5 -binary ${files[lane]} >/dev/null & pids+=($!); }
    done
    wait "${pids[@]}"
    end="$(now_us)"
    local got
    got="$(curl -s "$BASE/api/admin/events/$code/photos" -H "x-admin-key: $KEY" |
        python3 -c 'import json,sys; print(len(json.load(sys.stdin)["photos"]))')"
    stop_studio
    [ "$got" -eq "$PHOTOS" ] || echo "curl sent $got of $PHOTOS photos" >&2
    split_times "$start" "$end"
}
app_rate() { # transfers [--thumbs-beside] -> split_times
    local out start end
    start_studio
    out="$($ON_CLIENT "$BENCH" --studio "$BASE" --key "$KEY" --transfers "$1" ${2:-})"
    echo "$out" >>"$WORK/app.txt"
    stop_studio
    grep -q "transfers $1: $PHOTOS photos" <<<"$out" || echo "the application: $out" >&2
    start="$(sed -n 's/^ready at \([0-9]*\)$/\1/p' <<<"$out")"
    end="$(sed -n "s/^transfers $1: .* in \([0-9.]*\) s = .*/\1/p" <<<"$out")"
    split_times "$start" "$(python3 -c "print(int($start + $end * 1e6))")"
}
curl_single() { # median ms of one photo request alone, on a kept-alive connection
    local code i
    start_studio
    code="$(event curlone)"
    # The first request also opens the connection: left out, as in the single-PUT benchmark.
    for i in $(seq 0 20); do put_entry "$BASE/api/admin/events/$code/upload/one$i.jpg" "$WORK/photo.jpg" "$PHOTO_MD5"; done | joined >"$WORK/one.cfg"
    $ON_CLIENT curl -s -K "$WORK/one.cfg" | tail -n +2 | sort -n | sed -n 11p | python3 -c 'import sys; print(f"{float(sys.stdin.read())*1000:.1f}")'
    # The same photo through the web client, Qt's HTTP client and a bare Qt socket, same studio.
    $ON_CLIENT "$SINGLE" "$BASE" "$KEY" "$code" "$WORK/photo.jpg" >>"$WORK/single.txt"
    stop_studio
}
app_single() { # median ms of one photo request alone through the uploader's client
    start_studio
    $ON_CLIENT "$BENCH" --studio "$BASE" --key "$KEY" --single | sed -n 's/^one photo upload request alone: median \([0-9.]*\) ms/\1/p'
    stop_studio
}

ROUNDS="${ROUNDS:-5}"
ratio() { python3 -c "print(f'{$1 / $2:.2f}')"; }
load() { cut -d' ' -f1 /proc/loadavg; }
median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
rate_row() { printf '| %-5s | %-9s | %-15s | %-15s | %-15s | %-15s | %-13s | %-13s | %-9s |\n' "$@"; }
time_row() { printf '| %-5s | %-9s | %-24s | %-24s | %-24s |\n' "$@"; }
declare -A RATES FIRSTS

echo "$(nproc) cores; load average before: $(cut -d' ' -f1-3 /proc/loadavg); studio: ${ON_STUDIO:-any core}; clients: ${ON_CLIENT:-any core}"
echo
echo "Photos/s from the photos being ready to the last reply ($PHOTOS photos, each with its thumbnail):"
rate_row "Round" "Transfers" "App, thumbs made" "App, thumbs beside" "curl, digests" "curl, digest once" "Beside / curl" "Made / curl" "Load"
rate_row "---" "---" "---" "---" "---" "---" "---" "---" "---"
for round in $(seq "$ROUNDS"); do
    # The application and curl one after the other for each figure, so that
    # load from elsewhere on the machine shows in every column.
    for t in 1 4 8; do
        read -r made made_first made_put <<<"$(app_rate "$t")"
        read -r beside beside_first beside_put <<<"$(app_rate "$t" --thumbs-beside)"
        read -r peer peer_first peer_put <<<"$(curl_rate "$t" --digests)"
        read -r once _ <<<"$(curl_rate "$t")"
        rate_row "$round" "$t" "$made" "$beside" "$peer" "$once" "$(ratio "$beside" "$peer")" "$(ratio "$made" "$peer")" "$(load)"
        RATES[$t,made]+="$made " RATES[$t,beside]+="$beside " RATES[$t,peer]+="$peer " RATES[$t,once]+="$once "
        RATES[$t,rb]+="$(ratio "$beside" "$peer") " RATES[$t,rm]+="$(ratio "$made" "$peer") "
        FIRSTS[$t,first]+="$beside_first/$made_first/$peer_first " FIRSTS[$t,put]+="$beside_put/$made_put/$peer_put "
    done
    RATES[single,app]+="$(app_single) " RATES[single,curl]+="$(curl_single) "
done
for t in 1 4 8; do
    m() { median <<<"${RATES[$t,$1]}"; }
    rate_row "median" "$t" "$(m made)" "$(m beside)" "$(m peer)" "$(m once)" "$(m rb)" "$(m rm)" ""
done
echo
echo "Milliseconds from the photos being ready until the studio had the first request whole / the first photo whole,"
echo "one figure per round (thumbnails beside / thumbnails made / curl):"
time_row "Transfers" "What" "App, thumbs beside" "App, thumbs made" "curl, digests"
time_row "---" "---" "---" "---" "---"
for t in 1 4 8; do
    for what in first put; do
        label="first request"
        [ "$what" = put ] && label="first photo"
        cols=("" "" "")
        for triple in ${FIRSTS[$t,$what]}; do
            IFS=/ read -r b m c <<<"$triple"
            cols[0]+="$b " cols[1]+="$m " cols[2]+="$c "
        done
        time_row "$t" "$label" "${cols[0]}" "${cols[1]}" "${cols[2]}"
    done
done
echo
echo "One photo request alone on a kept-alive connection, median ms per round:"
echo "  the application: ${RATES[single,app]}(median $(median <<<"${RATES[single,app]}"))"
echo "  curl:            ${RATES[single,curl]}(median $(median <<<"${RATES[single,curl]}"))"
echo
echo "(curl sends a thumbnail made beforehand; the application makes each one while the photos go up,"
echo " or, in the column \"thumbs beside\", finds it made, as the direct route leaves it."
echo " The application's first request creates the event; curl's event is made before its photos are ready.)"
echo
echo "One photo PUT alone, same fake studio as curl's figure in each round:"
cat "$WORK/single.txt"
