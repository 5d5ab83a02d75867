#pragma once

#include "cameras/FTPPageSnapshot.h"

#include "ui/kit/Card.h"

#include <functional>

class FTPEventLineRow;
class FTPLink;
class TextLabel;

// The live stage's card of the five newest FTP events, with the way to the
// whole history.
class FTPActivityCard : public Card {
    Q_OBJECT
public:
    explicit FTPActivityCard(QWidget* parent = nullptr);
    void show(const FTPPageSnapshot& s);
    std::function<void()> onHistory = [] {};

    int shownLines() const;
    FTPEventLineRow* line(int i) const { return m_lines.value(i); }
    FTPLink* historyLink() const { return m_history; }

private:
    FTPLink* m_history;
    TextLabel* m_empty;
    QList<QWidget*> m_rules;
    QList<FTPEventLineRow*> m_lines;
};
