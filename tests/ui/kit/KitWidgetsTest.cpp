#include "ui/kit/Icons.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/FitRow.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/OvSecHeader.h"
#include "ui/kit/PathCopyRow.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TextSizeControl.h"
#include "ui/kit/TextSizeSettings.h"
#include "ui/kit/UIScale.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

struct KitWidgets : ::testing::Test {
    ~KitWidgets() override { UIScale::shared().setFactor(1.0); }
};

// Every symbol the screens use draws as one glyph of the icon font: a
// misspelt ligature name would draw its letters instead.
TEST(IconTable, EverySymbolIsOneGlyphOfTheIconFont)
{
    const QFont font = KitFont::icons(20, 1.0);
    ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("Material Icons"));
    for (const QString& symbol : Icons::symbols()) {
        QTextLayout layout(Icons::material(symbol), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns())
            glyphs += static_cast<int>(run.glyphIndexes().size());
        EXPECT_EQ(glyphs, 1) << symbol.toStdString() << " -> " << Icons::material(symbol).toStdString();
    }
    EXPECT_EQ(Icons::material(QStringLiteral("no.such.symbol")), QStringLiteral("help_outline"));
}

TEST(KitFonts, ThaiTextFindsAFontWithItsGlyphs)
{
    const QString thai = QStringLiteral("การส่งรูป ตั้งค่า กำลังตรวจ…");
    for (const auto design : {KitFont::Design::plain, KitFont::Design::mono}) {
        QTextLayout layout(thai, KitFont::sized(13, 1.0, QFont::Normal, design));
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& run : layout.glyphRuns())
            EXPECT_FALSE(run.glyphIndexes().contains(0)) << run.rawFont().familyName().toStdString();
    }
}

TEST_F(KitWidgets, ChangingTheFactorRelaysOutOpenWidgetsAtOnce)
{
    UIScale::shared().setFactor(1.0);
    TextLabel label(UIText::body, QStringLiteral("ตั้งค่า"));
    IconTile tile(QStringLiteral("gearshape"), Qt::blue, 40);
    OvButton button(QStringLiteral("plus"), QStringLiteral("เพิ่มโฟลเดอร์…"));
    const double before = label.font().pointSizeF();
    const int buttonWidth = button.sizeHint().width();
    UIScale::shared().setFactor(1.3);
    EXPECT_NEAR(label.font().pointSizeF(), before * 1.3, 0.01);
    EXPECT_EQ(tile.sizeHint(), QSize(52, 52));
    EXPECT_GT(button.sizeHint().width(), buttonWidth);
}

TEST_F(KitWidgets, TextSizeControlFollowsTheLimits)
{
    TextSizeControl control;
    UIScale::shared().setFactor(0.85);
    EXPECT_FALSE(control.smallerKey()->isEnabled());
    EXPECT_TRUE(control.biggerKey()->isEnabled());
    UIScale::shared().setFactor(1.45);
    EXPECT_FALSE(control.biggerKey()->isEnabled());
    EXPECT_EQ(control.percentKey()->text(), QStringLiteral("145%"));
    control.percentKey()->click();
    EXPECT_DOUBLE_EQ(UIScale::shared().factor(), 1.0);
    control.biggerKey()->click();
    EXPECT_DOUBLE_EQ(UIScale::shared().factor(), 1.15);
}

TEST_F(KitWidgets, TextSizeSettingsNamesThePresetOrTheCustomSize)
{
    TextSizeSettings block;
    UIScale::shared().setFactor(1.3);
    EXPECT_EQ(TextSizeSettings::currentLine(), QStringLiteral("ตอนนี้: ใหญ่มาก (130%)"));
    UIScale::shared().setFactor(1.07);
    EXPECT_EQ(TextSizeSettings::currentLine(),
              QStringLiteral("ตอนนี้: กำหนดเอง 107% · กดเลือกขนาดด้านล่าง หรือ Ctrl+0 กลับขนาดปกติ"));
    block.chips().at(0)->click();
    EXPECT_DOUBLE_EQ(UIScale::shared().factor(), 0.9);
}

TEST(PathCopy, CopiesTheFullPathWhileShowingTheShortOne)
{
    PathCopyRow row;
    row.set(QStringLiteral("/home/user/Library/Modules"), QStringLiteral("~/Library/Modules"));
    row.copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("/home/user/Library/Modules"));
}

} // namespace

namespace {

TEST(OvSecHeader, LinkOnlyWhenGivenAndItCallsTheAction)
{
    OvSecHeader plain(QStringLiteral("งานล่าสุด"));
    EXPECT_FALSE(plain.linkButton());
    EXPECT_EQ(plain.findChildren<TextLabel*>().size(), 1);

    int calls = 0;
    OvSecHeader linked(QStringLiteral("งานล่าสุด"), QStringLiteral("3 งาน"), QStringLiteral("ดูทั้งหมด"), [&calls] { ++calls; });
    ASSERT_TRUE(linked.linkButton());
    EXPECT_EQ(linked.findChildren<TextLabel*>().size(), 2);
    linked.linkButton()->click();
    EXPECT_EQ(calls, 1);
}

TEST(FitRow, SideBySideWhenAllFitElseStacked)
{
    FitRow row;
    row.setSpacings(10, 4);
    auto* a = new TextLabel(UIText::body, QStringLiteral("ติดต่อ @studio"));
    auto* b = new TextLabel(UIText::body, QStringLiteral("เก็บรูป 60 วัน"));
    row.addWidget(a);
    row.addWidget(b);
    const int together = a->sizeHint().width() + 10 + b->sizeHint().width();
    EXPECT_TRUE(row.fitsRow(together));
    EXPECT_FALSE(row.fitsRow(together - 1));
    EXPECT_EQ(row.heightForWidth(together), std::max(a->sizeHint().height(), b->sizeHint().height()));
    EXPECT_EQ(row.heightForWidth(together - 1), a->sizeHint().height() + 4 + b->sizeHint().height());
    // Never holds its parent wider than its widest widget.
    EXPECT_EQ(row.minimumSizeHint().width(), std::max(a->sizeHint().width(), b->sizeHint().width()));

    row.resize(together - 1, 200);
    row.setVisible(true);
    EXPECT_GT(b->y(), a->y());
    b->hide();
    EXPECT_TRUE(row.fitsRow(a->sizeHint().width()));
}

} // namespace
