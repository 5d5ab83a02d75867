// The in-app log list: new lines on top keep the rows already there (and
// what is selected), long lines stop at three lines, the text size grows the
// rows, and copying gives the lines as written.
#include "ui/kit/LogList.h"

#include "ui/kit/UIScale.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString line(int n)
{
    return QStringLiteral("10:00:%1  ⬆ photo %2").arg(n % 60, 2, 10, QLatin1Char('0')).arg(n);
}

class LogListTest : public ::testing::Test {
protected:
    LogList list;

    void SetUp() override
    {
        list.resize(400, 300);
        list.show();
    }
    int rowHeight(int row)
    {
        QApplication::processEvents();
        return list.visualRect(list.model()->index(row, 0)).height();
    }
};

TEST_F(LogListTest, NewLinesOnTopLeaveTheRowsShownInPlace)
{
    list.setLines({line(3), line(2), line(1)});
    list.selectionModel()->select(list.model()->index(1, 0), QItemSelectionModel::Select);
    int resets = 0;
    QObject::connect(list.model(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });

    list.setLines({line(5), line(4), line(3), line(2)}); // two new, the oldest dropped
    EXPECT_EQ(list.lines(), (QStringList{line(5), line(4), line(3), line(2)}));
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(list.selectedText(), line(2)); // the selection went down with its line

    list.setLines({line(9)}); // nothing in common
    EXPECT_EQ(list.lines(), QStringList{line(9)});
    EXPECT_EQ(resets, 1);
    list.setLines({line(9)});
    EXPECT_EQ(resets, 1);
}

TEST_F(LogListTest, LongLinesWrapToThreeLinesAtMost)
{
    const QString word = QStringLiteral("ส่งรูปไม่สำเร็จ ");
    list.setLines({line(1), QStringLiteral("10:00:02  ⚠ ") + word.repeated(3),
                   QStringLiteral("10:00:03  ⚠ ") + word.repeated(30), QStringLiteral("10:00:04  ⚠ ") + word.repeated(60)});
    const int one = rowHeight(0);
    const int some = rowHeight(1);
    const int cut = rowHeight(2);
    EXPECT_GT(some, one);
    EXPECT_GT(cut, some);
    EXPECT_EQ(rowHeight(3), cut); // both stop at three lines

    // Narrower: more lines, still at most three.
    list.resize(250, 300);
    EXPECT_GT(rowHeight(1), some);
    EXPECT_EQ(rowHeight(2), cut);
    EXPECT_EQ(rowHeight(3), cut);
}

TEST_F(LogListTest, RowsFollowTheTextSize)
{
    list.setLines({line(1)});
    const int normal = rowHeight(0);
    UIScale::shared().setFactor(1.45);
    const int large = rowHeight(0);
    UIScale::shared().setFactor(1.0);
    EXPECT_GT(large, normal);
    EXPECT_EQ(rowHeight(0), normal);
}

TEST_F(LogListTest, CopyGivesTheSelectedLinesAsWritten)
{
    list.setLines({line(3), line(2), line(1)});
    list.setFocus();
    list.selectionModel()->select(list.model()->index(2, 0), QItemSelectionModel::Select);
    list.selectionModel()->select(list.model()->index(0, 0), QItemSelectionModel::Select);
    QTest::keySequence(&list, QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text(), line(3) + "\n" + line(1));
}

} // namespace
