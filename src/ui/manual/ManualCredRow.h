#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class LinkButton;
class QHBoxLayout;
class TextLabel;

// One labelled value to type into a camera: the label, the value in a
// monospaced font (selectable), an optional trailing control and, when the
// value can be copied, a copy button.
class ManualCredRow : public QWidget {
    Q_OBJECT
public:
    ManualCredRow(const QString& label, std::function<void(const QString&)> copy, QWidget* parent = nullptr);

    void set(const QString& value, const std::optional<QString>& copyValue);
    void addTrailing(QWidget* widget);

    TextLabel* value() const { return m_value; }
    LinkButton* copyButton() const { return m_copy; }
    const std::optional<QString>& copyValue() const { return m_copyValue; }

private:
    QHBoxLayout* m_row;
    TextLabel* m_value;
    LinkButton* m_copy;
    std::optional<QString> m_copyValue;
};
