#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QSocketNotifier;

// One TCP connection served on the owner's event loop over a non-blocking
// socket. Unlike QTcpSocket it tells an orderly close by the peer (FIN,
// error 0) from a reset or a time-out (the errno), which the FTP server's
// drop texts and logs need.
class TcpConnection final : public QObject {
    Q_OBJECT
public:
    // Takes over a connected socket (as a listener hands it over).
    explicit TcpConnection(int fd, QObject* parent = nullptr);
    // Starts connecting to a numeric IPv4 or IPv6 address; `connected` or
    // `failed` follows from the event loop.
    static TcpConnection* connectTo(const QString& address, quint16 port, QObject* parent = nullptr);
    ~TcpConnection() override;

    QString peerHost() const { return m_peerHost; }   // numeric, as the socket reports it
    QString localHost() const { return m_localHost; } // numeric, "" when unknown

    // Starts or stops delivering `received`, at most `chunk` bytes each.
    void setReading(bool on, qsizetype chunk = 4096);
    // Queues bytes; `done` runs once they are handed to the system, or when
    // sending failed (never after close()).
    void send(const QByteArray& bytes, std::function<void()> done = {});
    // Bytes queued and not yet handed to the system.
    qsizetype unsent() const { return m_out.size(); }
    // Ends the sending side once the queued bytes are out (the peer reads an
    // orderly end); reading goes on.
    void shutdownWrite();
    // Closes at once; queued bytes not yet sent are dropped.
    void close();
    // Hands the socket (blocking mode restored) to someone else; this object
    // is closed afterwards. -1 when not connected.
    int takeDescriptor();

signals:
    void connected();
    void failed(int error);
    void received(const QByteArray& bytes);
    void finished(int error); // 0 when the peer closed its side in order

private:
    TcpConnection(QObject* parent);
    void adopt(int fd);
    void readReady();
    void writeReady();
    void connectDone();
    void flushCallbacks();
    void dropNotifiers();
    void readAddresses();

    int m_fd = -1;
    bool m_connecting = false;
    qsizetype m_chunk = 4096;
    QSocketNotifier* m_reader = nullptr;
    QSocketNotifier* m_writer = nullptr;
    QByteArray m_out;
    qint64 m_queued = 0;  // bytes ever queued
    qint64 m_written = 0; // bytes ever handed to the system
    int m_sendError = 0;  // errno of a failed send, reported when reading ends
    bool m_shutdownWrite = false; // once m_out is empty
    std::vector<std::pair<qint64, std::function<void()>>> m_callbacks; // end offset -> done
    QString m_peerHost;
    QString m_localHost;
};
