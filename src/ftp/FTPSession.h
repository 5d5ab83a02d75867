#pragma once

#include "ftp/FTPEvent.h"
#include "ftp/FTPUploadPump.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>

class FTPDataChannel;
class FTPSessionHost;
class FTPUpload;
class TcpConnection;

// One FTP control connection of a camera: greeting, login and the small
// command table cameras need to upload. Its data channel makes the data
// connections; its upload receives STOR into a hidden temporary file that
// the host's store pipeline puts in place. Everything runs on the main
// thread except the upload's data, which a worker moves into the file.
class FTPSession final : public QObject {
    Q_OBJECT
public:
    // `parent` outlives the host's pump pool: finished transfers are handed
    // back through it.
    FTPSession(TcpConnection* conn, FTPSessionHost& host, quint16 port, QObject* parent);
    // Stops a running upload and deletes its temporary file; tells the
    // host nothing.
    ~FTPSession() override;

    // The one user name cameras log in with (in any case).
    static QString username() { return QStringLiteral("vorbel"); }
    // A command line as the log shows it: the line, or its command word and
    // "****" for PASS and for any line that holds the password in any case.
    static QString loggedCommand(const QString& line, const QString& password);

    void start();
    // Ends the session from this side (never counted as a drop).
    void close(const QString& why = QStringLiteral("local"));
    // Ends a session that has not logged in, to make way for a new one.
    void dismiss();

    bool authed() const { return m_authed; }
    // Its last USER carried the user name cameras log in with: a camera's
    // login is under way.
    bool named() const;
    // When the connection was taken.
    std::chrono::steady_clock::time_point connectedAt() const { return m_connectedAt; }
    quint16 port() const { return m_port; }
    QString remoteIP() const { return m_remoteIP; }
    bool isLocal() const;

private:
    using Clock = std::chrono::steady_clock;

    // control connection
    void greet();
    void send(const QString& text);
    void sendThenClose(const QString& text);
    void end(bool error, const QString& why);
    void feed(const QByteArray& bytes);
    void handle(const QString& line);
    void login(const QString& password);
    void loginRefused();

    // Commands are answered in order: while a reply is due (a transfer's
    // last reply, a refused login's) or too many reply bytes wait to be
    // sent, received bytes are held and the connection is not read.
    bool holding() const { return m_replyDue || m_loginWait || m_backlog; }
    // Whether `command` waits for the running transfer's last reply.
    bool waitsForTransfer(const QString& command) const;
    void hold(const QByteArray& rest);
    void resume();
    void handleHeld();
    void finalReply(const QString& text);
    void watchBacklog();
    void note(FTPEventKind kind, const QString& detail);
    void unknown(const QString& command);

    // transfers
    bool abortXfer();
    void listing();
    void stor(const QString& arg);
    void waitTimedOut();
    void activeFailed();
    void stalled(int generation);
    void pumped(int generation, const FTPUploadPump::Outcome& outcome);
    void stored(const FTPUploadPump::Outcome& outcome, const QString& name);

    TcpConnection* m_conn;
    FTPSessionHost& m_host;
    const quint16 m_port;
    const QString m_remoteIP;
    bool m_authed = false;
    QString m_user;
    QByteArray m_line;
    QByteArray m_held;
    bool m_replyDue = false;
    bool m_loginWait = false;
    bool m_backlog = false;
    int m_failures = 0;
    QTimer m_loginLimit; // a session that never logs in is closed
    QTimer m_backlogLimit; // so is one that never reads its replies
    bool m_closed = false;
    bool m_ended = false;
    int m_cmdCount = 0;
    QSet<QString> m_unknownSeen;
    const Clock::time_point m_connectedAt;
    Clock::time_point m_lastCmdAt;
    QString m_cwd = QStringLiteral("/");
    FTPUpload* m_upload;
    FTPDataChannel* m_data;
};
