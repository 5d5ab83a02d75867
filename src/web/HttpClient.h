#pragma once

#include "web/HttpExchange.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class HttpPump;

// Sends HTTP requests through libcurl on network threads of its own (started
// as requests come at once, up to four), which keep the connections alive
// between requests and write each body as fast as the socket takes it;
// several transfers at once are written side by side, none waiting while one
// thread writes another's body. Redirects are followed only where a request
// asks (HttpRequest::redirects), no cookie or cache is kept, and certificate
// errors are never ignored. The answer of
// each request comes back on the thread this object lives in, or where the
// request asks (see Answer); requests still running when it is destroyed are
// dropped without an answer. Each request is bounded in time and in the
// length of its reply (see HttpRequest), and none waits for another.
class HttpClient : public QObject {
    Q_OBJECT
public:
    // `trustedRoots`: PEM certificates to trust instead of the system's;
    // empty trusts the system's.
    explicit HttpClient(QByteArray trustedRoots = {}, QObject* parent = nullptr);
    ~HttpClient() override;

    // Where the answer of a request is given.
    enum class Answer {
        onClientThread,  // this object's thread
        onNetworkThread, // the network thread that sent it: `done` must touch nothing but what it holds itself
    };

    // From any thread.
    void send(HttpRequest request, std::function<void(HttpExchange)> done, Answer where = Answer::onClientThread);

private:
    const QByteArray m_trustedRoots;
    std::mutex m_lock;
    std::vector<std::unique_ptr<HttpPump>> m_pumps; // guarded by m_lock
};
