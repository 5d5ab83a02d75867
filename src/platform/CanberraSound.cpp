/*
 * Plays event sounds by passing each request to a one-thread pool, where a shared Context opens
 * the sound library on first use. Requests touch the Context only on that thread, one after
 * another, so it needs no lock.
 */
#include "platform/CanberraSound.h"

#include <QDebug>
#include <QtConcurrent>

#include <canberra.h>

struct CanberraSound::Context {
    ca_context* ctx = nullptr;
    bool reported = false;

    ~Context()
    {
        if (ctx)
            ca_context_destroy(ctx);
    }

    void fail(const char* what, int code)
    {
        if (reported)
            return;
        reported = true;
        qWarning().noquote() << QStringLiteral("sound: not available (%1: %2)")
                                    .arg(QString::fromLatin1(what), QString::fromUtf8(ca_strerror(code)));
    }

    void play(const QByteArray& name)
    {
        if (!ctx) {
            const int made = ca_context_create(&ctx);
            if (made != CA_SUCCESS) {
                // A null handle makes the next request try the creation again.
                ctx = nullptr;
                fail("create", made);
                return;
            }
            ca_context_change_props(ctx, CA_PROP_APPLICATION_NAME, "VORBEL VI VADI", nullptr);
        }
        const int played = ca_context_play(ctx, 0, CA_PROP_EVENT_ID, name.constData(), nullptr);
        if (played != CA_SUCCESS)
            fail("play", played);
        else
            reported = false;
    }
};

CanberraSound::CanberraSound()
    : m_context(std::make_shared<Context>())
{
    // A single thread keeps the requests in order, and without expiry it stays alive between
    // sounds.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
}

CanberraSound::~CanberraSound()
{
    // Waits for running and queued requests, so destruction can take as long as they do.
    m_worker.waitForDone();
}

void CanberraSound::play(const QString& themeName)
{
    (void)QtConcurrent::run(&m_worker, [context = m_context, name = themeName.toUtf8()] { context->play(name); });
}
