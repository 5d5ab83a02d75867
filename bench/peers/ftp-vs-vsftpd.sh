#!/usr/bin/env bash
# FTP receiving side by side with vsftpd (Debian's) on loopback, in the same
# run: the reply after the last byte of a STOR (inbox route) and the
# throughput of 4 cameras while another program saves files; then this
# server's resident memory around a 4-camera burst on the direct route.
#
#   bench/peers/ftp-vs-vsftpd.sh [ROUNDS]
#
# Needs root (to install and start vsftpd). Compare the ratios, not the
# absolute values. Each server runs in a process of its own, the cameras in
# another and the program saving files in a third: this server is started as
# ftp_serve_bench in a session of its own, the writer too. vsftpd still
# starts a session (setsid) for each connection, so with the kernel's
# automatic process groups each of its transfers gets a CPU share of its own
# where this server's connections share one; on a machine kept busy by other
# programs that favours vsftpd. The load average is printed with the figures.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds="${1:-3}"

if ! command -v vsftpd >/dev/null && [ ! -x /usr/sbin/vsftpd ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y vsftpd >/dev/null
fi
vsftpd_bin="$(command -v vsftpd || echo /usr/sbin/vsftpd)"

cmake --preset release >/dev/null
cmake --build --preset release -j3 --target ftp_peer_bench ftp_serve_bench ftp_direct_bench >/dev/null

work="$(mktemp -d /tmp/vorbel-vsftpd-XXXXXX)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Anonymous upload into root/incoming; the root itself stays read-only, as
# vsftpd requires of a chroot.
mkdir -p "$work/root/incoming" "$work/empty"
chmod 555 "$work/root"
chmod 777 "$work/root/incoming"
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')"
cat >"$work/vsftpd.conf" <<CONF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$port
background=NO
anonymous_enable=YES
no_anon_password=YES
anon_root=$work/root
write_enable=YES
anon_upload_enable=YES
anon_umask=022
local_enable=NO
pasv_enable=YES
pasv_address=127.0.0.1
seccomp_sandbox=NO
secure_chroot_dir=$work/empty
xferlog_enable=NO
max_clients=0
max_per_ip=0
CONF
"$vsftpd_bin" "$work/vsftpd.conf" &
pid=$!
for _ in $(seq 50); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done

echo "FTP receive, this application (inbox route) vs vsftpd $(dpkg-query -W -f='${Version}' vsftpd 2>/dev/null), loopback, $(nproc) cores"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); automatic process groups: $(cat /proc/sys/kernel/sched_autogroup_enabled 2>/dev/null || echo unknown)"
echo "reply: 1 camera, 30 files of 8 MB, median; throughput: 4 cameras x 10 files of 20 MB while a writer saves 64 MB files with fdatasync"
echo
build/release/bench/ftp_peer_bench "$port" anonymous x incoming/ "$work/root/incoming" "$rounds"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo
build/release/bench/ftp_direct_bench
