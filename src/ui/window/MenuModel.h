#pragma once

#include "core/Tab.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The commands of the status item's menu, decided from a few plain values.
namespace MenuModel {

struct Item {
    QString id; // "-" is a separator
    QString title;
    QString symbol;
    bool enabled = true;

    bool operator==(const Item&) const = default;
};

// `hasCurrent`: an event receives photos now; `alarm`: an alert is active;
// `silencedUntil`: the alarm's sound is silenced until then; `page`: the page
// that shows more of the status, offered first (its id "tab:" and the tab's
// raw value).
QList<Item> items(bool hasCurrent, bool alarm, const std::optional<QDateTime>& silencedUntil, bool slideshowOpen,
                  const std::optional<Tab>& page = std::nullopt);
// The page a command opens; none for other commands.
std::optional<Tab> pageOf(const QString& id);

} // namespace MenuModel
