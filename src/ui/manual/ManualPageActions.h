#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class UIState;

// What the manual page can do: move through the manual's navigation state,
// show or hide the FTP password, go to the FTP page, open a web link and
// copy a value.
struct ManualPageActions {
    // Shows a topic with no question open; the search text stays.
    std::function<void(const QString& topic)> pickTopic = [](const QString&) {};
    std::function<void(const QString& query)> setQuery = [](const QString&) {};
    // Opens a question (closing any other), or closes it with none.
    std::function<void(const std::optional<QString>& faq)> setFAQ = [](const std::optional<QString>&) {};
    std::function<void()> togglePassword = [] {};
    std::function<void()> openFTPPage = [] {};
    std::function<void(const QUrl& url)> openURL = [](const QUrl&) {};
    std::function<void(const QString& text)> copy = [](const QString&) {};

    static const ManualPageActions& none();
    // Acts on `ui`; web links reach `openURL` only when they are http or
    // https addresses with a host.
    static ManualPageActions bind(UIState& ui, std::function<void(const QUrl&)> openURL,
                                  std::function<void(const QString&)> copy);
};
