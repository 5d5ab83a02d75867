#pragma once

#include <QWidget>

#include <optional>

class OvButton;
class TextLabel;

// A copyable path: the path (or a shorter form of it) in a monospaced field
// cut in the middle when too long, and a "ก๊อป" button that puts the full
// path on the clipboard.
class PathCopyRow : public QWidget {
    Q_OBJECT
public:
    explicit PathCopyRow(QWidget* parent = nullptr);
    void set(const QString& path, const std::optional<QString>& shown = std::nullopt);
    const QString& path() const { return m_path; }
    // Puts the full path on the clipboard.
    void copy() const;

private:
    QString m_path;
    TextLabel* m_field;
    OvButton* m_copy;
};
