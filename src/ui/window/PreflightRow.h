#pragma once

#include "tools/PreflightReport.h"

#include <QColor>
#include <QWidget>

#include <utility>

class IconLabel;
class TextLabel;

// One row of the pre-event check: the level's symbol, the title with the
// finding beside it, and the fix below while the row is not ok.
class PreflightRow : public QWidget {
    Q_OBJECT
public:
    explicit PreflightRow(QWidget* parent = nullptr);
    void set(const PreflightItem& item);

    // The symbol and colour of a level (the accent colour is `accent`).
    static std::pair<QString, QColor> look(PreflightLevel level, const QColor& accent);
    // The fix's colour; none for the secondary colour.
    static std::optional<QColor> fixColor(PreflightLevel level);

private:
    IconLabel* m_symbol;
    TextLabel* m_title;
    TextLabel* m_detail;
    TextLabel* m_fix;
};
