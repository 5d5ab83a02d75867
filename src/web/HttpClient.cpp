#include "web/HttpClient.h"

#include "web/HttpPump.h"

#include <algorithm>

namespace {

// Network threads at most: as many as the transfers a photographer runs by
// default, each writing its own bodies.
constexpr size_t kMaxPumps = 4;

} // namespace

HttpClient::HttpClient(QByteArray trustedRoots, QObject* parent)
    : QObject(parent)
    , m_trustedRoots(std::move(trustedRoots))
{
}

HttpClient::~HttpClient()
{
    // The pumps end first: no answer reaches a client half destroyed.
    m_pumps.clear();
}

void HttpClient::send(HttpRequest request, std::function<void(HttpExchange)> done, Answer where)
{
    HttpPump* pump = nullptr;
    {
        const std::lock_guard lock(m_lock);
        // The least busy thread, the first of equals: requests one after the
        // other keep to one thread and so to its kept-alive connection. A new
        // thread starts only when every one has a request on its way.
        const auto least = std::min_element(m_pumps.begin(), m_pumps.end(),
                                            [](const auto& a, const auto& b) { return a->load() < b->load(); });
        if (least != m_pumps.end() && ((*least)->load() == 0 || m_pumps.size() == kMaxPumps)) {
            pump = least->get();
        } else {
            m_pumps.push_back(std::make_unique<HttpPump>(this, m_trustedRoots));
            pump = m_pumps.back().get();
        }
    }
    pump->send(std::move(request), std::move(done), where == Answer::onNetworkThread);
}
