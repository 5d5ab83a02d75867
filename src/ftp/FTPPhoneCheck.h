#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>

class FTPCheckConn;
class FTPEventLog;

// The phone-check page on its own port: its connections, the page (what to
// enter in the camera, or why it cannot send yet), and the last phone that
// opened it, which shows that phones and cameras reach this machine.
class FTPPhoneCheck final : public QObject {
    Q_OBJECT
public:
    struct Env {
        std::function<QDateTime()> now;
        std::function<QStringList()> lanIPs;
        std::function<QList<quint16>()> listeningPorts; // FTP ports open now
        QString username;
        int closeMs = 5'000; // a connection lives at most this long
    };

    FTPPhoneCheck(Env env, FTPEventLog& events, QObject* parent = nullptr);
    ~FTPPhoneCheck() override;

    std::optional<QDateTime> lastCheckAt() const { return m_lastCheckAt; }
    QString lastCheckFrom() const { return m_lastCheckFrom; }
    int closeMs() const { return m_env.closeMs; }
    QStringList lanIPs() const { return m_env.lanIPs(); }

    // The page's address on a LAN address.
    static QString address(const QString& ip, quint16 port);
    // The page; `address` is the one the phone used, `fromMac` a request
    // from this machine itself.
    QString page(const std::optional<QString>& address, bool fromMac) const;

    // A phone connected; the check owns the descriptor.
    void accept(int fd);
    void closeAll();

    // Used by the connections.
    void checked(const QString& ip, const QString& path);
    void ended(FTPCheckConn* check);

signals:
    void lastCheckChanged();

private:
    const Env m_env;
    FTPEventLog& m_events;
    std::optional<QDateTime> m_lastCheckAt;
    QString m_lastCheckFrom;
    QSet<FTPCheckConn*> m_checks;
};
