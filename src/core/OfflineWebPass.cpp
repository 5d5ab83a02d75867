/*
 * Gives empty default answers in place of a web side, with both callbacks queued so that they
 * never run inside the call.
 */
#include "core/OfflineWebPass.h"

OfflineWebPass::OfflineWebPass(QObject* parent)
    : QObject(parent)
{
}

void OfflineWebPass::runPass(const QStringList&, int, int, bool, std::stop_token,
                             std::function<void(WebPassSummary)> done)
{
    // Answered from the event loop, like a real pass.
    QMetaObject::invokeMethod(this, [done = std::move(done)] { done(WebPassSummary{}); }, Qt::QueuedConnection);
}

int OfflineWebPass::pendingCount() const
{
    return 0;
}

void OfflineWebPass::health(std::function<void(WebHealth)> done)
{
    // Queued on this object, so the answer is dropped if the object is destroyed first.
    QMetaObject::invokeMethod(this, [done = std::move(done)] { done(WebHealth{}); }, Qt::QueuedConnection);
}
