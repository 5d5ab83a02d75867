#pragma once

#include <QList>
#include <QString>

#include <optional>

// The pages of the main window.
enum class Tab { overview, preflight, ftp, web, sync, manual, settings };

QString rawValue(Tab tab);
// The tab whose raw value is exactly `raw` (letter case counts); none otherwise.
std::optional<Tab> parseTab(const QString& raw);

namespace Tabs {

// Every tab in declaration order.
QList<Tab> all();
// The sidebar's order.
QList<Tab> visible();
// The sidebar's Thai title.
QString title(Tab tab);
// The symbol name of the tab's icon.
QString icon(Tab tab);

} // namespace Tabs
