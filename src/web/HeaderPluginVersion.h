#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

// The installed Lightroom plug-in's version for the plug-in request header,
// read from its folder at most once a minute however many requests are
// built. Request building happens on any thread, so the cache is locked
// for the whole of get(), the file read included.
class HeaderPluginVersion {
public:
    using Clock = std::function<QDateTime()>;

    explicit HeaderPluginVersion(QString dir, Clock wallClock = &QDateTime::currentDateTimeUtc);

    std::optional<QString> get();

private:
    const QString m_dir;
    const Clock m_clock;
    std::mutex m_lock;
    std::optional<QString> m_value;
    std::optional<QDateTime> m_at; // absent until the first read
};
