#pragma once

#include "platform/NetInterfaces.h"

#include <QString>
#include <QStringList>

// Network helpers of the FTP server: TCP parameters, connection-end reasons,
// the local port probe and address texts.
namespace FTPNet {

// Keep-alive on: 60 s idle, probes every 15 s, 8 probes (a silent peer is
// given up after about 3 minutes); short replies leave at once (no Nagle
// delay, which would hold each reply for a delayed acknowledgement). Applied
// to every FTP and check socket.
void applyTcp(int fd);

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
