#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

class FTPSessionHost;
class TcpConnection;
class TcpListener;

// The data connections of one session: passive mode (a listener for the
// camera of this session only) or active mode (a connection to the camera's
// own address), and the wait for the connection of one transfer. Every
// transfer has a generation; a connection or a time-out of an older
// generation is dropped.
class FTPDataChannel final : public QObject {
    Q_OBJECT
public:
    // Takes a connection of the transfer `generation` over.
    using Start = std::function<void(TcpConnection* data, int generation)>;

    struct Session {
        const TcpConnection* control; // for the address the camera reached
        QString peerIP;
        bool local = false;                 // the peer is this machine
        std::function<void(const QString&)> send; // a reply on the control connection
        std::function<bool()> receiving;    // an upload's data is moving
    };

    FTPDataChannel(Session session, FTPSessionHost& host, QObject* parent);

    // The replies to PASV/EPSV, PORT and EPRT.
    QString passive(bool extended);
    QString port(const QString& arg);
    QString eprt(const QString& arg);

    // Sends `preliminary` and hands the transfer's data connection to `start`
    // once there is one; false (with the reply that says so) when the camera
    // asked for no data connection.
    bool open(const QString& preliminary, Start start);
    // Ends the transfer's wait for its connection; true when one was under way.
    bool cancel();
    // Ends the transfer that finished (its later events are dropped).
    void finish();
    // Closes the passive listener and a connection not yet used.
    void dropPassive();

    int generation() const { return m_generation; }
    // A transfer waits for its data connection.
    bool waiting() const { return m_pending || m_connecting; }

signals:
    // No data connection came in time.
    void waitTimedOut();
    // The active-mode connection to the camera failed.
    void activeFailed();

private:
    void accept(TcpListener* listener, int fd);
    bool isPeer(const QString& address) const;
    std::optional<QString> localIP() const;
    void armWait();

    const Session m_session;
    FTPSessionHost& m_host;
    int m_generation = 0;
    TcpListener* m_listener = nullptr;     // passive mode
    TcpConnection* m_ready = nullptr;      // accepted, waiting for a transfer
    std::function<void(TcpConnection*)> m_pending;
    std::optional<std::pair<QString, quint16>> m_activeTarget;
    TcpConnection* m_connecting = nullptr; // active-mode connection being made
    QTimer m_wait;
};
