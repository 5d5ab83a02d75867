#include "events/WebReleaseExec.h"

#include "web/WebAPI.h"

#include <QSemaphore>

#include <atomic>
#include <memory>

namespace WebReleaseExec {

namespace {

// Written by the reply, read by the waiting thread only once signalled.
struct Box {
    std::atomic<int> status{1};
    QSemaphore done;
};

} // namespace

NameReleaser::Exec make(WebAPI& api, std::stop_token stop, std::chrono::milliseconds limit)
{
    return [api = &api, stop, limit](const QString&, const QStringList& args) -> NameReleaser::ExecResult {
        if (args.isEmpty())
            return {1, {}};
        const QString& command = args.first();
        if (command == QLatin1String("lsf") || command == QLatin1String("purge"))
            return {3, {}};
        if (command != QLatin1String("deletefile") || args.size() < 2)
            return {1, {}};
        const QString prefix = NameReleaser::bucket + QStringLiteral("_deleted/");
        if (!args.at(1).startsWith(prefix))
            return {1, {}};
        const QString folder = args.at(1).mid(prefix.size());
        if (folder.isEmpty() || folder.contains(QLatin1Char('/')))
            return {1, {}};

        auto box = std::make_shared<Box>();
        // Any success frees the name: "released" false only says that the
        // web held no reservation of it any more.
        api->release(folder).then(QtFuture::Launch::Sync, [box](const ApiResult<bool>& r) {
            box->status = r.ok() ? 0 : 1;
            box->done.release();
        });
        // Wait in short slices so that a stop request ends the wait at once.
        constexpr auto slice = std::chrono::milliseconds(100);
        for (auto waited = std::chrono::milliseconds(0); waited < limit && !stop.stop_requested(); waited += slice) {
            if (box->done.tryAcquire(1, int(std::min(slice, limit - waited).count())))
                return {box->status.load(), {}};
        }
        return {1, {}};
    };
}

} // namespace WebReleaseExec
