#pragma once

#include <QByteArray>
#include <QObject>

class FTPPhoneCheck;
class TcpConnection;

// One phone-check connection: reads one HTTP request, answers the check
// page over HTTP/1.0 and closes; closes anyway after a few seconds.
class FTPCheckConn final : public QObject {
    Q_OBJECT
public:
    FTPCheckConn(TcpConnection* conn, FTPPhoneCheck& check);

    void start();
    void close();

private:
    void received(const QByteArray& bytes);
    void ended(int error);
    void reply();

    TcpConnection* m_conn;
    FTPPhoneCheck& m_check;
    QByteArray m_req;
    bool m_answered = false;
    bool m_closed = false;
};
