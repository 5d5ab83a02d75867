#pragma once

#include <QList>
#include <QString>

#include <optional>

// The machine's network interface addresses as the system lists them.
namespace NetInterfaces {

struct Entry {
    QString name;    // interface name, e.g. "wlan0", "enp3s0"
    QString address; // numeric address text ("192.168.1.20", "fe80::1")
    bool ipv4 = false;
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool operator==(const Entry&) const = default;
};

// One entry per interface address, in the system's order; none when the
// list cannot be read.
std::optional<QList<Entry>> list();

} // namespace NetInterfaces
