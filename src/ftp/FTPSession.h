#pragma once

#include "ftp/FTPEvent.h"
#include "ftp/FTPUploadPump.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class FTPServer;
class TcpConnection;
class TcpListener;

// One FTP control connection of a camera: greeting, login, the small command
// table cameras need to upload, passive and active data connections, and
// STOR into a hidden temporary file that the server's store pipeline puts
// in place. Everything runs on the main thread except the upload's data,
// which a worker moves into the file.
class FTPSession final : public QObject {
    Q_OBJECT
public:
    FTPSession(TcpConnection* conn, FTPServer* server, quint16 port);
    // Stops a running upload and deletes its temporary file; tells the
    // server nothing.
    ~FTPSession() override;

    void start();
    // Ends the session from this side (never counted as a drop).
    void close(const QString& why = QStringLiteral("local"));

    bool authed() const { return m_authed; }
    quint16 port() const { return m_port; }
    QString remoteIP() const { return m_remoteIP; }
    bool isLocal() const;

private:
    using Clock = std::chrono::steady_clock;
    using DataHandler = std::function<void(TcpConnection* data, int generation)>;

    // control connection
    void greet();
    void send(const QString& text);
    void sendThenClose(const QString& text);
    void end(bool error, const QString& why);
    void feed(const QByteArray& bytes);
    void handle(const QString& line);
    void login(const QString& password);
    void note(FTPEventKind kind, const QString& detail);
    void unknown(const QString& command);

    // data connections
    void passive(bool extended);
    void acceptData(TcpListener* listener, int fd);
    void activeTo(const QString& address, quint16 port, const QString& okReply);
    void portCommand(const QString& arg);
    void eprtCommand(const QString& arg);
    bool isPeer(const QString& address) const;
    void listing();
    bool withData(const QString& preliminary, DataHandler handler);
    void waitTimedOut(int generation);
    void activeFailed();
    bool abortXfer();
    void dropPassive();
    void doneXfer();
    void arm(int ms, std::function<void()> action);
    std::optional<QString> localIP() const;

    // upload
    void stor(const QString& arg);
    void receive(TcpConnection* data, int generation, const QString& name, Clock::time_point t0);
    void watch(int generation, const QString& name);
    void pumped(int generation, const FTPUploadPump::Outcome& outcome, const QString& name, Clock::time_point t0);
    void stored(const FTPUploadPump::Outcome& outcome, const QString& name, Clock::time_point t0);
    void discardTemp();
    qint64 xferBytes() const;
    Clock::time_point lastByteAt() const;

    TcpConnection* m_conn;
    FTPServer* m_server;
    const quint16 m_port;
    const QString m_remoteIP;
    bool m_authed = false;
    QString m_user;
    QByteArray m_line;
    bool m_closed = false;
    bool m_ended = false;
    int m_cmdCount = 0;
    QSet<QString> m_unknownSeen;

    TcpListener* m_pasvListener = nullptr;
    TcpConnection* m_dataConn = nullptr;   // accepted, waiting for a transfer
    std::function<void(TcpConnection*)> m_pendingData;
    std::optional<std::pair<QString, quint16>> m_activeTarget;
    TcpConnection* m_connecting = nullptr; // active-mode connection being made
    std::shared_ptr<FTPUploadPump> m_pump; // data of a running upload
    int m_xferID = 0;
    qint64 m_doneBytes = 0;
    Clock::time_point m_lastByteAt;
    Clock::time_point m_lastCmdAt;
    QString m_curName;
    int m_fileFd = -1;                     // the temporary file until its pump takes it
    std::optional<QString> m_openTemp;
    QTimer m_timer;
    QString m_cwd = QStringLiteral("/");
};
