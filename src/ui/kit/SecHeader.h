#pragma once

#include <QWidget>

class LinkButton;
class TextLabel;

// A card's header row: the title (17, semibold), the subtitle (13,
// secondary) when not empty, space, and a link in the accent colour with a
// chevron when a link text is given.
class SecHeader : public QWidget {
    Q_OBJECT
public:
    SecHeader(const QString& title, const QString& sub = {}, const QString& link = {}, QWidget* parent = nullptr);
    void setTitle(const QString& title);
    void setSub(const QString& sub);
    void setLink(const QString& link);
    LinkButton* link() const { return m_link; }

signals:
    void linkClicked();

private:
    TextLabel* m_title;
    TextLabel* m_sub;
    LinkButton* m_link;
};
