#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class IconLabel;
class IconTile;
class QHBoxLayout;
class TextLabel;

// A row of the FTP page that opens something: a tinted icon, the title over
// a one-line subtitle, trailing widgets and, for a fold, a chevron that
// points up while open. The whole row takes clicks.
class FTPFoldRow : public QWidget {
    Q_OBJECT
public:
    FTPFoldRow(const QString& symbol, const QString& title, QWidget* parent = nullptr);
    void setSubtitle(const QString& text, const std::optional<QColor>& color = std::nullopt);
    // None: no chevron.
    void setOpen(std::optional<bool> open);
    void addTrailing(QWidget* widget);
    std::function<void()> onTap;
    TextLabel* subtitle() const { return m_sub; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TextLabel* m_sub;
    IconLabel* m_chevron;
    QHBoxLayout* m_trailing;
};
