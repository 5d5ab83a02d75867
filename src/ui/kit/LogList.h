#pragma once

#include <QListView>
#include <QStringList>

class LogLineDelegate;
class QStringListModel;

// An in-app log, newest line first, drawn by the log-line delegate in a
// list that scrolls by itself: only the lines on screen are painted, so a
// long log costs no widgets. New lines that arrive at the top push the
// others down without the rows already shown being measured again. Lines
// can be selected and copied (Ctrl+C) as they are written.
class LogList : public QListView {
    Q_OBJECT
public:
    explicit LogList(QWidget* parent = nullptr);

    void setLines(const QStringList& lines);
    QStringList lines() const;
    // The selected lines, top to bottom, one a line.
    QString selectedText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringListModel* m_model;
    LogLineDelegate* m_delegate;
};
