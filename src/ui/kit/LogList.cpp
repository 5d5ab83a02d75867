/*
 * Keeps a log in a string-list model and turns each new full list into the smallest change it
 * recognises. Lines that arrived on top are inserted as rows, which keeps selection and scroll
 * state attached to the older rows; other changes reset the model. The text-size watcher updates
 * the delegate first and then schedules a layout, since that layout asks the delegate for new
 * heights.
 */
#include "ui/kit/LogList.h"

#include "ui/kit/LogLineDelegate.h"
#include "ui/kit/UIScale.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStringListModel>

#include <algorithm>

namespace {

// How many lines were added at the top of `old` to make `now` (its other
// lines being the first of `old`); 0 when `now` is not such a shift.
qsizetype addedOnTop(const QStringList& old, const QStringList& now)
{
    // Old [c, b, a] and new [d, c, b]: at i = 1 two lines are compared, c and b match the start of
    // the old list, and the answer is 1. At least one old line must still be present, so a list
    // with nothing in common gives 0.
    for (qsizetype i = 1; !old.isEmpty() && i < now.size(); ++i) {
        const qsizetype same = std::min(old.size(), now.size() - i);
        if (std::equal(now.cbegin() + i, now.cbegin() + i + same, old.cbegin()))
            return i;
    }
    return 0;
}

} // namespace

LogList::LogList(QWidget* parent)
    : QListView(parent)
    , m_model(new QStringListModel(this))
    , m_delegate(new LogLineDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lays the rows out again on resize; their heights depend on the width the text wraps in.
    setResizeMode(QListView::Adjust);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    UIScale::shared().watch(this, [this](double s) {
        m_delegate->setScale(s);
        scheduleDelayedItemsLayout();
    });
}

void LogList::setLines(const QStringList& lines)
{
    const QStringList old = m_model->stringList();
    if (old == lines)
        return;
    const qsizetype added = addedOnTop(old, lines);
    if (added == 0) {
        // Resetting the model also clears the selection.
        m_model->setStringList(lines);
        return;
    }
    // Only the new rows come in; the oldest fall off the end.
    m_model->insertRows(0, static_cast<int>(added));
    for (qsizetype i = 0; i < added; ++i)
        m_model->setData(m_model->index(static_cast<int>(i)), lines[i]);
    const int extra = m_model->rowCount() - static_cast<int>(lines.size());
    if (extra > 0)
        m_model->removeRows(static_cast<int>(lines.size()), extra);
}

QStringList LogList::lines() const
{
    return m_model->stringList();
}

QString LogList::selectedText() const
{
    QModelIndexList rows = selectionModel()->selectedRows();
    // The selection model lists rows in the order of its ranges, not from top to bottom.
    std::sort(rows.begin(), rows.end());
    QStringList out;
    for (const QModelIndex& row : rows)
        out.append(row.data().toString());
    return out.join(QLatin1Char('\n'));
}

void LogList::keyPressEvent(QKeyEvent* event)
{
    // Handled before the base class, which would copy the current item alone instead of the whole
    // selection.
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(selectedText());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}
