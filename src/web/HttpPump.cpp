#include "web/HttpPump.h"

#include "web/HttpPhases.h"

#include <QMetaObject>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The longest sleep of an idle pump: a new request wakes it, and curl's
// own timers (the connection's time-out) sooner.
constexpr int kPollMs = 60'000;
// The longest sleep while transfers run: the bounds of their phases are
// checked at least this often, even when nothing moves.
constexpr int kPhaseCheckMs = 250;

void initCurlOnce()
{
    static const CURLcode once = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)once;
}

QNetworkReply::NetworkError networkError(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QNetworkReply::HostNotFoundError;
    case CURLE_COULDNT_CONNECT:
        return QNetworkReply::ConnectionRefusedError;
    case CURLE_OPERATION_TIMEDOUT:
        return QNetworkReply::TimeoutError;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return QNetworkReply::SslHandshakeFailedError;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return QNetworkReply::RemoteHostClosedError;
    case CURLE_TOO_MANY_REDIRECTS:
        return QNetworkReply::TooManyRedirectsError;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return QNetworkReply::ProtocolFailure;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

// Milliseconds for curl from seconds, at least 1 (0 would mean "no limit").
long milliseconds(double seconds)
{
    return std::isfinite(seconds) ? long(std::clamp(seconds * 1000.0, 1.0, 2.0e9)) : 2'000'000'000L;
}

double monotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The pump's own sockets: curl opens and closes every one of them through
// these, so that a transfer can find the one its request goes out on.
curl_socket_t openSocket(void* sockets, curlsocktype, curl_sockaddr* address)
{
    const curl_socket_t s = socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (s != CURL_SOCKET_BAD)
        static_cast<std::vector<curl_socket_t>*>(sockets)->push_back(s);
    return s;
}

int closeSocket(void* sockets, curl_socket_t s)
{
    auto& open = *static_cast<std::vector<curl_socket_t>*>(sockets);
    open.erase(std::remove(open.begin(), open.end(), s), open.end());
    return close(s);
}

int portOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// The socket of `open` connected from `localPort` to `remotePort`.
curl_socket_t connectedBy(const std::vector<curl_socket_t>& open, int localPort, int remotePort)
{
    for (const curl_socket_t s : open) {
        sockaddr_storage local{};
        sockaddr_storage remote{};
        socklen_t localSize = sizeof local;
        socklen_t remoteSize = sizeof remote;
        if (getsockname(s, reinterpret_cast<sockaddr*>(&local), &localSize) == 0
            && getpeername(s, reinterpret_cast<sockaddr*>(&remote), &remoteSize) == 0 && portOf(local) == localPort
            && portOf(remote) == remotePort)
            return s;
    }
    return CURL_SOCKET_BAD;
}

// Bytes written to the socket that its peer has not acknowledged yet: what
// the system still holds of the request, unsent or on its way.
qint64 unacknowledged(curl_socket_t s)
{
    int queued = 0;
    return s != CURL_SOCKET_BAD && ioctl(s, SIOCOUTQ, &queued) == 0 ? queued : 0;
}

} // namespace

struct HttpPump::Transfer {
    HttpRequest request; // its body stays here while curl sends it
    std::function<void(HttpExchange)> done;
    bool answerHere = false; // `done` runs on the pump's thread
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    QByteArray body;
    bool tooLong = false; // the reply went past request.maxReply
    const std::vector<curl_socket_t>* sockets = nullptr; // the pump's
    curl_socket_t socket = CURL_SOCKET_BAD;              // the one the request goes out on
    HttpPhases phases{0};
    bool overdue = false; // a phase went past its bound

    // Takes the reply's bytes as curl decoded them; a reply longer than the
    // request takes ends the transfer at once.
    static size_t collect(char* data, size_t size, size_t count, void* transfer)
    {
        auto* t = static_cast<Transfer*>(transfer);
        const size_t n = size * count;
        if (qint64(n) > t->request.maxReply - t->body.size()) {
            t->tooLong = true;
            return CURL_WRITEFUNC_ERROR;
        }
        t->body.append(data, qsizetype(n));
        return n;
    }

    // The request starts going out on a connection made or reused.
    static int started(void* transfer, char*, char*, int remotePort, int localPort)
    {
        auto* t = static_cast<Transfer*>(transfer);
        t->socket = connectedBy(*t->sockets, localPort, remotePort);
        t->phases.start(monotonicSeconds());
        return CURL_PREREQFUNC_OK;
    }

    // Ends the transfer once a phase is past its bound. What curl wrote is
    // not yet the peer's: on a slow link the system holds much of it, so
    // progress and the end of the request count what the peer acknowledged.
    static int progress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t written)
    {
        auto* t = static_cast<Transfer*>(transfer);
        const qint64 queued = unacknowledged(t->socket);
        const qint64 size = t->request.body ? t->request.body->size() : 0;
        const bool whole = written >= size && queued == 0;
        t->overdue = t->phases.overdue(monotonicSeconds(), std::max<qint64>(0, written - queued), whole);
        return t->overdue ? 1 : 0;
    }

    ~Transfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

HttpPump::HttpPump(QObject* answerOn, QByteArray trustedRoots)
    : m_answerOn(answerOn)
    , m_trustedRoots(std::move(trustedRoots))
{
    initCurlOnce();
    m_multi = curl_multi_init();
    m_thread = std::thread([this] { run(); });
}

HttpPump::~HttpPump()
{
    {
        const std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    curl_multi_wakeup(m_multi);
    m_thread.join();
    // Dropped unanswered: whoever waits on them sees their promise go.
    for (const auto& t : m_running)
        curl_multi_remove_handle(m_multi, t->easy);
    m_running.clear();
    m_incoming.clear();
    curl_multi_cleanup(m_multi);
}

void HttpPump::send(HttpRequest request, std::function<void(HttpExchange)> done, bool answerHere)
{
    ++m_load;
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    t->answerHere = answerHere;
    {
        const std::lock_guard lock(m_lock);
        m_incoming.push_back(std::move(t));
    }
    curl_multi_wakeup(m_multi);
}

void HttpPump::run()
{
    for (;;) {
        std::list<std::unique_ptr<Transfer>> fresh;
        {
            const std::lock_guard lock(m_lock);
            if (m_stopping)
                return;
            fresh.splice(fresh.end(), m_incoming);
        }
        for (auto& t : fresh) {
            if (start(*t))
                m_running.push_back(std::move(t));
            else
                finish(std::move(t), HttpExchange{0, {}, QNetworkReply::ProtocolFailure, std::nullopt});
        }

        int running = 0;
        curl_multi_perform(m_multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            const auto it = std::find_if(m_running.begin(), m_running.end(),
                                         [easy = message->easy_handle](const auto& t) { return t->easy == easy; });
            if (it == m_running.end())
                continue;
            std::unique_ptr<Transfer> t = std::move(*it);
            m_running.erase(it);
            HttpExchange x = outcome(*t, message->data.result);
            finish(std::move(t), std::move(x));
        }
        curl_multi_poll(m_multi, nullptr, 0, m_running.empty() ? kPollMs : kPhaseCheckMs, nullptr);
    }
}

bool HttpPump::start(Transfer& t)
{
    CURL* easy = curl_easy_init();
    if (!easy)
        return false;
    t.easy = easy;
    const HttpRequest& r = t.request;

    bool typed = false;
    bool accepts = false;
    for (const auto& [name, value] : r.headers) {
        typed = typed || name.compare("content-type", Qt::CaseInsensitive) == 0;
        accepts = accepts || name.compare("accept", Qt::CaseInsensitive) == 0;
        // "name;" is curl's way of sending a header with an empty value.
        t.headers = curl_slist_append(t.headers, (value.isEmpty() ? name + ';' : name + ": " + value).constData());
    }
    // Nothing of curl's own: no waiting for "100 Continue" before a large
    // body, no form type on a body that has none, no "Accept: */*".
    t.headers = curl_slist_append(t.headers, "Expect:");
    if (r.body && !typed)
        t.headers = curl_slist_append(t.headers, "Content-Type:");
    if (!accepts)
        t.headers = curl_slist_append(t.headers, "Accept:");

    curl_easy_setopt(easy, CURLOPT_URL, r.url.toEncoded().constData());
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.constData());
    // The answer to a HEAD request names a body length but carries no body.
    if (r.method == "HEAD")
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    if (r.redirects > 0) {
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(r.redirects));
        // No less safe than the request: from https only to https.
        const bool secure = r.url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    }
    if (r.body) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body->size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body->constData());
    }
    // One kept-alive HTTP/1.1 connection per transfer: parallel uploads
    // never share one flow-control window.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // No proxy from the environment: the application's connections go direct.
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A name lookup still running when its transfer ends is left to finish
    // on its own: waiting for it would hold every other request and the quit.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    if (!m_trustedRoots.isEmpty()) {
        // Only these roots: neither the built-in bundle nor the built-in folder.
        curl_blob roots{const_cast<char*>(m_trustedRoots.constData()), size_t(m_trustedRoots.size()), CURL_BLOB_NOCOPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &roots);
        curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    // The connection, the request going out and the reply are each bounded
    // (see HttpPhases); no bound holds the whole exchange, so a slow link
    // sends a large photo. curl's own low-speed limit is not used: it sees
    // only what curl writes, and once the system has taken the rest of a
    // photo into its buffers curl writes nothing for minutes on a slow link.
    t.phases = HttpPhases(r.timeout);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(r.timeout));
    t.sockets = &m_sockets;
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &openSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &m_sockets);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &closeSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, &m_sockets);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &Transfer::started);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &t);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::progress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);

    return curl_multi_add_handle(m_multi, easy) == CURLM_OK;
}

HttpExchange HttpPump::outcome(Transfer& t, int code)
{
    HttpExchange x;
    if (t.tooLong) {
        x.error = QNetworkReply::ProtocolFailure;
        return x;
    }
    if (t.overdue) {
        x.error = QNetworkReply::TimeoutError;
        return x;
    }
    if (code != CURLE_OK) {
        x.error = networkError(CURLcode(code));
        return x;
    }
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    x.status = int(status);
    x.body = std::move(t.body);
    char* effective = nullptr;
    if (curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
        x.finalHost = QUrl(QString::fromUtf8(effective)).host();
    return x;
}

void HttpPump::finish(std::unique_ptr<Transfer> t, HttpExchange x)
{
    if (t->easy)
        curl_multi_remove_handle(m_multi, t->easy);
    --m_load;
    if (t->answerHere)
        return t->done(std::move(x));
    QMetaObject::invokeMethod(
        m_answerOn, [done = std::move(t->done), x = std::move(x)] { done(x); }, Qt::QueuedConnection);
}
