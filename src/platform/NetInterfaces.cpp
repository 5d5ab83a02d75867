/*
 * Turns the linked list from getifaddrs into Entry values, keeping only IPv4 and IPv6 addresses.
 * An interface with one address of each family gives two entries with the same name.
 */
#include "platform/NetInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace NetInterfaces {

std::optional<QList<Entry>> list()
{
    ifaddrs* all = nullptr;
    if (getifaddrs(&all) != 0)
        return std::nullopt;
    QList<Entry> out;
    for (const ifaddrs* a = all; a; a = a->ifa_next) {
        // An interface may be listed without an address; reading its family would then dereference
        // null.
        if (!a->ifa_addr)
            continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6)
            continue;
        char text[INET6_ADDRSTRLEN] = {};
        const void* raw = family == AF_INET
            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(a->ifa_addr)->sin_addr)
            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(a->ifa_addr)->sin6_addr);
        if (!inet_ntop(family, raw, text, sizeof text))
            continue;
        Entry e;
        e.name = QString::fromLocal8Bit(a->ifa_name);
        e.address = QString::fromLatin1(text);
        e.ipv4 = family == AF_INET;
        e.up = a->ifa_flags & IFF_UP;
        e.running = a->ifa_flags & IFF_RUNNING;
        e.loopback = a->ifa_flags & IFF_LOOPBACK;
        out.append(e);
    }
    // The entries hold their own copies of the name and address, so the system's list can go.
    freeifaddrs(all);
    return out;
}

} // namespace NetInterfaces
