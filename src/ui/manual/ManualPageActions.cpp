/*
 * Supplies the page's actions, either as a shared record that does nothing or bound to a
 * navigation state. The bound functions hold a guarded pointer, so they turn into no-ops once that
 * state is destroyed.
 */
#include "ui/manual/ManualPageActions.h"

#include "core/UIState.h"

#include <QPointer>

const ManualPageActions& ManualPageActions::none()
{
    static const ManualPageActions record;
    return record;
}

ManualPageActions ManualPageActions::bind(UIState& ui, std::function<void(const QUrl&)> openURL,
                                          std::function<void(const QString&)> copy)
{
    const QPointer<UIState> nav(&ui);
    ManualPageActions a;
    a.pickTopic = [nav](const QString& topic) {
        if (!nav)
            return;
        nav->setManualTopic(topic);
        // A question belongs to the topic just left, so it is closed along with the move.
        nav->setManualFAQ(std::nullopt);
    };
    a.setQuery = [nav](const QString& query) {
        if (nav)
            nav->setManualQuery(query);
    };
    a.setFAQ = [nav](const std::optional<QString>& faq) {
        if (nav)
            nav->setManualFAQ(faq);
    };
    a.togglePassword = [nav] {
        if (nav)
            nav->setFtpShowPassword(!nav->ftpShowPassword());
    };
    a.openFTPPage = [nav] {
        if (nav)
            nav->setTab(Tab::ftp);
    };
    a.openURL = [open = std::move(openURL)](const QUrl& url) {
        // A mailto address, for one, stops at the scheme test, and a web address without a host at
        // the last one.
        const QString scheme = url.scheme().toLower();
        if (open && url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            && !url.host().isEmpty())
            open(url);
    };
    // An empty function would replace the default no-op and throw when called.
    if (copy)
        a.copy = std::move(copy);
    return a;
}
