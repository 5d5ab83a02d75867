#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class FTPCopyButton;
class FTPIconButton;
class TextLabel;

// One of the four values typed into a camera, as a large numbered tile: the
// number, the Thai name with the camera's English name (dropped when there is
// no room), an optional eye and copy button, the value large and a hint.
class FTPValueTile : public QWidget {
    Q_OBJECT
public:
    FTPValueTile(int n, const QString& label, const QString& en, QWidget* parent = nullptr);
    // `copy` none: no copy button. `eye`: whether the clear text shows now.
    // `monoPieces`: the parts of the hint set in monospace, in their order.
    void set(const QString& value, bool mono, bool secret, const QString& hint, const std::optional<QString>& copy,
             std::optional<bool> eye = std::nullopt, const QStringList& monoPieces = {});
    std::function<void()> onEye = [] {};

    QString value() const;
    QString hint() const;
    FTPCopyButton* copyButton() const { return m_copy; }
    FTPIconButton* eyeButton() const { return m_eye; }
    TextLabel* valueLabel() const;
    TextLabel* hintLabel() const { return m_hint; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showHint();

    TextLabel* m_label;
    TextLabel* m_en;
    TextLabel* m_value;
    TextLabel* m_hint;
    FTPIconButton* m_eye;
    FTPCopyButton* m_copy;
    QString m_hintText;
    QStringList m_hintMono;
    double m_scale = 1;
};
