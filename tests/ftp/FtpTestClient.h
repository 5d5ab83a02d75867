#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// A blocking FTP client for tests. It runs on a worker thread (see
// ServerFixture::async) while the server under test runs on the main
// thread's event loop. Sockets come from `makeSocket`, so a test can make
// them inside a network namespace.
class FtpTestClient {
public:
    using SocketMaker = std::function<int(int family)>;

    explicit FtpTestClient(QString host, quint16 port, SocketMaker makeSocket = {});
    ~FtpTestClient();
    FtpTestClient(const FtpTestClient&) = delete;
    FtpTestClient& operator=(const FtpTestClient&) = delete;

    // Connects (from `sourceAddress` when given); false when it fails.
    bool open(const QString& sourceAddress = {});
    // Connects and returns the greeting ("" when it fails).
    QString connect(const QString& sourceAddress = {});
    // One complete reply, multi-line replies joined by CR LF; "" on end of stream or time-out.
    QString reply();
    QString cmd(const QString& line);
    void sendRaw(const QByteArray& bytes);
    QString login(const QString& user, const QString& pass);

    // EPSV (or PASV) and a data connection to the announced port; -1 on failure.
    int openPassive(bool extended = true);
    // A data connection to the port a 227 or 229 reply announced; -1 on failure.
    int connectPassive(const QString& reply);
    // A listening socket for PORT/EPRT on the control connection's local address; its PORT argument.
    int listenActive(QString* portArgument);
    static int acceptOne(int listener);

    // STOR over a fresh passive connection; returns the 150 reply and the final reply.
    QString store(const QString& name, const QByteArray& data, QString* preliminary = nullptr);

    static void sendAll(int fd, const QByteArray& bytes);
    static void resetClose(int fd); // SO_LINGER 0: the peer sees a reset
    // Reads until the peer closes; true on an orderly close.
    bool waitClosed();
    void reset(); // resets the control connection
    int fd() const { return m_fd; }
    QString localAddress() const;

private:
    int newSocket(int family) const;

    QString m_host;
    quint16 m_port;
    SocketMaker m_makeSocket;
    int m_fd = -1;
    QByteArray m_buf;
};
