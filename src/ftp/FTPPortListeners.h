#pragma once

#include "ftp/FTPPortState.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>

class FTPEventLog;
class QTimer;
class TcpListener;

// The listeners of the FTP ports and of the phone-check port, the retries of
// a port that cannot be opened (short steps while the system still holds it,
// then a back-off of 3, 6, 12, 24 and 30 s), and the condensed port state.
class FTPPortListeners final : public QObject {
    Q_OBJECT
public:
    FTPPortListeners(QList<quint16> ports, quint16 checkPort, std::function<QDateTime()> now, FTPEventLog& log,
                     QObject* parent = nullptr);
    ~FTPPortListeners() override;

    QList<quint16> ports() const { return m_ports; }
    quint16 checkPort() const { return m_checkPort; }
    QList<quint16> listeningPorts() const { return m_listeningPorts; } // in the order of ports()
    bool listening() const { return !m_listeningPorts.isEmpty(); }
    bool checkListening() const { return m_checkListening; }
    // The phone-check port failed to open and waits for a retry.
    bool checkFailed() const { return m_checkFailed; }
    FTPPortState state() const { return m_state; }
    // The Thai text of the current port problem; empty when there is none.
    QString problem() const { return m_problem; }
    // An FTP port failed because this computer does not let the application
    // open ports below 1024 (it is not root and has not been given the right).
    bool lowPortDenied() const { return !m_denied.isEmpty(); }

    // Whether the server is switched on: only then are ports opened,
    // retried and connections taken.
    void setActive(bool active);
    // Opens every port that is neither open nor waiting for a retry.
    void open();
    // Opens one port now (a retry waiting for it is dropped).
    void listen(quint16 port);
    // Closes every listener and drops every retry.
    void close();
    // The user dismissed the problem text.
    void forgetProblem();

signals:
    // A camera connected to an FTP port; the receiver owns the descriptor.
    void cameraConnected(quint16 port, int fd);
    // A phone opened the check page's port; the receiver owns the descriptor.
    void phoneConnected(int fd);
    void listeningPortsChanged();
    void listeningChanged();
    void checkListeningChanged();
    void lowPortDeniedChanged();
    void stateChanged();
    // A failed attempt set the problem text (again).
    void problemRaised(const QString& text);
    // The problem text `text` went away with an open port or the stop.
    void problemCleared(const QString& text);

private:
    void accept(quint16 port, int fd);
    void listenerState(quint16 port, TcpListener* listener, int error);
    void retry(quint16 port, int error, const QString& text);
    void setReady(quint16 port, bool ready);
    void setDenied(quint16 port, bool denied);
    void dropProblem();
    void syncState();
    QString portList() const;

    const QList<quint16> m_ports;
    const quint16 m_checkPort;
    const std::function<QDateTime()> m_now;
    FTPEventLog& m_log;

    bool m_active = false;
    QList<quint16> m_listeningPorts;
    bool m_checkListening = false;
    bool m_checkFailed = false;
    FTPPortState m_state = FTPPortState::off;
    QString m_problem;
    bool m_reopening = false;

    QHash<quint16, TcpListener*> m_listeners;
    QHash<quint16, QTimer*> m_retries;
    QHash<quint16, double> m_backoff;
    QHash<quint16, QDateTime> m_busySince;
    QSet<quint16> m_denied; // FTP ports whose last attempt lacked the right
};
