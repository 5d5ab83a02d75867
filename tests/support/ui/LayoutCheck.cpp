/*
 * Walks the visible widgets under a root and reports cut text, overlapping siblings and Thai
 * characters without a glyph, one line of text per problem. The three checks share
 * visibleWidgets() to choose what to look at and describe() to word the report, and all() joins
 * their results. They read sizes and positions as they stand, so the tree must have been laid out
 * before.
 */
#include "LayoutCheck.h"

#include "ui/kit/TextLabel.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QGlyphRun>
#include <QLayout>
#include <QRawFont>
#include <QTextLayout>

namespace LayoutCheck {

namespace {

// The position is relative to the window, not the parent, so the widget can be found in a picture
// of the whole window. Widgets other than labels and buttons show an empty text.
QString describe(const QWidget* w)
{
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    return QStringLiteral("%1 \"%2\" at %3,%4 %5×%6")
        .arg(QString::fromLatin1(w->metaObject()->className()), text.left(60))
        .arg(w->mapTo(w->window(), QPoint(0, 0)).x())
        .arg(w->mapTo(w->window(), QPoint(0, 0)).y())
        .arg(w->width())
        .arg(w->height());
}

// Visible widgets below `root`, on screen (not hidden by an ancestor).
QList<QWidget*> visibleWidgets(QWidget* root)
{
    QList<QWidget*> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // isVisibleTo() asks whether the widget would show if `root` did, so `root` itself may
        // still be hidden.
        if (w->isVisibleTo(root) && w->width() > 0 && w->height() > 0)
            out.append(w);
    }
    return out;
}

// Follows nested layouts but not the layouts of child widgets, so it finds what this one parent
// arranges.
bool inLayout(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget)
            return true;
        if (item->layout() && inLayout(item->layout(), widget))
            return true;
    }
    return false;
}

bool isThai(QChar c)
{
    return c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F;
}

} // namespace

// Labels are judged by the first case that fits: typed kit labels, eliding kit labels, plain
// labels marked "typedValue", then the rest. Each case ends with `continue` so that a label is
// reported once at most.
QStringList cutText(QWidget* root)
{
    QStringList problems;
    for (QWidget* w : visibleWidgets(root)) {
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->text().isEmpty())
                continue;
            auto* kit = qobject_cast<TextLabel*>(w);
            if (kit && kit->isTyped()) {
                // A value the user reads to type it elsewhere shows whole.
                if (!kit->shownWhole())
                    problems.append(QStringLiteral("cut typed value: ") + describe(w));
                continue;
            }
            if (kit && kit->elides()) {
                // Cut short on purpose, but never lower than its line: the
                // ink of descenders and underscores lies at its bottom.
                if (!label->wordWrap() && label->height() < label->sizeHint().height())
                    problems.append(QStringLiteral("cut text: ") + describe(w));
                continue;
            }
            // Measures the text itself against the space inside the label's margins. A wrapping
            // label is left to the height check below.
            if (label->property("typedValue").toBool() && !label->wordWrap() &&
                label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width() + 1) {
                problems.append(QStringLiteral("cut typed value: ") + describe(w));
                continue;
            }
            const QSize hint = label->sizeHint();
            // A wrapping label is measured by the height its present width calls for, any other by
            // its size hint. One pixel of rounding is allowed: if 48 pixels are needed, a height
            // of 47 passes and 46 is reported.
            const bool cut = label->wordWrap() ? label->heightForWidth(label->width()) > label->height() + 1
                                               : hint.width() > label->width() + 1 || hint.height() > label->height() + 1;
            if (cut)
                problems.append(QStringLiteral("cut text: ") + describe(w));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // Buttons are held to their minimum hint, since a layout may rightly make them smaller
            // than the preferred size.
            const QSize hint = button->minimumSizeHint();
            if (hint.width() > button->width() + 1 || hint.height() > button->height() + 1)
                problems.append(QStringLiteral("cut button: ") + describe(w));
        }
    }
    return problems;
}

QStringList overlaps(QWidget* root)
{
    QStringList problems;
    QList<QWidget*> parents = visibleWidgets(root);
    // findChildren() does not return the root itself, whose own children need checking too.
    parents.prepend(root);
    for (QWidget* parent : parents) {
        // A scroll area's direct children are skipped, but widgets deeper inside it are still
        // visited as parents.
        if (!parent->layout() || qobject_cast<QAbstractScrollArea*>(parent))
            continue;
        QList<QWidget*> kids;
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Only children placed by the layout count; one positioned by hand may lie over its
            // siblings on purpose. Separate windows have coordinates of their own.
            if (w && !w->isWindow() && w->isVisibleTo(parent) && w->width() > 0 && w->height() > 0 &&
                inLayout(parent->layout(), w))
                kids.append(w);
        }
        for (qsizetype i = 0; i < kids.size(); ++i) {
            for (qsizetype j = i + 1; j < kids.size(); ++j) {
                // Siblings share their parent's coordinates, so the rectangles compare directly.
                // Touching is no overlap: with widths of 100, widgets at x 0 and x 100 share no
                // pixel.
                const QRect both = kids[i]->geometry() & kids[j]->geometry();
                if (both.width() > 0 && both.height() > 0)
                    problems.append(QStringLiteral("overlap: ") + describe(kids[i]) + QStringLiteral(" and ") +
                                    describe(kids[j]));
            }
        }
    }
    return problems;
}

QStringList missingGlyphs(QWidget* root)
{
    QStringList problems;
    QList<QWidget*> widgets = visibleWidgets(root);
    for (QWidget* w : widgets) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        if (!std::any_of(text.cbegin(), text.cend(), isThai))
            continue;
        // Shapes the text with the widget's font as Qt would draw it, font fallback included, so
        // the runs name the fonts really used. No line width is set, so nothing wraps.
        QTextLayout layout(text, w->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (int i = 0; i < text.size(); ++i) {
            if (!isThai(text.at(i)))
                continue;
            for (const QGlyphRun& run : layout.glyphRuns(i, 1)) {
                // Glyph 0 is the font's "missing character" glyph, usually drawn as an empty box.
                const bool notdef = run.glyphIndexes().contains(0);
                if (notdef || !run.rawFont().supportsCharacter(text.at(i))) {
                    problems.append(QStringLiteral("no Thai glyph in %1: ").arg(run.rawFont().familyName()) +
                                    describe(w));
                    // `break` leaves just the loop over runs; moving i to the end stops the outer
                    // loop too, so a widget is reported once.
                    i = text.size();
                    break;
                }
            }
        }
    }
    return problems;
}

QStringList all(QWidget* root)
{
    return cutText(root) + overlaps(root) + missingGlyphs(root);
}

} // namespace LayoutCheck
