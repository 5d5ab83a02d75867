// The control connection: greeting, login and the command table.
#include "ftp/FTPSession.h"

#include "core/Graphemes.h"
#include "ftp/FTPInboxPlan.h"
#include "ftp/FTPLog.h"
#include "ftp/FTPNet.h"
#include "ftp/FTPServer.h"
#include "ftp/TcpConnection.h"

#include <QPointer>

namespace {

constexpr qsizetype kMaxLine = 8192;
constexpr int kMaxLoggedCommands = 30;

double secondsSince(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

bool isBlank(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimBlanks(const QString& text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && isBlank(text.at(from)))
        ++from;
    while (to > from && isBlank(text.at(to - 1)))
        --to;
    return text.mid(from, to - from);
}

} // namespace

FTPSession::FTPSession(TcpConnection* conn, FTPServer* server, quint16 port)
    : QObject(server)
    , m_conn(conn)
    , m_server(server)
    , m_port(port)
    , m_remoteIP(FTPNet::ip(conn->peerHost()))
    , m_lastByteAt(Clock::now())
    , m_lastCmdAt(Clock::now())
{
    m_conn->setParent(this);
    m_timer.setSingleShot(true);
}

FTPSession::~FTPSession()
{
    if (m_pump)
        m_pump->abort();
    m_pump.reset();
    discardTemp();
}

bool FTPSession::isLocal() const
{
    return FTPNet::isLoopback(m_remoteIP);
}

void FTPSession::start()
{
    connect(m_conn, &TcpConnection::received, this, &FTPSession::feed);
    connect(m_conn, &TcpConnection::finished, this,
            [this](int error) { end(error != 0, FTPNet::why(error)); });
    // An accepted connection is ready at once; greet from the event loop.
    QTimer::singleShot(0, this, &FTPSession::greet);
}

void FTPSession::greet()
{
    if (m_ended)
        return;
    note(FTPEventKind::connect, QStringLiteral("มีอุปกรณ์ต่อเข้ามาที่พอร์ต ") + QString::number(m_port));
    send(QStringLiteral("220 VORBEL VI VADI FTP ready"));
    m_conn->setReading(true, 4096);
}

void FTPSession::close(const QString& why)
{
    m_closed = true;
    end(false, why);
}

void FTPSession::send(const QString& text)
{
    if (m_ended)
        return;
    m_conn->send((text + QStringLiteral("\r\n")).toUtf8());
}

void FTPSession::sendThenClose(const QString& text)
{
    m_closed = true;
    m_conn->setReading(false);
    QPointer<FTPSession> self(this);
    m_conn->send((text + QStringLiteral("\r\n")).toUtf8(), [self] {
        if (self)
            QTimer::singleShot(0, self, [self] { self->end(false, QStringLiteral("local")); });
    });
}

void FTPSession::end(bool error, const QString& why)
{
    if (m_ended)
        return;
    const bool mid = m_openTemp.has_value();
    const qint64 kb = mid ? xferBytes() / 1024 : 0;
    const double silent = secondsSince(mid ? lastByteAt() : m_lastCmdAt);
    const QString file = mid ? m_curName : QString();
    abortXfer();
    dropPassive();
    m_ended = true;
    m_timer.stop();
    m_conn->close();
    const bool drop = (mid || error) && !m_closed;
    m_server->sessionEnded(this, drop, mid, why, kb, silent, file);
}

void FTPSession::feed(const QByteArray& bytes)
{
    for (const char byte : bytes) {
        if (m_closed || m_ended)
            return;
        if (byte != '\n') {
            m_line.append(byte);
            if (m_line.size() > kMaxLine) {
                m_line.clear();
                sendThenClose(QStringLiteral("500 Line too long"));
                return;
            }
            continue;
        }
        QByteArray line = m_line;
        m_line.clear();
        if (line.endsWith('\r'))
            line.chop(1);
        qsizetype skip = 0;
        while (skip < line.size() && static_cast<unsigned char>(line.at(skip)) >= 240)
            ++skip;
        handle(QString::fromUtf8(line.mid(skip)));
    }
}

void FTPSession::handle(const QString& line)
{
    m_lastCmdAt = Clock::now();
    qsizetype from = 0;
    while (from < line.size() && line.at(from) == QLatin1Char(' '))
        ++from;
    const qsizetype space = line.indexOf(QLatin1Char(' '), from);
    const QString cmd = (space < 0 ? line.mid(from) : line.mid(from, space - from)).toUpper();
    const QString arg = space < 0 ? QString() : line.mid(space + 1);

    if (!isLocal() && m_cmdCount < kMaxLoggedCommands) {
        ++m_cmdCount;
        const bool secret = cmd == QLatin1String("PASS")
            || (cmd == QLatin1String("USER") && arg == m_server->password());
        m_server->log(m_remoteIP, QStringLiteral("cmd"), secret ? cmd + QStringLiteral(" ****") : Graphemes::first(line, 200));
    }

    const auto is = [&cmd](std::initializer_list<const char*> names) {
        return std::any_of(names.begin(), names.end(), [&cmd](const char* n) { return cmd == QLatin1String(n); });
    };

    if (!m_authed) {
        if (is({"USER"})) {
            m_user = trimBlanks(arg);
            send(QStringLiteral("331 Password required"));
        } else if (is({"PASS"})) {
            login(arg);
        } else if (is({"QUIT"})) {
            sendThenClose(QStringLiteral("221 Bye"));
        } else if (is({"AUTH", "PBSZ", "PROT"})) {
            send(QStringLiteral("502 TLS not supported"));
        } else if (!is({"FEAT", "SYST", "NOOP", "OPTS"})) {
            send(QStringLiteral("530 Please login"));
        }
        if (!is({"FEAT", "SYST", "NOOP", "OPTS"}))
            return;
    }

    if (is({"USER", "PASS"})) {
        send(QStringLiteral("230 Already logged in"));
    } else if (is({"AUTH", "PBSZ", "PROT"})) {
        send(QStringLiteral("502 TLS not supported"));
    } else if (is({"SYST"})) {
        send(QStringLiteral("215 UNIX Type: L8"));
    } else if (is({"FEAT"})) {
        send(QStringLiteral("211-Features\r\n UTF8\r\n SIZE\r\n EPSV\r\n PASV\r\n211 End"));
    } else if (is({"OPTS", "NOOP", "MODE", "STRU"})) {
        send(QStringLiteral("200 OK"));
    } else if (is({"TYPE"})) {
        send(QStringLiteral("200 Type set"));
    } else if (is({"PWD", "XPWD"})) {
        send(QStringLiteral("257 \"") + m_cwd + QLatin1Char('"'));
    } else if (is({"CWD", "XCWD"})) {
        if (arg.startsWith(QLatin1Char('/')))
            m_cwd = arg;
        else
            m_cwd = m_cwd == QLatin1String("/") ? QLatin1Char('/') + arg : m_cwd + QLatin1Char('/') + arg;
        send(QStringLiteral("250 OK"));
    } else if (is({"CDUP", "XCUP"})) {
        m_cwd = QStringLiteral("/");
        send(QStringLiteral("250 OK"));
    } else if (is({"MKD", "XMKD"})) {
        send(QStringLiteral("257 \"") + arg + QStringLiteral("\" created"));
    } else if (is({"RMD", "XRMD", "DELE", "RNFR", "RNTO"})) {
        send(QStringLiteral("550 Not permitted"));
    } else if (is({"SIZE"})) {
        const auto size = m_server->storedSize(FTPInboxPlan::safeName(arg));
        send(size ? QStringLiteral("213 ") + QString::number(*size) : QStringLiteral("550 No such file"));
    } else if (is({"REST"})) {
        send(trimBlanks(arg) == QLatin1String("0") ? QStringLiteral("350 Restarting at 0")
                                                   : QStringLiteral("502 REST not supported"));
    } else if (is({"PASV", "EPSV"})) {
        abortXfer();
        passive(cmd == QLatin1String("EPSV"));
    } else if (is({"PORT"})) {
        abortXfer();
        portCommand(arg);
    } else if (is({"EPRT"})) {
        abortXfer();
        eprtCommand(arg);
    } else if (is({"LIST", "NLST", "MLSD"})) {
        listing();
    } else if (is({"STOR"})) {
        stor(arg);
    } else if (is({"QUIT"})) {
        sendThenClose(QStringLiteral("221 Bye"));
    } else if (is({"ABOR"})) {
        if (abortXfer()) {
            dropPassive();
            send(QStringLiteral("426 Transfer aborted"));
        }
        send(QStringLiteral("226 Abort successful"));
    } else {
        unknown(cmd);
    }
}

void FTPSession::login(const QString& password)
{
    if (m_user.toLower() == FTPServer::username() && password == m_server->password()) {
        m_authed = true;
        m_server->sessionAuthed(this);
        note(FTPEventKind::login, QStringLiteral("ล็อกอินสำเร็จ"));
        send(QStringLiteral("230 Logged in"));
        return;
    }
    QString detail = QStringLiteral("รหัสผ่าน/ชื่อผู้ใช้ไม่ตรง");
    if (!m_user.isEmpty() && m_user != m_server->password())
        detail += QStringLiteral(" (ชื่อผู้ใช้ที่กล้องส่งมา: ") + Graphemes::first(m_user, 32) + QLatin1Char(')');
    note(FTPEventKind::loginFailed, detail);
    send(QStringLiteral("530 Login incorrect"));
}

void FTPSession::unknown(const QString& command)
{
    send(QStringLiteral("502 Not implemented"));
    const QString key = Graphemes::first(command, 16);
    if (m_unknownSeen.contains(key))
        return;
    m_unknownSeen.insert(key);
    note(FTPEventKind::error, QStringLiteral("คำสั่งที่ไม่รู้จัก: ") + key);
}

void FTPSession::note(FTPEventKind kind, const QString& detail)
{
    if (!isLocal())
        m_server->record(kind, m_remoteIP, detail);
}
