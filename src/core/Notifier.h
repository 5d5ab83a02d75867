#pragma once

#include <QString>

#include <functional>
#include <optional>

// Posts system notifications (title, body, optional sound name). Returns at
// once from any thread; a notification that cannot be shown is dropped
// silently (the platform layer logs that the service is not available).
namespace Notifier {

using Handler = std::function<void(const QString& title, const QString& body, const std::optional<QString>& sound)>;

// The title of post(body, sound).
extern QString titlePrefix;
// Replaces the real posting when set (tests); empty in the application.
extern Handler handler;

void post(const QString& title, const QString& body, const std::optional<QString>& sound);
void post(const QString& body, const std::optional<QString>& sound);

} // namespace Notifier
