#pragma once

#include <QByteArray>
#include <QSet>
#include <QUdpSocket>

// A name server that takes every query and answers none, on 127.0.0.1:53 of
// a private network: every lookup through it hangs. A test that needs one
// runs again behind it and, once isolated, makes one:
//     if (!testsupport::isolated())
//         return SilentNameServer::runTestAgainBehindIt();
//     SilentNameServer dns;
class SilentNameServer {
public:
    // Runs the current test again (testsupport::runAgainIsolated) where the
    // system's only name server is 127.0.0.1, asked again only after 30
    // seconds, and takes its result; skips it where the system offers no
    // such namespaces. Lookups left behind on purpose may still run when that
    // process ends, so it is not checked for leaks.
    static void runTestAgainBehindIt();

    // Fails the test when the port cannot be taken.
    SilentNameServer();
    // The queries come so far.
    int queries();
    // Whether a query came a second time: a lookup went on past its first wait.
    bool askedAgain();

private:
    void read();

    QUdpSocket m_socket;
    QSet<QByteArray> m_ids;
    int m_queries = 0;
    bool m_askedAgain = false;
};
