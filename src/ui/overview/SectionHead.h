#pragma once

#include <QWidget>

#include <optional>
#include <utility>

class IconTile;
class OvPill;
class TextLabel;

// The head of a system-card section: a tinted symbol tile, the title
// (14, semibold), space, and an optional pill.
class SectionHead : public QWidget {
    Q_OBJECT
public:
    SectionHead(const QString& symbol, const QString& title, bool dot, QWidget* parent = nullptr);
    void set(const QColor& tile, const std::optional<std::pair<QString, QColor>>& pill);
    OvPill* pill() const { return m_pill; }
    QString pillText() const;

private:
    QString m_symbol;
    IconTile* m_tile;
    OvPill* m_pill;
    QString m_pillText;
};
