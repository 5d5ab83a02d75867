#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class TextLabel;

// The heading of an overview-look section: the title, an optional grey
// subtitle, and at the trailing end an optional link with a chevron in the
// accent colour that calls `action`.
class OvSecHeader : public QWidget {
    Q_OBJECT
public:
    OvSecHeader(const QString& title, const QString& sub = {}, const QString& link = {},
                std::function<void()> action = {}, QWidget* parent = nullptr);

    // The link button; none without a link.
    QAbstractButton* linkButton() const { return m_link; }

private:
    QAbstractButton* m_link = nullptr;
};
