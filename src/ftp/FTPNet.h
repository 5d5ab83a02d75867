#pragma once

#include "platform/NetInterfaces.h"

#include <QString>
#include <QStringList>

// Network helpers of the FTP server: TCP parameters, connection-end reasons,
// the local port probe and address texts.
namespace FTPNet {

// How long a peer that stopped answering (gone from the Wi-Fi, switched
// off) keeps a connection: after `idle` seconds without a packet from it
// the system asks it every `interval` seconds, and gives the connection up
// once it has been silent for idle + probes × interval seconds. A reply it
// leaves unacknowledged that long ends the connection too.
struct KeepAlive {
    int idle = 0;
    int interval = 0;
    int probes = 0;
    constexpr int seconds() const { return idle + probes * interval; }
    bool operator==(const KeepAlive&) const = default;
};

// A camera gone from the network: its control connection is given up after
// 20 s, its data connection after 25 s, so that the session ends first and
// counts a file cut short as a drop.
inline constexpr KeepAlive controlKeepAlive{10, 5, 2};
inline constexpr KeepAlive dataKeepAlive{10, 5, 3};

// Short replies leave at once (no Nagle delay, which would hold each reply
// for a delayed acknowledgement). Applied to every FTP and check socket.
void applyTcp(int fd);

// Keep-alive on with `keepAlive`, and the time-out for unacknowledged data
// (TCP_USER_TIMEOUT) at its seconds(), which also bounds the keep-alive.
void applyKeepAlive(int fd, KeepAlive keepAlive);

// The short reason of a connection's end: "FIN" for an orderly close (0),
// the errno name for the usual network errors, else "POSIX " + number.
QString why(int error);

// True only for "address already in use".
bool isAddrInUse(int error);

// Whether something on this machine accepts TCP connections on 127.0.0.1 at
// the port (waits at most 300 ms). Tells a port still held by the system
// (nobody answers) from a port another program listens on.
bool someoneListens(quint16 port);

// The address text of a remote endpoint's host: the IPv6 zone dropped and an
// IPv4-mapped address turned into plain dotted IPv4; "?" when there is none.
QString ip(const QString& host);

bool isLoopback(const QString& address);
bool isDottedQuad(const QString& text);

// The machine's LAN IPv4 addresses for cameras to use: up and running,
// not loopback, on a Wi-Fi or Ethernet interface (wl*, en*, eth*) that is
// not virtual, not self-assigned (169.254.*), without repeats, in the
// system's order.
QStringList lanAddresses(const QList<NetInterfaces::Entry>& entries);

} // namespace FTPNet
