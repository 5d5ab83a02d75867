#pragma once

#include <QString>

#include <optional>

// The desktop's notification service: shows a notification with a title, a
// body and an optional sound name. Posting never blocks and never fails
// loudly: when the service is missing the post is dropped with a logged
// "not available".
class SystemNotifications {
public:
    virtual ~SystemNotifications() = default;
    virtual void post(const QString& title, const QString& body, const std::optional<QString>& sound) = 0;

    // The session's notification service, created on first use; any thread.
    static SystemNotifications& shared();
};
