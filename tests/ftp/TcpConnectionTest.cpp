/*
 * Drives a TcpConnection over loopback and checks the code its finished signal carries. An orderly
 * close by the peer gives 0, a reset gives ECONNRESET. endOf accepts one client, runs the given
 * function on the client's socket and waits for the connection to end.
 */
#include "ftp/TcpConnection.h"
#include "ftp/TcpListener.h"

#include "FtpTestClient.h"
#include "ServerRig.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Accepts one connection from a client made by `client` and returns how it ended.
int endOf(const std::function<void(int fd)>& client, bool sendFirst = false)
{
    TcpListener listener;
    listener.listen(0);
    std::optional<int> ended;
    TcpConnection* conn = nullptr;
    QObject::connect(&listener, &TcpListener::accepted, [&](int fd) {
        conn = new TcpConnection(fd, &listener);
        QObject::connect(conn, &TcpConnection::finished, [&](int e) { ended = e; });
        if (!sendFirst)
            conn->setReading(true);
    });
    // The client gets its own thread because this one must wait for the accept; the port is read
    // before that thread starts.
    auto done = std::async(std::launch::async, [&, port = listener.port()] {
        FtpTestClient c("127.0.0.1", port);
        c.open();
        client(c.fd());
    });
    testsupport::waitUntil([&] { return conn != nullptr; });
    if (sendFirst) {
        // A reply written after the peer reset fails; reading then ends.
        testsupport::waitUntil([&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        // Gives the reset time to arrive before the send.
        usleep(50'000);
        conn->send("226 Transfer complete\r\n");
        conn->setReading(true);
    }
    testsupport::waitUntil([&] { return ended.has_value(); });
    done.wait();
    // -1 stands for no end within the wait; it matches neither 0 nor ECONNRESET.
    return ended.value_or(-1);
}

} // namespace

TEST(TcpConnection, TellsAnOrderlyCloseFromAReset)
{
    EXPECT_EQ(endOf([](int fd) { ::shutdown(fd, SHUT_WR); usleep(100'000); }), 0);
    EXPECT_EQ(endOf([](int fd) { FtpTestClient::resetClose(dup(fd)); }), ECONNRESET);
    EXPECT_EQ(endOf([](int fd) { FtpTestClient::resetClose(dup(fd)); }, true), ECONNRESET);
}
