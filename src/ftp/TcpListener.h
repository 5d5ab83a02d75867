#pragma once

#include <QObject>

class QSocketNotifier;

// A listening TCP socket on every interface (IPv6 with IPv4-mapped peers, or
// IPv4 alone where the system has no IPv6), served on the owner's event loop.
class TcpListener final : public QObject {
    Q_OBJECT
public:
    explicit TcpListener(QObject* parent = nullptr);
    ~TcpListener() override;

    // Binds and listens; port 0 lets the system choose. Returns 0, or the
    // errno of the step that failed (EADDRINUSE when the port is taken).
    int listen(quint16 port);
    quint16 port() const { return m_port; }
    void close();

signals:
    // A connected, non-blocking socket; the receiver owns the descriptor.
    void accepted(int fd);

private:
    void acceptAll();

    int m_fd = -1;
    quint16 m_port = 0;
    QSocketNotifier* m_notifier = nullptr;
};
