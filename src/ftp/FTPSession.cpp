/*
 * Runs the control connection of one FTP client, from the greeting to the report that it ended.
 * Received bytes pass through feed(), which cuts them into lines for handle(); while a reply is
 * due, a login refusal is delayed or replies pile up, the rest goes to m_held and handleHeld()
 * feeds it later. For an upload the data channel brings the connection, the upload object fills a
 * temporary file, and stored() gives that to the host, whose result becomes the last reply.
 * finalReply() sends such replies and releases the held commands, so a transfer that made commands
 * wait must end there.
 */
#include "ftp/FTPSession.h"

#include "core/Graphemes.h"
#include "ftp/FTPDataChannel.h"
#include "ftp/FTPInboxPlan.h"
#include "ftp/FTPLog.h"
#include "ftp/FTPNet.h"
#include "ftp/FTPSelfTest.h"
#include "ftp/FTPSessionHost.h"
#include "ftp/FTPUpload.h"
#include "ftp/TcpConnection.h"

#include <QFile>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace {

constexpr qsizetype kMaxLine = 8192;
constexpr int kMaxLoggedCommands = 30;
// Reply bytes a session may leave unsent before it stops reading commands.
constexpr qsizetype kMaxUnsent = 65'536;
// After the last reply, what the client still sends is read and dropped for
// this long, so that the close does not reset the connection under a reply
// the client has not read yet.
constexpr int kDrainMs = 2'000;

double secondsSince(std::chrono::steady_clock::time_point t)
{
    // The steady clock keeps durations right when the system time is changed.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

bool isBlank(QChar c)
{
    // Separator_Space also takes in the no-break space and other Unicode blanks.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// The command word of a line: up to the first blank or control character.
QString commandWord(const QString& line)
{
    qsizetype from = 0;
    while (from < line.size() && line.at(from) == QLatin1Char(' '))
        ++from;
    qsizetype to = from;
    // This cut is stricter than that of split(): "PASS", a tab and a password give "PASS" here,
    // while split() takes it all as the command. The log therefore goes by this word.
    while (to < line.size() && !isBlank(line.at(to)) && line.at(to) > QLatin1Char(' '))
        ++to;
    return line.mid(from, to - from);
}

// The command of a line, upper-cased, and its argument: split at the first
// space after the leading ones.
std::pair<QString, QString> split(const QString& line)
{
    qsizetype from = 0;
    while (from < line.size() && line.at(from) == QLatin1Char(' '))
        ++from;
    const qsizetype space = line.indexOf(QLatin1Char(' '), from);
    if (space < 0)
        return {line.mid(from).toUpper(), QString()};
    // One space is consumed, further ones belong to the argument: "STOR  a b.jpg" with two spaces
    // gives "STOR" and " a b.jpg".
    return {line.mid(from, space - from).toUpper(), line.mid(space + 1)};
}

// Whether `text` carries the password, in any case (a text never carries an
// unknown, empty password).
bool holdsPassword(const QString& text, const QString& password)
{
    return !password.isEmpty() && text.contains(password, Qt::CaseInsensitive);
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

FTPSession::FTPSession(TcpConnection* conn, FTPSessionHost& host, quint16 port, QObject* parent)
    : QObject(parent)
    , m_conn(conn)
    , m_host(host)
    , m_port(port)
    , m_remoteIP(FTPNet::ip(conn->peerHost()))
    , m_connectedAt(Clock::now())
    , m_lastCmdAt(m_connectedAt)
    , m_upload(new FTPUpload(host, parent, this))
{
    m_conn->setParent(this);
    // The channel replies through send(), so its replies keep their place among the others and
    // count towards the backlog.
    m_data = new FTPDataChannel({m_conn, m_remoteIP, isLocal(), [this](const QString& text) { send(text); },
                                 [this] { return m_upload->receiving(); }},
                                host, this);
    connect(m_data, &FTPDataChannel::waitTimedOut, this, &FTPSession::waitTimedOut);
    connect(m_data, &FTPDataChannel::activeFailed, this, &FTPSession::activeFailed);
    connect(m_upload, &FTPUpload::stalled, this, &FTPSession::stalled);
    connect(m_upload, &FTPUpload::pumped, this, &FTPSession::pumped);
    m_loginLimit.setSingleShot(true);
    connect(&m_loginLimit, &QTimer::timeout, this, [this] {
        if (!m_authed && !m_closed)
            sendThenClose(QStringLiteral("421 Login timed out"));
    });
    m_backlogLimit.setSingleShot(true);
    // This closes without a last reply: the client is not reading, and another line would only
    // join the queue.
    connect(&m_backlogLimit, &QTimer::timeout, this, [this] { close(QStringLiteral("backlog")); });
}

FTPSession::~FTPSession()
{
    m_upload->discard();
}

bool FTPSession::isLocal() const
{
    return FTPNet::isLoopback(m_remoteIP);
}

bool FTPSession::named() const
{
    // Only the client's name is lowered, so username() has to be in lower case for a match.
    return m_user.toLower() == username();
}

void FTPSession::start()
{
    // The signals are connected here and not in the constructor, so the owner can register the
    // session before anything arrives.
    connect(m_conn, &TcpConnection::received, this, &FTPSession::feed);
    connect(m_conn, &TcpConnection::finished, this,
            [this](int error) { end(error != 0, m_closed ? QStringLiteral("local") : FTPNet::why(error)); });
    // An accepted connection is ready at once; greet from the event loop.
    QTimer::singleShot(0, this, &FTPSession::greet);
}

void FTPSession::greet()
{
    // The connection may have ended between start() and this call.
    if (m_ended)
        return;
    if (!m_host.quiet(m_remoteIP))
        note(FTPEventKind::connect, QStringLiteral("มีอุปกรณ์ต่อเข้ามาที่พอร์ต ") + QString::number(m_port));
    send(QStringLiteral("220 VORBEL VI VADI FTP ready"));
    m_loginLimit.start(m_host.times().loginMs);
    // Reading starts after the greeting is queued, so no command can be answered ahead of the 220.
    m_conn->setReading(true, 4096);
}

void FTPSession::close(const QString& why)
{
    // It is set before end(), which then does not report the closing as a drop.
    m_closed = true;
    end(false, why);
}

void FTPSession::dismiss()
{
    // A session that is already closing has sent its last reply and shut its sending side.
    if (!m_closed)
        send(QStringLiteral("421 Too many connections"));
    close(QStringLiteral("full"));
}

void FTPSession::send(const QString& text)
{
    if (m_ended)
        return;
    m_conn->send((text + QStringLiteral("\r\n")).toUtf8());
    watchBacklog();
}

// A client that sends commands without reading the replies would make the
// queue grow without end: reading stops until the queue is out, and the
// session is closed when that takes too long.
void FTPSession::watchBacklog()
{
    if (m_backlog || m_conn->unsent() <= kMaxUnsent)
        return;
    m_backlog = true;
    m_conn->setReading(false);
    m_backlogLimit.start(m_host.times().backlogMs);
    QPointer<FTPSession> self(this);
    // The empty send marks the present end of the queue; its callback runs once everything before
    // it is out. The guard is needed because the session may be gone by then.
    m_conn->send({}, [self] {
        if (!self)
            return;
        self->m_backlog = false;
        self->m_backlogLimit.stop();
        self->resume();
    });
}

void FTPSession::sendThenClose(const QString& text)
{
    if (m_ended)
        return;
    // From now on feed() ignores what arrives, so the reading below serves only to drain the
    // connection.
    m_closed = true;
    m_loginLimit.stop();
    m_backlogLimit.stop();
    m_conn->setReading(true, 65'536);
    m_conn->send((text + QStringLiteral("\r\n")).toUtf8());
    // The sending side is shut after the reply is queued, so that the reply still goes out before
    // the end of the stream.
    m_conn->shutdownWrite();
    QTimer::singleShot(kDrainMs, this, [this] { end(false, QStringLiteral("local")); });
}

void FTPSession::hold(const QByteArray& rest)
{
    // Bytes are held in the order they arrived, and with reading off the client cannot fill m_held
    // without limit.
    m_held.append(rest);
    m_conn->setReading(false);
}

void FTPSession::resume()
{
    // Held commands run from the event loop and not inside the callback that ended the wait.
    // Things can change until then, so handleHeld() tests the same conditions again.
    if (!holding() && !m_closed && !m_ended)
        QTimer::singleShot(0, this, &FTPSession::handleHeld);
}

void FTPSession::handleHeld()
{
    if (holding() || m_closed || m_ended)
        return;
    // m_held is emptied before feeding, as feed() may put the remainder back when one of these
    // commands starts a new wait.
    feed(std::exchange(m_held, {}));
    // Reading resumes only when nothing new holds the session; otherwise the next resume() sees to
    // it.
    if (!holding() && !m_closed && !m_ended)
        m_conn->setReading(true, 4096);
}

void FTPSession::finalReply(const QString& text)
{
    // The reply is sent before the wait ends, so answers to held commands follow it. An empty text
    // only ends the wait.
    if (!text.isEmpty())
        send(text);
    m_replyDue = false;
    resume();
}

void FTPSession::end(bool error, const QString& why)
{
    if (m_ended)
        return;
    // The figures are taken before abortXfer(), which discards the upload they come from.
    const bool mid = m_upload->open();
    const qint64 kb = mid ? m_upload->bytes() / 1024 : 0;
    // During an upload silence counts from the last data byte, otherwise from the last command, or
    // from the connection if none came.
    const double silent = secondsSince(mid ? m_upload->lastByteAt() : m_lastCmdAt);
    const QString file = mid ? m_upload->name() : QString();
    abortXfer();
    m_data->dropPassive();
    // It is set before the connection closes, so a finished signal caused by that returns at the
    // top.
    m_ended = true;
    m_conn->close();
    // A connection lost during an upload or through an error is a drop. A normal close between
    // transfers is not, nor is one the server began.
    const bool drop = (mid || error) && !m_closed;
    // This stays last, since the host may let go of the session once told.
    m_host.ended(this, {drop, mid, why, kb, silent, file});
}

void FTPSession::feed(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The test is repeated for each byte, because a command handled earlier in the same buffer
        // may have closed the session.
        if (m_closed || m_ended)
            return;
        // A line begun before the wait stays in m_line, and the held bytes continue it later.
        if (holding()) {
            hold(bytes.mid(i));
            return;
        }
        const char byte = bytes.at(i);
        if (byte != '\n') {
            m_line.append(byte);
            // A line may have 8192 bytes before its line feed, the carriage return included; one
            // more closes the session.
            if (m_line.size() > kMaxLine) {
                m_line.clear();
                sendThenClose(QStringLiteral("500 Line too long"));
                return;
            }
            continue;
        }
        // The untouched line is kept beside the trimmed one, so that a line put on hold is later
        // parsed from its original bytes.
        const QByteArray raw = std::exchange(m_line, {});
        QByteArray line = raw;
        if (line.endsWith('\r'))
            line.chop(1);
        qsizetype skip = 0;
        // Bytes from 240 up are Telnet control codes, which a client may send ahead of ABOR: FF F4
        // FF F2 "ABOR" leaves "ABOR".
        while (skip < line.size() && static_cast<unsigned char>(line.at(skip)) >= 240)
            ++skip;
        const QString text = QString::fromUtf8(line.mid(skip));
        if (waitsForTransfer(split(text).first)) {
            m_replyDue = true;
            // Index i is still at the line feed, so raw plus the rest restores the line whole.
            // m_replyDue keeps it held until finalReply().
            hold(raw + bytes.mid(i));
            return;
        }
        handle(text);
    }
}

// A command that comes while a transfer runs is answered after the
// transfer's last reply: the camera reads the replies in the order it sent
// the commands, and one that comes with the data, or right after it, may be
// read here before the data connection's end is. Only ABOR and a new
// transfer are taken at once (they end the running transfer, which then has
// no reply of its own) - unless the camera has sent all of the data: then
// the transfer finishes first.
bool FTPSession::waitsForTransfer(const QString& command) const
{
    // Once all the data is here even ABOR waits, so a complete file is not thrown away.
    if (m_upload->receiving() && m_upload->dataEnded())
        return true;
    if (!m_upload->receiving() && !m_data->waiting())
        return false;
    // QUIT is not in the list, so a camera that sends it right after its last picture still gets
    // that picture's reply first.
    static const QSet<QString> ending{"ABOR", "PASV", "EPSV", "PORT", "EPRT", "STOR", "LIST", "NLST", "MLSD"};
    return !ending.contains(command);
}

void FTPSession::handle(const QString& line)
{
    m_lastCmdAt = Clock::now();
    const std::pair<QString, QString> parts = split(line);
    const QString& cmd = parts.first;
    const QString& arg = parts.second;

    // Each session logs its first 30 commands. Those of local or quiet clients are not logged and
    // do not use up the number.
    if (!isLocal() && m_cmdCount < kMaxLoggedCommands && !m_host.quiet(m_remoteIP)) {
        ++m_cmdCount;
        m_host.log(m_remoteIP, QStringLiteral("cmd"), loggedCommand(line, m_host.password()));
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
        // These four are allowed before login and fall through to the common replies below;
        // everything else has been answered above.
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
        // The directory is only text for PWD: from "/", CWD DCIM gives "/DCIM" and then CWD 100
        // gives "/DCIM/100". stor() does not use it when naming the file.
        if (arg.startsWith(QLatin1Char('/')))
            m_cwd = arg;
        else
            m_cwd = m_cwd == QLatin1String("/") ? QLatin1Char('/') + arg : m_cwd + QLatin1Char('/') + arg;
        send(QStringLiteral("250 OK"));
    } else if (is({"CDUP", "XCUP"})) {
        m_cwd = QStringLiteral("/");
        send(QStringLiteral("250 OK"));
    } else if (is({"MKD", "XMKD"})) {
        // No folder is made; the reply lets a camera that wants its own folder go on.
        send(QStringLiteral("257 \"") + arg + QStringLiteral("\" created"));
    } else if (is({"RMD", "XRMD", "DELE", "RNFR", "RNTO"})) {
        send(QStringLiteral("550 Not permitted"));
    } else if (is({"SIZE"})) {
        // The name goes through the same safeName() as in stor(), so both speak of the same file.
        const auto size = m_host.storedSize(FTPInboxPlan::safeName(arg));
        send(size ? QStringLiteral("213 ") + QString::number(*size) : QStringLiteral("550 No such file"));
    } else if (is({"REST"})) {
        // Uploads start at the first byte, so the only offset that can be granted is 0.
        send(trimBlanks(arg) == QLatin1String("0") ? QStringLiteral("350 Restarting at 0")
                                                   : QStringLiteral("502 REST not supported"));
    } else if (is({"PASV", "EPSV"})) {
        abortXfer();
        send(m_data->passive(cmd == QLatin1String("EPSV")));
    } else if (is({"PORT"})) {
        abortXfer();
        send(m_data->port(arg));
    } else if (is({"EPRT"})) {
        abortXfer();
        send(m_data->eprt(arg));
    } else if (is({"LIST", "NLST", "MLSD"})) {
        listing();
    } else if (is({"STOR"})) {
        stor(arg);
    } else if (is({"QUIT"})) {
        sendThenClose(QStringLiteral("221 Bye"));
    } else if (is({"ABOR"})) {
        // An ended transfer gets its own 426 ahead of the 226 for ABOR. With nothing running the
        // 226 comes alone.
        if (abortXfer()) {
            m_data->dropPassive();
            send(QStringLiteral("426 Transfer aborted"));
        }
        send(QStringLiteral("226 Abort successful"));
    } else {
        unknown(cmd);
    }
}

QString FTPSession::loggedCommand(const QString& line, const QString& password)
{
    const QString word = commandWord(line);
    // The word is tested first, since the shorter form below would still show it: a password sent
    // as a command leaves only asterisks.
    if (holdsPassword(word, password))
        return QStringLiteral("****");
    // A PASS line is hidden even when its password is wrong, as a near miss would give the right
    // one away.
    if (holdsPassword(line, password) || word.compare(QLatin1String("PASS"), Qt::CaseInsensitive) == 0)
        return Graphemes::first(word, 16).toUpper() + QStringLiteral(" ****");
    return Graphemes::first(line, 200);
}

void FTPSession::login(const QString& password)
{
    // The user name matches in any case, the password only exactly.
    if (named() && password == m_host.password()) {
        m_authed = true;
        m_loginLimit.stop();
        m_host.authed(this);
        note(FTPEventKind::login, QStringLiteral("ล็อกอินสำเร็จ"));
        send(QStringLiteral("230 Logged in"));
        return;
    }
    QString detail = QStringLiteral("รหัสผ่าน/ชื่อผู้ใช้ไม่ตรง");
    // A password typed into the name field must not reach the log, so such a name is left out.
    if (!m_user.isEmpty() && !holdsPassword(m_user, m_host.password()))
        detail += QStringLiteral(" (ชื่อผู้ใช้ที่กล้องส่งมา: ") + Graphemes::first(m_user, 32) + QLatin1Char(')');
    if (!isLocal())
        m_host.loginFailed(m_remoteIP, detail);
    // The refusal comes late, and after a few the connection is closed, so
    // that guessing the password takes forever.
    ++m_failures;
    // Commands sent ahead are held during the delay; otherwise a client could send many guesses at
    // once and wait only once.
    m_loginWait = true;
    m_conn->setReading(false);
    QTimer::singleShot(m_host.times().refusedLoginMs, this, &FTPSession::loginRefused);
}

void FTPSession::loginRefused()
{
    m_loginWait = false;
    // The failures count for the whole session, and a new USER does not reset them: with 3
    // attempts allowed, the third refusal closes the connection.
    if (m_failures >= m_host.times().loginAttempts) {
        sendThenClose(QStringLiteral("530 Login incorrect"));
        return;
    }
    send(QStringLiteral("530 Login incorrect"));
    resume();
}

void FTPSession::unknown(const QString& command)
{
    send(QStringLiteral("502 Not implemented"));
    const QString word = commandWord(command);
    const QString key = holdsPassword(word, m_host.password()) ? QStringLiteral("****")
                                                                               : Graphemes::first(word, 16);
    // Each unknown word is noted once per session, though every use gets its 502.
    if (m_unknownSeen.contains(key))
        return;
    m_unknownSeen.insert(key);
    note(FTPEventKind::error, QStringLiteral("คำสั่งที่ไม่รู้จัก: ") + key);
}

void FTPSession::note(FTPEventKind kind, const QString& detail)
{
    if (!isLocal())
        m_host.record(kind, m_remoteIP, detail);
}

// ---- transfers ----

bool FTPSession::abortXfer()
{
    // The state is read before cancel() and discard() change it. Both always run, and the result
    // tells ABOR whether there was anything to end.
    const bool uploading = m_upload->receiving() || m_upload->open();
    const bool waiting = m_data->cancel();
    m_upload->discard();
    return uploading || waiting;
}

void FTPSession::waitTimedOut()
{
    abortXfer();
    // The passive port goes too, so a connection arriving late finds no transfer to join.
    m_data->dropPassive();
    finalReply(QStringLiteral("425 Data connection timed out"));
}

void FTPSession::activeFailed()
{
    abortXfer();
    m_host.activeFailed();
    note(FTPEventKind::failed, QStringLiteral("เปิดช่องข้อมูลไปหากล้องไม่ได้ (โหมด PORT)"));
    finalReply(QStringLiteral("425 Cannot open data connection"));
}

void FTPSession::listing()
{
    abortXfer();
    // The data connection is closed without a byte, which the client reads as an empty folder.
    m_data->open(QStringLiteral("150 Here comes the listing"), [this](TcpConnection* conn, int generation) {
        conn->close();
        conn->deleteLater();
        // A different generation means a newer transfer has taken over, and a 226 now would be
        // read as the answer to that one.
        if (m_data->generation() != generation)
            return;
        m_data->finish();
        finalReply(QStringLiteral("226 Done"));
    });
}

void FTPSession::stor(const QString& arg)
{
    abortXfer();
    const QString name = FTPInboxPlan::safeName(arg);
    // The file is created before the 150 goes out, so a folder problem is reported before the
    // camera sends any data.
    if (!m_upload->begin(name, FTPInboxPlan::namedByContent(arg))) {
        m_host.diskError(name);
        note(FTPEventKind::failed, name + QStringLiteral(" สร้างไฟล์ในโฟลเดอร์ปลายทางไม่ได้"));
        send(QStringLiteral("550 Cannot write"));
        return;
    }
    const bool ok = m_data->open(QStringLiteral("150 Ready to receive"), [this](TcpConnection* data, int generation) {
        m_upload->receive(data, generation);
    });
    // begin() has already made the file, so it is dropped again when no data connection can be set
    // up.
    if (!ok)
        m_upload->discard();
}

void FTPSession::stalled(int generation)
{
    // A late signal of an earlier transfer must not end the present one.
    if (m_ended || generation != m_data->generation())
        return;
    const QString name = m_upload->name();
    const double limit = m_host.times().stallSeconds;
    // From 60 s up the text gives whole minutes: 300 s shows as 5, and 90 s as 1.
    const QString limitText = limit >= 60 ? QString::number(qint64(limit / 60)) + QStringLiteral(" นาที")
                                          : QString::number(qint64(limit)) + QStringLiteral(" วิ");
    abortXfer();
    m_host.truncated(name);
    note(FTPEventKind::failed, name + QStringLiteral(" หยุดส่งกลางทางเกิน ") + limitText);
    finalReply(QStringLiteral("426 Transfer timed out"));
}

void FTPSession::pumped(int generation, const FTPUploadPump::Outcome& outcome)
{
    if (m_ended || generation != m_data->generation())
        return;
    const QString name = m_upload->name();
    // A write error is dealt with before the data connection's state, so the camera hears of the
    // storage and not of a broken transfer.
    if (outcome.writeError != 0) {
        abortXfer();
        m_host.diskError(name);
        note(FTPEventKind::failed, name + QStringLiteral(" เขียนลงดิสก์ไม่ได้ (ดิสก์เต็ม?)"));
        finalReply(QStringLiteral("452 Insufficient storage"));
        return;
    }
    stored(outcome, name);
}

void FTPSession::stored(const FTPUploadPump::Outcome& outcome, const QString& name)
{
    // Both values are read before release(), after which the upload object no longer stands for
    // this file.
    const double seconds = m_upload->seconds();
    const bool byContent = m_upload->byContent();
    const std::optional<QString> temp = m_upload->release(outcome);
    m_data->finish();
    // Even without a file the wait has to end, or the held commands would stay unanswered.
    if (!temp) {
        finalReply({});
        return;
    }
    if (outcome.dataError != 0) {
        QFile::remove(*temp);
        m_host.truncated(name);
        note(FTPEventKind::failed, name + QStringLiteral(" มาไม่ครบ (ช่องข้อมูลขาด) · ได้ ")
                                       + QString::number(outcome.bytes / 1024) + QStringLiteral(" KB"));
        finalReply(QStringLiteral("426 Connection closed; transfer aborted"));
        return;
    }
    // The system may report a failed write only at closing, so a file that did not close properly
    // is not passed on as complete.
    if (!outcome.closed) {
        QFile::remove(*temp);
        m_host.diskError(name);
        note(FTPEventKind::failed, name + QStringLiteral(" ปิดไฟล์ไม่ได้ (ดิสก์เต็ม?)"));
        finalReply(QStringLiteral("452 Insufficient storage"));
        return;
    }
    FTPStore::Upload upload;
    upload.temp = *temp;
    upload.name = name;
    upload.bytes = outcome.bytes;
    upload.seconds = seconds;
    upload.local = isLocal();
    // Both conditions are needed: a camera's file that happens to bear the prefix is still stored
    // as a picture.
    upload.isTest = upload.local && name.startsWith(FTPSelfTest::namePrefix);
    upload.ip = m_remoteIP;
    upload.digest = outcome.digest;
    upload.byContent = byContent;
    // Commands that come meanwhile wait for this reply.
    m_replyDue = true;
    // The result can come after the client has gone; the file is stored all the same, and only the
    // reply is dropped.
    QPointer<FTPSession> self(this);
    m_host.store(upload, [self](FTPStore::Result result) {
        if (self)
            self->finalReply(FTPStore::replyText(result));
    });
}
