/*
 * Passes a notification to the handler if one is set and otherwise to the system's notifications;
 * the shorter post adds titlePrefix and takes the same route.
 */
#include "core/Notifier.h"

#include "platform/SystemNotifications.h"

namespace Notifier {

QString titlePrefix = QStringLiteral("VORBEL VI VADI");
Handler handler;

void post(const QString& title, const QString& body, const std::optional<QString>& sound)
{
    if (handler) {
        handler(title, body, sound);
        return;
    }
    SystemNotifications::shared().post(title, body, sound);
}

void post(const QString& body, const std::optional<QString>& sound)
{
    post(titlePrefix, body, sound);
}

} // namespace Notifier
