/*
 * Provides the data connection for each FTP transfer. passive(), port() and eprt() answer the
 * camera's command and leave a listener or a target address behind; open() then takes a connection
 * already accepted, waits on the listener or connects to the target. cancel() and finish() raise
 * m_generation, so a start step or time-out that carries an older number is discarded. A
 * successful setup command replaces the earlier one, and both modes accept just the peer address
 * of the control connection.
 */
#include "ftp/FTPDataChannel.h"

#include "ftp/FTPNet.h"
#include "ftp/FTPSessionHost.h"
#include "ftp/TcpConnection.h"
#include "ftp/TcpListener.h"

#include <QHostAddress>
#include <QPointer>

FTPDataChannel::FTPDataChannel(Session session, FTPSessionHost& host, QObject* parent)
    : QObject(parent)
    , m_session(std::move(session))
    , m_host(host)
{
    m_wait.setSingleShot(true);
}

bool FTPDataChannel::cancel()
{
    // Read before the fields are cleared. An open listener or an unused connection does not count
    // as running, and both stay until dropPassive().
    const bool running = m_connecting || m_pending;
    ++m_generation;
    if (m_connecting) {
        m_connecting->close();
        m_connecting->deleteLater();
        m_connecting = nullptr;
    }
    m_pending = nullptr;
    m_wait.stop();
    return running;
}

void FTPDataChannel::finish()
{
    ++m_generation;
    m_wait.stop();
}

void FTPDataChannel::dropPassive()
{
    if (m_listener) {
        m_listener->close();
        m_listener->deleteLater();
        m_listener = nullptr;
    }
    m_pending = nullptr;
    if (m_ready) {
        m_ready->close();
        m_ready->deleteLater();
        m_ready = nullptr;
    }
}

std::optional<QString> FTPDataChannel::localIP() const
{
    const QString host = m_session.control->localHost();
    if (host.isEmpty())
        return std::nullopt;
    // Cuts off an IPv6 zone: "fe80::1%en0" becomes "fe80::1".
    return host.section(QLatin1Char('%'), 0, 0);
}

QString FTPDataChannel::passive(bool extended)
{
    m_activeTarget.reset();
    dropPassive();
    QString address;
    // The 227 reply has to carry an IPv4 address. The 229 reply has just a port, since the client
    // reuses the address of its control connection.
    if (!extended) {
        QString local = localIP().value_or(QString());
        if (local.startsWith(QLatin1String("::ffff:"), Qt::CaseInsensitive))
            local = local.mid(7);
        const bool quad = FTPNet::isDottedQuad(local);
        const QStringList lanIPs = m_host.lanIPs();
        // Prefers the address the camera has already reached. A loopback address is offered to a
        // local peer alone, because a camera would connect to itself with it; otherwise the first
        // LAN address is used.
        if (quad && !local.startsWith(QLatin1String("127.")))
            address = local;
        else if (quad && m_session.local)
            address = local;
        else if (!lanIPs.isEmpty())
            address = lanIPs.first();
        else if (m_session.local)
            address = QStringLiteral("127.0.0.1");
        else
            return QStringLiteral("425 No IPv4 address");
    }
    auto* listener = new TcpListener(this);
    // Port 0 lets the system pick a free port, which is read back below for the reply.
    if (listener->listen(0) != 0) {
        delete listener;
        return QStringLiteral("425 Cannot open data connection");
    }
    connect(listener, &TcpListener::accepted, this, [this, listener](int fd) { accept(listener, fd); });
    m_listener = listener;
    const quint16 port = listener->port();
    if (extended)
        return QStringLiteral("229 Entering Extended Passive Mode (|||") + QString::number(port) + QStringLiteral("|)");
    return QStringLiteral("227 Entering Passive Mode (") + QString(address).replace(QLatin1Char('.'), QLatin1Char(','))
        + QLatin1Char(',') + QString::number(port >> 8) + QLatin1Char(',') + QString::number(port & 0xff)
        + QLatin1Char(')');
}

void FTPDataChannel::accept(TcpListener* listener, int fd)
{
    auto* conn = new TcpConnection(fd, this);
    // Turns away a connection from a listener since replaced, and a further one while an upload is
    // moving data.
    if (listener != m_listener || m_session.receiving()) {
        conn->close();
        conn->deleteLater();
        return;
    }
    // Only the camera of this control connection may use its data port.
    const QString from = FTPNet::ip(conn->peerHost());
    if (!isPeer(from)) {
        m_host.log(from, QStringLiteral("refused"),
                   QStringLiteral("ช่องข้อมูลจากที่อยู่อื่น (ไม่ใช่ ") + m_session.peerIP + QStringLiteral(") ถูกปิดทันที"));
        conn->close();
        conn->deleteLater();
        return;
    }
    // The newest connection wins over an earlier one that no transfer has taken.
    if (m_ready) {
        m_ready->close();
        m_ready->deleteLater();
    }
    m_ready = conn;
    // A transfer is already waiting. Both fields are cleared before it starts, so that the
    // connection is not kept for the next transfer too.
    if (m_pending) {
        auto start = std::move(m_pending);
        m_pending = nullptr;
        m_ready = nullptr;
        start(conn);
    }
}

bool FTPDataChannel::isPeer(const QString& address) const
{
    return QHostAddress(address).isEqual(QHostAddress(m_session.peerIP), QHostAddress::TolerantConversion);
}

QString FTPDataChannel::port(const QString& arg)
{
    const QStringList parts = arg.split(QLatin1Char(','));
    QList<int> n;
    for (const QString& p : parts) {
        bool ok = false;
        const int v = p.trimmed().toInt(&ok, 10);
        // A bad part ends the loop and leaves n short, which the size check below rejects.
        if (!ok || v < 0 || v > 255)
            break;
        n.append(v);
    }
    if (parts.size() != 6 || n.size() != 6 || n[4] * 256 + n[5] == 0)
        return QStringLiteral("501 Bad PORT");
    const QString address = QStringLiteral("%1.%2.%3.%4").arg(n[0]).arg(n[1]).arg(n[2]).arg(n[3]);
    if (!isPeer(address)) {
        // No connections to third parties on a camera's behalf.
        m_host.log(m_session.peerIP, QStringLiteral("refused"), QStringLiteral("PORT ไปที่อยู่อื่น: ") + address);
        return QStringLiteral("500 Illegal PORT command");
    }
    // Done after the checks, so a rejected PORT leaves the earlier setup in place.
    dropPassive();
    m_activeTarget = std::make_pair(address, quint16(n[4] * 256 + n[5]));
    return QStringLiteral("200 PORT OK");
}

QString FTPDataChannel::eprt(const QString& arg)
{
    const QChar delimiter = arg.isEmpty() ? QLatin1Char('|') : arg.at(0);
    const QStringList parts = arg.split(delimiter, Qt::SkipEmptyParts);
    bool ok = false;
    const int port = parts.size() == 3 ? parts[2].toInt(&ok, 10) : 0;
    QString address;
    if (ok && port >= 1 && port <= 65535) {
        QHostAddress host;
        // The family number must match the address: 1 goes with IPv4, 2 with IPv6.
        if (parts[0] == QLatin1String("1") && FTPNet::isDottedQuad(parts[1]) && host.setAddress(parts[1])
            && host.protocol() == QAbstractSocket::IPv4Protocol)
            address = host.toString();
        else if (parts[0] == QLatin1String("2") && host.setAddress(parts[1])
                 && host.protocol() == QAbstractSocket::IPv6Protocol)
            address = host.toString();
    }
    if (address.isEmpty())
        return QStringLiteral("501 Bad EPRT");
    if (!isPeer(address)) {
        m_host.log(m_session.peerIP, QStringLiteral("refused"), QStringLiteral("EPRT ไปที่อยู่อื่น: ") + address);
        return QStringLiteral("500 Illegal EPRT command");
    }
    dropPassive();
    m_activeTarget = std::make_pair(address, quint16(port));
    return QStringLiteral("200 EPRT OK");
}

void FTPDataChannel::armWait()
{
    const int generation = m_generation;
    // The one timer serves transfer after transfer, so the handler of the previous wait is removed
    // first.
    m_wait.disconnect();
    connect(&m_wait, &QTimer::timeout, this, [this, generation] {
        if (m_generation != generation || (!m_pending && !m_connecting))
            return;
        emit waitTimedOut();
    });
    m_wait.start(m_host.times().dataWaitMs);
}

bool FTPDataChannel::open(const QString& preliminary, Start start)
{
    const int generation = m_generation;
    // Guards the start step against running after this object is gone.
    QPointer<FTPDataChannel> self(this);
    auto startStep = [self, generation, start](TcpConnection* conn) {
        if (!self || self->m_generation != generation) {
            conn->close();
            conn->deleteLater();
            return;
        }
        self->m_wait.stop();
        // A listener serves one transfer; the next needs a new PASV or EPSV.
        if (self->m_listener) {
            self->m_listener->close();
            self->m_listener->deleteLater();
            self->m_listener = nullptr;
        }
        start(conn, generation);
    };
    // The camera may connect before it sends its transfer command; accept() has then put the
    // connection here.
    if (m_ready) {
        m_session.send(preliminary);
        TcpConnection* conn = m_ready;
        m_ready = nullptr;
        startStep(conn);
        return true;
    }
    if (m_listener) {
        m_session.send(preliminary);
        m_pending = startStep;
        armWait();
        return true;
    }
    if (m_activeTarget) {
        const auto [address, port] = *m_activeTarget;
        // The target is used up, so another transfer without a new PORT, EPRT or passive command
        // gets the 425 below.
        m_activeTarget.reset();
        m_session.send(preliminary);
        m_connecting = TcpConnection::connectTo(address, port, this);
        m_pending = startStep;
        TcpConnection* connecting = m_connecting;
        connect(connecting, &TcpConnection::connected, this, [this, connecting] {
            // cancel() clears m_connecting, so a signal from an abandoned attempt is ignored.
            if (connecting != m_connecting)
                return;
            m_connecting = nullptr;
            auto begin = std::move(m_pending);
            m_pending = nullptr;
            if (begin)
                begin(connecting);
        });
        connect(connecting, &TcpConnection::failed, this, [this, connecting] {
            // m_connecting and m_pending stay set, so waiting() remains true until cancel() cleans
            // up.
            if (connecting == m_connecting)
                emit activeFailed();
        });
        armWait();
        return true;
    }
    m_session.send(QStringLiteral("425 Use PASV or PORT first"));
    return false;
}
