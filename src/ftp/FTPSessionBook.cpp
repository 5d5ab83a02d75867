#include "ftp/FTPSessionBook.h"

#include "ftp/FTPEventLog.h"
#include "ftp/FTPNet.h"
#include "ftp/FTPProblem.h"
#include "ftp/FTPSession.h"
#include "ftp/FTPTally.h"
#include "ftp/TcpConnection.h"
#include "platform/OpenFileLimit.h"

#include <sys/socket.h>

namespace {

// A control connection carries short replies: a small send buffer keeps a
// client that never reads them from pinning megabytes of the system's
// memory, and lets its session notice such a client after a few replies.
constexpr int kControlSendBuffer = 16 * 1024;
constexpr int kDescriptorsPerSession = 5;
constexpr long kReservedDescriptors = 256;
// Addresses remembered as turned away, and as cameras'.
constexpr qsizetype kRememberedAddresses = 1024;

// Past the remembered addresses, forgets the older half of `marks`: those
// whose turn (`turnOf` a value) is not among the last `turns`.
template <typename Mark, typename TurnOf>
void forgetOlder(QHash<QString, Mark>& marks, quint64 turns, TurnOf turnOf)
{
    if (marks.size() <= kRememberedAddresses)
        return;
    const quint64 recent = turns - kRememberedAddresses / 2;
    marks.removeIf([&](typename QHash<QString, Mark>::iterator it) { return turnOf(it.value()) <= recent; });
}

// Marks `ip` with the next turn of `turns`.
void mark(QHash<QString, quint64>& marks, quint64& turns, const QString& ip)
{
    marks.insert(ip, ++turns);
    forgetOlder(marks, turns, [](quint64 turn) { return turn; });
}

} // namespace

FTPSessionBook::FTPSessionBook(FTPSessionTimes times, FTPSessionLimits limits, std::function<QString()> password,
                               std::function<bool()> standIn, std::function<QStringList()> lanIPs, FTPStore& store,
                               FTPTally& tally, FTPProblem& problem, FTPEventLog& events, QObject* parent)
    : QObject(parent)
    , m_times(times)
    , m_limits(limits)
    , m_password(std::move(password))
    , m_standIn(std::move(standIn))
    , m_lanIPs(std::move(lanIPs))
    , m_store(store)
    , m_tally(tally)
    , m_problem(problem)
    , m_events(events)
{
    // A pump per session: a stalled upload never keeps another camera waiting.
    m_pumps.setMaxThreadCount(limits.sessions);
    m_failureWindow.setInterval(limits.failedLoginWindowMs);
    connect(&m_failureWindow, &QTimer::timeout, this, &FTPSessionBook::endFailureWindow);
}

FTPSessionBook::~FTPSessionBook()
{
    // Their uploads are stopped; then the workers are waited for.
    const QSet<FTPSession*> sessions = m_sessions;
    m_sessions.clear();
    qDeleteAll(sessions);
    m_pumps.waitForDone();
}

int FTPSessionBook::sessionCap(int limit, long openFiles)
{
    return int(std::clamp((openFiles - kReservedDescriptors) / kDescriptorsPerSession, 0L, long(limit)));
}

qsizetype FTPSessionBook::fromAddress(const QString& ip) const
{
    return std::count_if(m_sessions.begin(), m_sessions.end(),
                         [&ip](const FTPSession* s) { return s->remoteIP() == ip; });
}

// Makes room for a new connection from `ip` while the sessions that have
// not logged in are too many, or all sessions together are: each time one
// guest goes. A session that sent the cameras' user name is never one of
// them, nor the one that came last while it may still send it. The guest
// that goes is the newest of the address holding most guests, the new
// connection counted with its address; among addresses holding as many,
// one that no camera uses, then the one marked last, else the one whose
// newest guest waits longest. So a marked guest that comes straight back
// is turned away again and closes nobody, and a camera that was turned
// away once is not taken for such a guest: it gets in again at once.
// Only a dismissed guest marks its address: a connection refused at the
// door had no time to send its user name, and a camera refused there
// (while its address held one more, say) must not come back as the guest
// that goes.
// An address's first dismissed guest does not mark it: it may have been a
// camera's silent connection (a connection check), and the camera must get
// in as soon as it wants to send a photo. Its next connection is judged by
// what it does instead: it takes the place of a guest that had its grace
// and sent no user name, and keeps its own place for the grace; when none
// has had its grace yet, it is turned away and tries again. Addresses given
// one more try go in the order their guests were dismissed, so that guests
// reconnecting faster than the camera do not take every place that comes
// free. A guest that is dismissed again is marked as before.
// False when the guest to go is the new connection itself, or when no guest
// may go.
bool FTPSessionBook::makeWay(const QString& ip, int cap)
{
    const auto now = Clock::now();
    const auto lately = now - std::chrono::milliseconds(m_limits.userGraceMs);
    const bool trial = onTrial(ip);
    while (m_waiting.size() >= m_limits.waiting || m_sessions.size() >= cap) {
        if (trial && !firstInLine(ip, now))
            return false;
        QList<Guest> waiting;
        for (const FTPSession* s : std::as_const(m_waiting)) {
            waiting.append({s->remoteIP(), s->named(),
                            (trial || s == m_waiting.last()) && s->connectedAt() > lately});
            if (s->named())
                mark(m_marks.cameras, m_cameraMarks, s->remoteIP());
        }
        const qsizetype going = leaving(waiting, ip, m_marks);
        if (going == m_waiting.size())
            return false;
        FTPSession* session = m_waiting.takeAt(going);
        dismissed(session->remoteIP());
        session->dismiss();
    }
    return true;
}

// An address given one more try, not known as a camera's: its connection
// takes a place only from a guest that had its grace.
bool FTPSessionBook::onTrial(const QString& ip) const
{
    const auto it = m_chances.find(ip);
    return it != m_chances.end() && it->open && !m_marks.cameras.contains(ip);
}

// No other address on trial whose guest was dismissed before `ip`'s was
// turned away within the grace: it is still trying to get in, and goes first.
bool FTPSessionBook::firstInLine(const QString& ip, Clock::time_point now) const
{
    const quint64 turn = m_chances.value(ip).turn;
    const auto lately = now - std::chrono::milliseconds(m_limits.userGraceMs);
    return std::none_of(m_chances.begin(), m_chances.end(), [&](const Chance& c) {
        return c.open && c.turn < turn && c.knocked > lately;
    });
}

void FTPSessionBook::dismissed(const QString& ip)
{
    const auto it = m_chances.find(ip);
    if (it == m_chances.end()) {
        m_chances.insert(ip, {++m_dismissals, true, {}});
        forgetOlder(m_chances, m_dismissals, [](const Chance& c) { return c.turn; });
        return;
    }
    mark(m_marks.dismissed, m_dismissals, ip);
    it->turn = m_dismissals;
    it->open = false;
}

qsizetype FTPSessionBook::leaving(const QList<Guest>& waiting, const QString& ip, const Marks& marks)
{
    struct Holding {
        int guests = 0;
        bool camera = false;
        quint64 dismissed = 0;
        qsizetype newest = -1; // in waiting, of those that may go; waiting.size() for the new connection
    };
    QHash<QString, Holding> holdings;
    const auto holding = [&](const QString& address) -> Holding& {
        auto it = holdings.find(address);
        if (it == holdings.end())
            it = holdings.insert(address, {0, marks.cameras.contains(address), marks.dismissed.value(address), -1});
        return *it;
    };
    for (qsizetype i = 0; i < waiting.size(); ++i) {
        const Guest& g = waiting.at(i);
        if (g.named)
            continue;
        Holding& h = holding(g.ip);
        ++h.guests;
        if (!g.young)
            h.newest = i;
    }
    Holding& arriving = holding(ip);
    ++arriving.guests;
    arriving.newest = waiting.size();
    const auto rank = [](const Holding& h) { return std::tuple(h.guests, !h.camera, h.dismissed, -h.newest); };
    const Holding* going = &arriving;
    for (const Holding& h : std::as_const(holdings))
        if (h.newest >= 0 && rank(*going) < rank(h))
            going = &h;
    return going->newest;
}

void FTPSessionBook::accept(quint16 port, int fd)
{
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kControlSendBuffer, sizeof kControlSendBuffer);
    FTPNet::applyKeepAlive(fd, m_times.control);
    auto* conn = new TcpConnection(fd);
    const QString ip = FTPNet::ip(conn->peerHost());
    const int cap = sessionCap(m_limits.sessions, OpenFileLimit::soft());
    if (fromAddress(ip) >= m_limits.perAddress || !makeWay(ip, cap)) {
        if (onTrial(ip))
            m_chances[ip].knocked = Clock::now(); // it keeps its turn in line
        if (!m_refusing)
            log(ip, QStringLiteral("refused"),
                QStringLiteral("การเชื่อมต่อเต็ม (") + QString::number(m_sessions.size()) + QStringLiteral(" รายการ)"));
        m_refusing = true;
        conn->send(QByteArrayLiteral("421 Too many connections\r\n"));
        delete conn;
        return;
    }
    if (const auto chance = m_chances.find(ip); chance != m_chances.end())
        chance->open = false;
    auto* session = new FTPSession(conn, *this, port, this);
    m_sessions.insert(session);
    m_waiting.append(session);
    session->start();
}

void FTPSessionBook::closeAll()
{
    const QSet<FTPSession*> sessions = m_sessions;
    for (FTPSession* s : sessions)
        s->close(QStringLiteral("stop"));
    m_sessions.clear();
    m_waiting.clear();
}

void FTPSessionBook::authed(FTPSession* session)
{
    m_waiting.removeOne(session);
    const QString ip = session->remoteIP();
    mark(m_marks.cameras, m_cameraMarks, ip);
    if (FTPNet::isLoopback(ip))
        return;
    if (m_tally.login(ip))
        emit firstConnect();
}

void FTPSessionBook::ended(FTPSession* session, const FTPSessionEnd& end)
{
    if (!m_sessions.remove(session))
        return;
    m_waiting.removeOne(session);
    session->deleteLater();
    m_refusing = false;
    const bool cameraLeft = std::none_of(m_sessions.begin(), m_sessions.end(), [](const FTPSession* s) {
        return s->authed() && !s->isLocal();
    });
    if (cameraLeft)
        m_tally.noCamera();
    const QString ip = session->remoteIP();
    if (FTPNet::isLoopback(ip))
        return;
    const bool authed = session->authed();
    if (authed)
        m_tally.logout(ip);
    if (!authed && !end.drop && quiet(ip))
        return;
    log(ip, end.drop ? QStringLiteral("drop") : QStringLiteral("end"),
        QStringLiteral("why=") + end.why + QStringLiteral(" mid=")
            + (end.midTransfer ? QLatin1Char('1') : QLatin1Char('0')) + QStringLiteral(" kb=")
            + QString::number(end.kb) + QStringLiteral(" silent=") + QString::number(qint64(end.silent))
            + QLatin1Char('s') + (end.file.isEmpty() ? QString() : QStringLiteral(" file=") + end.file));
    if (end.drop) {
        const DropInfo info = dropInfo(end.why, end.midTransfer, end.kb, end.file);
        if (authed && info.counts)
            m_tally.drop(ip);
        record(info.kind, ip, info.detail);
        return;
    }
    const QString detail = end.why == QLatin1String("stop") ? QStringLiteral("ปิดตู้รับไฟล์ → เครื่องนี้ตัดการเชื่อมต่อ")
        : authed ? QStringLiteral("กล้องตัดการเชื่อมต่อ (ปกติ)")
                 : QStringLiteral("ตัดการเชื่อมต่อ (ยังไม่ได้ล็อกอิน)");
    record(FTPEventKind::disconnect, ip, detail);
}

FTPSessionBook::DropInfo FTPSessionBook::dropInfo(const QString& why, bool mid, qint64 kb, const QString& file)
{
    static_assert(FTPNet::controlKeepAlive.seconds() == 20, "the time-out text names it");
    const QString cause = why == QLatin1String("ETIMEDOUT")
        ? QStringLiteral("กล้องเงียบหายไป ~20 วิ (สัญญาณ Wi-Fi ขาด/ปิดกล้อง)")
        : why == QLatin1String("ECONNRESET") ? QStringLiteral("กล้องรีเซ็ตการเชื่อมต่อ")
        : why == QLatin1String("FIN")        ? QStringLiteral("กล้องตัดการเชื่อมต่อเอง")
                                             : QStringLiteral("การเชื่อมต่อหลุด (Wi-Fi สะดุด?)");
    if (!mid) {
        if (why == QLatin1String("ETIMEDOUT"))
            return {false, FTPEventKind::disconnect, cause};
        return {true, FTPEventKind::drop, cause};
    }
    const QString detail = QStringLiteral("หลุดระหว่างส่ง")
        + (file.isEmpty() ? QStringLiteral("ไฟล์") : QLatin1Char(' ') + file) + QStringLiteral(": ") + cause
        + QStringLiteral(" · ได้ ") + QString::number(kb) + QStringLiteral(" KB");
    return {true, FTPEventKind::drop, detail};
}

void FTPSessionBook::record(FTPEventKind kind, const QString& ip, const QString& detail)
{
    m_events.record(kind, ip, detail);
}

void FTPSessionBook::log(const QString& ip, const QString& kind, const QString& text)
{
    m_events.line(ip, kind, text);
}

// The first failure from an address is recorded at once; the same failure
// again is counted and recorded once per window with its count, so that
// guessing cannot push the history out of the log. A failure while a
// stand-in password serves is marked so, and is not the same as one after.
void FTPSessionBook::loginFailed(const QString& ip, const QString& detail)
{
    const bool standIn = m_standIn();
    auto it = m_failures.find(ip);
    if (it != m_failures.end() && it->detail == detail && it->standIn == standIn) {
        ++it->count;
        return;
    }
    if (it != m_failures.end())
        reportFailures(ip, *it);
    m_failures.insert(ip, {0, detail, standIn});
    m_events.record(FTPEventKind::loginFailed, ip, detail, standIn);
    if (!m_failureWindow.isActive())
        m_failureWindow.start();
}

bool FTPSessionBook::quiet(const QString& ip) const
{
    return m_failures.value(ip).count > 0;
}

void FTPSessionBook::reportFailures(const QString& ip, Failures& failures)
{
    if (failures.count == 0)
        return;
    m_events.record(FTPEventKind::loginFailed, ip,
                    failures.detail + QStringLiteral(" · ซ้ำอีก ") + QString::number(failures.count) + QStringLiteral(" ครั้ง"),
                    failures.standIn);
    failures.count = 0;
}

// An address that stayed quiet for a whole window is forgotten.
void FTPSessionBook::endFailureWindow()
{
    for (auto it = m_failures.begin(); it != m_failures.end();) {
        if (it->count == 0) {
            it = m_failures.erase(it);
            continue;
        }
        reportFailures(it.key(), *it);
        ++it;
    }
    if (m_failures.isEmpty())
        m_failureWindow.stop();
}

void FTPSessionBook::truncated(const QString& name)
{
    m_problem.truncated(name);
}

void FTPSessionBook::diskError(const QString& name)
{
    m_problem.diskError(name);
}

void FTPSessionBook::activeFailed()
{
    m_problem.activeFailed();
}

std::optional<qint64> FTPSessionBook::storedSize(const QString& safeName) const
{
    return m_store.storedSize(safeName);
}

QString FTPSessionBook::tempPath(const QString& name)
{
    return m_store.tempPath(name);
}

bool FTPSessionBook::wantsDigest() const
{
    return m_store.wantsDigest();
}

void FTPSessionBook::store(const FTPStore::Upload& upload, std::function<void(FTPStore::Result)> reply)
{
    m_store.store(upload, std::move(reply));
}
