#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class TcpConnection;

// A minimal FTP client that uploads one file (USER, PASS, TYPE I, EPSV,
// STOR, QUIT) and reports one Thai result text. The self-test uses it
// against the application's own server over the loopback address.
class FTPClientProbe final : public QObject {
    Q_OBJECT
public:
    // Runs one upload; `done` gets the result exactly once, at the latest
    // after `limitMs`. The probe deletes itself afterwards.
    static void store(const QString& host, quint16 port, const QString& user, const QString& pass,
                      const QString& name, const QByteArray& data, int limitMs,
                      std::function<void(const QString&)> done, QObject* parent = nullptr);

private:
    FTPClientProbe(QString host, quint16 port, QString user, QString pass, QString name, QByteArray data,
                   QObject* parent);
    void run(int limitMs, std::function<void(const QString&)> done);
    void login();
    void openData();
    void expect(const QString& code, std::function<void()> then);
    void check();
    void sendLine(const QString& line);
    void finish(const QString& text);

    const QString m_host;
    const quint16 m_port;
    const QString m_user;
    const QString m_pass;
    const QString m_name;
    const QByteArray m_data;
    TcpConnection* m_c = nullptr;
    TcpConnection* m_dc = nullptr;
    QString m_buf;
    std::function<void(const QString&)> m_done;
    QString m_lastReply;
    QString m_expected;
    std::function<void()> m_then;
};
