/*
 * Listens for DNS queries on the loopback port and counts them without replying, and reruns a test
 * in namespaces where that port is the system's name server. Datagrams wait in the socket until
 * queries() or askedAgain() drains them through read(), so no event loop is needed for counting.
 */
#include "SilentNameServer.h"

#include "TestSupport.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QTemporaryDir>

#include <gtest/gtest.h>

void SilentNameServer::runTestAgainBehindIt()
{
    QTemporaryDir folder;
    QFile conf(folder.filePath(QStringLiteral("resolv.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("nameserver 127.0.0.1\noptions timeout:30 attempts:2\n");
    conf.close();
    // The leak setting goes last because a later ASAN option overrides an earlier one; the
    // caller's other options stay in force.
    const std::optional<int> code = testsupport::runAgainIsolated(
        {{conf.fileName(), QStringLiteral("/etc/resolv.conf")}}, true,
        {QStringLiteral("ASAN_OPTIONS=") + qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":detect_leaks=0")});
    if (!code)
        GTEST_SKIP() << "no user, mount and network namespaces here";
    EXPECT_EQ(*code, 0) << "behind a name server that never answers";
}

SilentNameServer::SilentNameServer()
{
    EXPECT_TRUE(m_socket.bind(QHostAddress::LocalHost, 53)) << "the name server's port";
}

int SilentNameServer::queries()
{
    read();
    return m_queries;
}

bool SilentNameServer::askedAgain()
{
    read();
    return m_askedAgain;
}

void SilentNameServer::read()
{
    while (m_socket.hasPendingDatagrams()) {
        // A query asked again keeps its id.
        const QByteArray id = m_socket.receiveDatagram().data().left(2);
        m_askedAgain = m_askedAgain || m_ids.contains(id);
        m_ids.insert(id);
        ++m_queries;
    }
}
