/*
 * Checks the texts given for socket errors, the reading of address texts, the choice of LAN
 * addresses and the probe for a held port. All but the last work on plain values, with a made-up
 * interface list in place of this machine's. The probe needs a real listener, opened and closed
 * within its test.
 */
#include "ftp/FTPNet.h"
#include "ftp/TcpListener.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(FTPNet, EndReasons)
{
    // 0 means the other side closed normally. An error without a name of its own is given by
    // number, which differs between systems, so the expected text is built from the constant.
    const QList<std::pair<int, QString>> cases{
        {0, "FIN"},           {ECONNRESET, "ECONNRESET"}, {ETIMEDOUT, "ETIMEDOUT"},
        {EPIPE, "EPIPE"},     {EHOSTUNREACH, "EHOSTUNREACH"}, {ENETDOWN, "ENETDOWN"},
        {ECONNREFUSED, "POSIX " + QString::number(ECONNREFUSED)},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(FTPNet::why(error), text) << error;
    EXPECT_TRUE(FTPNet::isAddrInUse(EADDRINUSE));
    EXPECT_FALSE(FTPNet::isAddrInUse(0));
    EXPECT_FALSE(FTPNet::isAddrInUse(EACCES));
}

TEST(FTPNet, AddressTexts)
{
    // The IPv4-mapped prefix is dropped in either letter case, and so is the zone after %.
    EXPECT_EQ(FTPNet::ip("::ffff:192.168.1.31"), "192.168.1.31");
    EXPECT_EQ(FTPNet::ip("::FFFF:10.0.0.2"), "10.0.0.2");
    EXPECT_EQ(FTPNet::ip("fe80::1%en0"), "fe80::1");
    EXPECT_EQ(FTPNet::ip(""), "?");

    for (const char* yes : {"127.0.0.1", "127.1.2.3", "::1", "localhost"})
        EXPECT_TRUE(FTPNet::isLoopback(yes)) << yes;
    // The text is matched as it stands: a mapped loopback address counts only once ip() has
    // removed its prefix.
    for (const char* no : {"192.168.1.2", "::ffff:127.0.0.1", "1.127.0.0"})
        EXPECT_FALSE(FTPNet::isLoopback(no)) << no;

    for (const char* yes : {"0.0.0.0", "010.1.1.1", "255.255.255.255", "192.168.1.20"})
        EXPECT_TRUE(FTPNet::isDottedQuad(yes)) << yes;
    for (const char* no : {"1.2.3", "1.2.3.4.5", "1..3.4", "256.1.1.1", "1.2.3.a", "1234.1.1.1", "1.2.3.4 ", ""})
        EXPECT_FALSE(FTPNet::isDottedQuad(no)) << no;
}

TEST(FTPNet, LanAddressesKeepPhysicalIPv4InSystemOrder)
{
    using E = NetInterfaces::Entry;
    // The four flags are IPv4, up, running and loopback. Virtual interfaces are told by their
    // names, since their flags equal those of wlan0.
    const QList<E> entries{
        {"lo", "127.0.0.1", true, true, true, true},
        {"wlan0", "192.168.1.20", true, true, true, false},
        {"wlan0", "fe80::1", false, true, true, false},
        {"docker0", "172.17.0.1", true, true, true, false},
        {"veth12ab", "169.254.3.3", true, true, true, false},
        {"br-5f2", "172.18.0.1", true, true, true, false},
        {"virbr0", "192.168.122.1", true, true, true, false},
        {"tun0", "10.8.0.2", true, true, true, false},
        {"enx00e04c", "10.0.0.7", true, true, true, false},
        {"eth1", "169.254.10.10", true, true, true, false}, // self-assigned
        {"eth2", "10.1.1.1", true, true, false, false},     // not running
        {"eth3", "10.2.2.2", true, false, false, false},    // down
        {"wlp2s0", "192.168.1.20", true, true, true, false}, // repeated
        {"eth0", "172.20.0.5", true, true, true, false},
    };
    // The order is that of the list, not sorted: enx00e04c comes before eth0, and the address
    // wlp2s0 repeats keeps its first place.
    EXPECT_EQ(FTPNet::lanAddresses(entries), (QStringList{"192.168.1.20", "10.0.0.7", "172.20.0.5"}));
}

TEST(FTPNet, SomeoneListensTellsAHeldPortFromAnOpenOne)
{
    TcpListener listener;
    // Port 0 lets the system pick a free port, so the test cannot clash with one in use.
    ASSERT_EQ(listener.listen(0), 0);
    EXPECT_TRUE(FTPNet::someoneListens(listener.port()));
    const quint16 port = listener.port();
    listener.close();
    EXPECT_FALSE(FTPNet::someoneListens(port));
}
