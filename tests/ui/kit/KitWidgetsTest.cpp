/*
 * Checks the kit's widgets and fonts by what can be measured from outside: size hints, glyph runs,
 * grabbed pixels, selected text and the clipboard. Text size is a single factor in
 * UIScale::shared(), so setting it reaches widgets already built as well as later ones, and tests
 * that change it use a fixture that puts it back. The pixel and mouse helpers serve the label
 * tests, which draw a label, act on it and compare the result. The clipboard is shared too, by the
 * path and selection tests. Widgets and fonts need a running QApplication before these tests
 * start.
 */
#include "ui/kit/Icons.h"
#include "ui/kit/IconTile.h"
#include "ui/kit/KitFont.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/FitRow.h"
#include "ui/kit/OvButton.h"
#include "ui/kit/OvSecHeader.h"
#include "ui/kit/Palette.h"
#include "ui/kit/PathCopyRow.h"
#include "ui/kit/TextLabel.h"
#include "ui/kit/TextSizeControl.h"
#include "ui/kit/TextSizeSettings.h"
#include "ui/kit/UIScale.h"
#include "ui/kit/WarnButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

struct KitWidgets : ::testing::Test {
    // Runs after the test body's own widgets are gone, and also when an ASSERT leaves the body
    // early, so the next test starts at factor 1.0.
    ~KitWidgets() override { UIScale::shared().setFactor(1.0); }
};

// Every symbol the screens use draws as one glyph of the icon font: a
// misspelt ligature name would draw its letters instead.
TEST(IconTable, EverySymbolIsOneGlyphOfTheIconFont)
{
    const QFont font = KitFont::icons(20, 1.0);
    // QFontInfo reports the font really matched, not the one asked for. If the icon font did not
    // load, the test stops here instead of failing once for each symbol.
    ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("Material Icons"));
    for (const QString& symbol : Icons::symbols()) {
        // Shapes the name as text would be drawn, which is where ligatures are formed. A name that
        // forms none gives about one glyph per letter, so the sum below exceeds 1.
        QTextLayout layout(Icons::material(symbol), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int glyphs = 0;
        for (const QGlyphRun& run : layout.glyphRuns())
            glyphs += static_cast<int>(run.glyphIndexes().size());
        EXPECT_EQ(glyphs, 1) << symbol.toStdString() << " -> " << Icons::material(symbol).toStdString();
    }
    // An unknown symbol still gets a drawable name, so a wrong key shows a question mark icon and
    // not raw letters.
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
        // Glyph 0 is the font's "missing character" box. The layout makes a separate run for each
        // font it falls back to, so fallback fonts are checked as well as the one requested.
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
    // Measured at factor 1.0. The same three objects are measured again after the change, so a
    // widget that reads the factor only in its constructor fails.
    const double before = label.font().pointSizeF();
    const int buttonWidth = button.sizeHint().width();
    UIScale::shared().setFactor(1.3);
    EXPECT_NEAR(label.font().pointSizeF(), before * 1.3, 0.01);
    // The tile was built with side 40, and 40 × 1.3 = 52.
    EXPECT_EQ(tile.sizeHint(), QSize(52, 52));
    EXPECT_GT(button.sizeHint().width(), buttonWidth);
}

TEST_F(KitWidgets, TextSizeControlFollowsTheLimits)
{
    TextSizeControl control;
    // The control already exists when the factor changes, so its keys have to follow the shared
    // factor and not only their own clicks.
    UIScale::shared().setFactor(0.85);
    EXPECT_FALSE(control.smallerKey()->isEnabled());
    EXPECT_TRUE(control.biggerKey()->isEnabled());
    UIScale::shared().setFactor(1.45);
    EXPECT_FALSE(control.biggerKey()->isEnabled());
    EXPECT_EQ(control.percentKey()->text(), QStringLiteral("145%"));
    // The percent key doubles as the reset: from 1.45 it returns to 1.0, and one press of the
    // bigger key then goes to 1.15.
    control.percentKey()->click();
    EXPECT_DOUBLE_EQ(UIScale::shared().factor(), 1.0);
    control.biggerKey()->click();
    EXPECT_DOUBLE_EQ(UIScale::shared().factor(), 1.15);
}

TEST_F(KitWidgets, TextSizeSettingsNamesThePresetOrTheCustomSize)
{
    TextSizeSettings block;
    UIScale::shared().setFactor(1.3);
    // currentLine() is static and works from the shared factor, so it needs no block. 1.3 matches
    // a preset and gets its name; 1.07 below matches none and is worded as a custom size with the
    // way back.
    EXPECT_EQ(TextSizeSettings::currentLine(), QStringLiteral("ตอนนี้: ใหญ่มาก (130%)"));
    UIScale::shared().setFactor(1.07);
    EXPECT_EQ(TextSizeSettings::currentLine(),
              QStringLiteral("ตอนนี้: กำหนดเอง 107% · กดเลือกขนาดด้านล่าง หรือ Ctrl+0 กลับขนาดปกติ"));
    // The first chip is 0.9, not the 0.85 at which the smaller key of TextSizeControl goes dead.
    block.chips().at(0)->click();
    EXPECT_DOUBLE_EQ(UIScale::shared().factor(), 0.9);
}

TEST(PathCopy, CopiesTheFullPathWhileShowingTheShortOne)
{
    PathCopyRow row;
    row.set(QStringLiteral("/home/user/Library/Modules"), QStringLiteral("~/Library/Modules"));
    row.copy();
    // The short form is for display only: a pasted "~" would not be expanded by most programs, so
    // the clipboard must hold the full path.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("/home/user/Library/Modules"));
}

} // namespace

namespace {

TEST(OvSecHeader, LinkOnlyWhenGivenAndItCallsTheAction)
{
    OvSecHeader plain(QStringLiteral("งานล่าสุด"));
    EXPECT_FALSE(plain.linkButton());
    // Only the title is a TextLabel here. The second header below has two, title and detail, so
    // the link is not counted among them and no empty detail label is made.
    EXPECT_EQ(plain.findChildren<TextLabel*>().size(), 1);

    // Declared before the header because the action holds a reference to it.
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
    // The first number is the gap between widgets side by side, the second the gap between stacked
    // ones, as the sums below use them.
    row.setSpacings(10, 4);
    auto* a = new TextLabel(UIText::body, QStringLiteral("ติดต่อ @studio"));
    auto* b = new TextLabel(UIText::body, QStringLiteral("เก็บรูป 60 วัน"));
    row.addWidget(a);
    row.addWidget(b);
    // The least width at which both stand in one row, gap included. One pixel less must stack
    // them, which pins the limit exactly.
    const int together = a->sizeHint().width() + 10 + b->sizeHint().width();
    EXPECT_TRUE(row.fitsRow(together));
    EXPECT_FALSE(row.fitsRow(together - 1));
    EXPECT_EQ(row.heightForWidth(together), std::max(a->sizeHint().height(), b->sizeHint().height()));
    EXPECT_EQ(row.heightForWidth(together - 1), a->sizeHint().height() + 4 + b->sizeHint().height());
    // Never holds its parent wider than its widest widget.
    EXPECT_EQ(row.minimumSizeHint().width(), std::max(a->sizeHint().width(), b->sizeHint().width()));

    row.resize(together - 1, 200);
    // A hidden widget receives its resize only when shown, so the children's positions are read
    // after this.
    row.setVisible(true);
    EXPECT_GT(b->y(), a->y());
    b->hide();
    // A hidden widget takes neither its width nor the gap of 10, so the width of the first one
    // alone is enough.
    EXPECT_TRUE(row.fitsRow(a->sizeHint().width()));
}

} // namespace

// Every button look keeps its height and margins at any text size, and a
// longer label only makes the button wider.
TEST_F(KitWidgets, ButtonLooksKeepTheirHeightAndGrowWithTheLabel)
{
    UIScale::shared().setFactor(1.3);
    const struct {
        const char* name;
        std::function<QAbstractButton*(const QString&)> make;
        // Height at factor 1.0, before scaling.
        double height;
    } cases[] = {
        {"warn", [](const QString& t) { return new WarnButton(QStringLiteral("play.fill"), t); }, 32},
        {"primary", [](const QString& t) { return new OvButton(QStringLiteral("qrcode"), t, true); }, 38},
        {"small", [](const QString& t) { return new OvButton(QString(), t, false, true); }, 30},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QAbstractButton> shortOne(c.make(QStringLiteral("เปิด")));
        std::unique_ptr<QAbstractButton> longOne(c.make(QStringLiteral("เปิดส่งรูปทั้งหมดตอนนี้")));
        // Heights round up to whole pixels: 32 × 1.3 = 41.6 gives 42, 38 × 1.3 = 49.4 gives 50,
        // and 30 × 1.3 gives 39.
        EXPECT_EQ(shortOne->sizeHint().height(), int(std::ceil(c.height * 1.3))) << c.name;
        EXPECT_EQ(longOne->sizeHint().height(), shortOne->sizeHint().height()) << c.name;
        EXPECT_GT(longOne->sizeHint().width(), shortOne->sizeHint().width()) << c.name;
        // With the minimum equal to the hint, a layout cannot squeeze the button until its label
        // is cut.
        EXPECT_EQ(longOne->minimumSizeHint(), longOne->sizeHint()) << c.name;
    }
    // The warning button: 14 × 1.3 = 18.2 on each side of its label.
    WarnButton plain(QString(), QStringLiteral("เปิดส่ง"));
    const double label = QFontMetricsF(KitFont::sized(14, 1.3, QFont::DemiBold)).horizontalAdvance(QStringLiteral("เปิดส่ง"));
    EXPECT_NEAR(plain.sizeHint().width(), label + 2 * 18.2, 2);
    // A symbol-only link is a square a fifth larger than its symbol.
    std::unique_ptr<LinkButton> icon(LinkButton::icon(QStringLiteral("doc.on.doc"), 14));
    // 14 × 1.2 × 1.3 = 21.84, with one pixel allowed for rounding.
    EXPECT_NEAR(icon->sizeHint().height(), 14 * 1.2 * 1.3, 1);
    UIScale::shared().setFactor(1.0);
}

// A shrinking label draws smaller before it is cut; a typed one never cuts
// and takes a second line once even the smallest size is too wide.
TEST_F(KitWidgets, ShrinkingAndTypedLabels)
{
    TextLabel title(34, QFont::Bold, QStringLiteral("Nikon Z6III Mirrorless"));
    // 0.7 is the smallest scale the text may be drawn at; a label narrower than that allows is
    // cut.
    title.shrink(0.7);
    const int full = title.sizeHint().width();
    title.resize(full, title.sizeHint().height());
    EXPECT_DOUBLE_EQ(title.shownScale(), 1.0);
    title.resize(full * 8 / 10, title.height());
    // At 80% of the width the text needs a scale near 0.8. That is above the floor of 0.7, so it
    // shrinks and still shows whole.
    EXPECT_LT(title.shownScale(), 0.85);
    EXPECT_TRUE(title.shownWhole());
    // Half the width would need 0.5, so the scale stops at 0.7 and the rest is cut.
    title.resize(full / 2, title.height());
    EXPECT_DOUBLE_EQ(title.shownScale(), 0.7);
    EXPECT_FALSE(title.shownWhole()) << "cut past its least size";
    EXPECT_TRUE(title.elides());

    TextLabel value(30, QFont::DemiBold, QStringLiteral("192.168.100.200"));
    value.shrink(0.55)->typed();
    EXPECT_FALSE(value.elides());
    const int one = value.heightForWidth(value.sizeHint().width());
    // 60% of the width needs a scale of about 0.6, still above the floor of 0.55.
    EXPECT_EQ(value.heightForWidth(value.sizeHint().width() * 6 / 10), one) << "shrunk, still one line";
    // A third of the width would need 0.33. At the floor of 0.55 the text is about 1.65 label
    // widths long, so it must break.
    EXPECT_GT(value.heightForWidth(value.sizeHint().width() / 3), one) << "broken onto a second line";
    value.resize(value.sizeHint().width() / 3, value.heightForWidth(value.sizeHint().width() / 3));
    EXPECT_TRUE(value.shownWhole());
}

namespace {

// The label drawn as it shows on screen.
QImage drawn(QWidget& widget)
{
    // grab() renders the widget into a pixmap of its own, so windows lying on top do not affect
    // the pixels.
    return widget.grab().toImage();
}

int changedPixels(const QImage& a, const QImage& b)
{
    // Only the area common to both images is compared, so a difference in size is not counted.
    // Callers compare the same label at an unchanged size.
    int changed = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            changed += a.pixel(x, y) != b.pixel(x, y);
    }
    return changed;
}

void mouse(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    // A move carries no button of its own, only those held. For a release the caller passes none
    // held, since Qt leaves the released button out of that set.
    QMouseEvent event(type, at, to->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    // Delivered before the call returns, so the event can live on the stack and the caller can
    // check the label straight away.
    QApplication::sendEvent(to, &event);
}

} // namespace

// A value the user may select shows the selection, also where the label
// draws the text itself (smaller, broken onto lines, or cut in the middle),
// and a drag from its first to its last drawn character copies the whole text.
TEST_F(KitWidgets, SelectionOfLabelsThatDrawTheirOwnText)
{
    struct Case {
        const char* name;
        std::function<TextLabel*()> make;
        double part; // of the full width the label is given
    };
    const QString ip = QStringLiteral("192.168.100.200");
    // The share of the width picks how the label draws. With a floor of 0.55, 0.7 gives one
    // smaller line and 0.35 gives two lines; the title's floor is 0.7, so 0.5 both shrinks and
    // cuts it.
    const QList<Case> cases{
        {"value at full size", [&] { return (new TextLabel(30, QFont::DemiBold, ip))->shrink(0.55)->typed()->selectable(); }, 1.0},
        {"value drawn smaller", [&] { return (new TextLabel(30, QFont::DemiBold, ip))->shrink(0.55)->typed()->selectable(); }, 0.7},
        {"value on two lines", [&] { return (new TextLabel(30, QFont::DemiBold, ip))->shrink(0.55)->typed()->selectable(); }, 0.35},
        {"title drawn smaller and cut", [] {
             return (new TextLabel(34, QFont::Bold, QStringLiteral("Nikon Z6III Mirrorless")))->shrink(0.7)->selectable();
         }, 0.5},
        {"address cut in the middle", [] {
             return (new TextLabel(14, QFont::Normal, QStringLiteral("http://192.168.1.40:2122/check?from=phone")))
                 ->design(KitFont::Design::mono)->elide(Qt::ElideMiddle)->selectable();
         }, 0.5},
    };
    for (const Case& c : cases) {
        QWidget window;
        TextLabel* label = c.make();
        // The window owns the label from here and deletes it at the end of each pass.
        label->setParent(&window);
        const int width = int(label->sizeHint().width() * c.part);
        // A value that may break gets the height its lines need at this width; otherwise the
        // second line would lie outside the label and the drag could not reach it.
        const int height = label->hasHeightForWidth() ? label->heightForWidth(width) : label->sizeHint().height();
        label->setGeometry(0, 0, width, height);
        window.resize(width, height);
        window.show();
        const QString whole = label->text();

        const QImage plain = drawn(*label);
        label->setSelection(0, int(whole.size()));
        // A threshold well above zero, so that a few stray pixels do not pass for a highlight.
        EXPECT_GT(changedPixels(plain, drawn(*label)), 100) << c.name;

        label->setSelection(0, 0);
        // Clearing must restore the exact picture: no highlight left behind and no shift of the
        // text from drawing it another way.
        EXPECT_EQ(changedPixels(plain, drawn(*label)), 0) << c.name;
        // Drags from the top left to the bottom right corner, which covers the second line where
        // there is one. In the cut cases the copied text must still include the characters that
        // are not drawn.
        mouse(label, QEvent::MouseButtonPress, QPoint(0, 2), Qt::LeftButton);
        mouse(label, QEvent::MouseMove, QPoint(width - 1, height - 2), Qt::LeftButton);
        mouse(label, QEvent::MouseButtonRelease, QPoint(width - 1, height - 2), Qt::NoButton);
        EXPECT_EQ(label->selectedText().toStdString(), whole.toStdString()) << c.name;
        // Several cases share the same address, so without this a copy left by the previous case
        // could pass for this one.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), whole.toStdString()) << c.name;
    }
}

// A double click takes the word under the pointer as drawn: an address is
// one word, the words of a title each their own.
TEST_F(KitWidgets, DoubleClickTakesTheWordAsDrawn)
{
    QWidget window;
    auto* value = (new TextLabel(30, QFont::DemiBold, QStringLiteral("192.168.100.200")))->shrink(0.55)->typed()->selectable();
    auto* title = (new TextLabel(34, QFont::Bold, QStringLiteral("Nikon Z6III")))->shrink(0.7)->selectable();
    int y = 0;
    for (TextLabel* label : {value, title}) {
        label->setParent(&window);
        // At 70% of the full width the text is drawn smaller, so a hit test that measured
        // characters at full size would find the wrong place.
        label->setGeometry(0, y, label->sizeHint().width() * 7 / 10, label->sizeHint().height());
        y += label->height();
    }
    window.resize(400, y);
    window.show();
    const auto doubleClick = [](TextLabel* label, int x) {
        const QPoint at(x, label->height() / 2);
        // The order Qt delivers for a real double click: the second press arrives as
        // MouseButtonDblClick, after a complete first click.
        mouse(label, QEvent::MouseButtonPress, at, Qt::LeftButton);
        mouse(label, QEvent::MouseButtonRelease, at, Qt::NoButton);
        mouse(label, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        mouse(label, QEvent::MouseButtonRelease, at, Qt::NoButton);
        return label->selectedText().toStdString();
    };
    // The point falls well inside the address, past some of its dots, so dots must not end the
    // word.
    EXPECT_EQ(doubleClick(value, value->width() * 3 / 4), "192.168.100.200");
    EXPECT_EQ(doubleClick(title, title->width() - 4), "Z6III");
    EXPECT_EQ(doubleClick(title, 4), "Nikon");
}

// A label that may be drawn smaller or cut never asks for more room than
// its whole text: a one-digit figure stands as close to its unit as a long one.
TEST_F(KitWidgets, ShortTextsAskForNoMoreThanTheirWidth)
{
    // Functions rather than finished labels, so each label is built under the factor being tested.
    const QList<std::pair<const char*, std::function<TextLabel*()>>> cases{
        {"shrinking", [] { return (new TextLabel(46, QFont::DemiBold, QStringLiteral("9")))->shrink(0.6); }},
        {"shrinking value", [] { return (new TextLabel(30, QFont::DemiBold, QStringLiteral("1")))->shrink(0.55)->typed(); }},
        {"cut", [] { return (new TextLabel(14, QFont::Normal, QStringLiteral("1")))->elide(Qt::ElideRight); }},
    };
    for (const auto& [name, make] : cases) {
        for (const double s : {UIScale::minimum, 1.0, UIScale::maximum}) {
            UIScale::shared().setFactor(s);
            std::unique_ptr<TextLabel> label(make());
            // Guards against a fixed minimum width meant for long texts, which would push a lone
            // digit away from its unit.
            EXPECT_LE(label->minimumSizeHint().width(), label->sizeHint().width()) << name << " at " << s;
        }
    }
}

// The faint colour of marks between texts follows a change of look.
// Rows of `image` holding ink (not the colour of its top-right corner):
// the first and the last, {-1, -1} when none.
std::pair<int, int> inkRows(const QImage& image)
{
    // The corner stands for the background, so no ink may reach it. The caller keeps the right
    // edge free for this.
    const QRgb ground = image.pixel(image.width() - 1, 0);
    std::pair<int, int> rows{-1, -1};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != ground) {
                // The first row is set once, while the last moves down with each row holding ink:
                // ink in rows 3 to 9 gives {3, 9}.
                rows = {rows.first < 0 ? y : rows.first, y};
                break;
            }
        }
    }
    return rows;
}

// A label at the height it asks for holds all the ink of its text: the
// underscore of "FTP_IN" in a monospace path, descenders, Thai marks below
// the line from the fallback font, at the smallest, default and largest text
// size. The same text drawn with room all round gives the ink to expect.
TEST_F(KitWidgets, LabelsHoldTheInkBelowTheirBaseline)
{
    const auto mono = KitFont::Design::mono;
    const QList<std::pair<const char*, std::function<TextLabel*()>>> cases{
        {"monospace path cut in the middle", [=] {
             return (new TextLabel(15, QFont::Medium, QStringLiteral("/root/Pictures/FTP_IN")))->design(mono)->elide(Qt::ElideMiddle);
         }},
        {"monospace descenders", [=] {
             return (new TextLabel(14, QFont::Normal, QStringLiteral("gjpqy_")))->design(mono)->elide(Qt::ElideMiddle);
         }},
        {"monospace Thai path", [=] {
             return (new TextLabel(15, QFont::Medium, QStringLiteral("/home/ญาติ/ฎีกา_ปฏิภูมิ")))->design(mono)->elide(Qt::ElideMiddle);
         }},
        {"plain descenders", [] {
             return (new TextLabel(14, QFont::Normal, QStringLiteral("gjpqy_ งานภูเขา")))->elide(Qt::ElideRight);
         }},
        {"typed user name", [=] {
             return (new TextLabel(15, QFont::Normal, QStringLiteral("ftp_user_gjpq")))->design(mono)->shrink(0.55)->typed();
         }},
        {"monospace drawn by QLabel", [=] {
             return (new TextLabel(14, QFont::Normal, QStringLiteral("FTP_IN gjpqy")))->design(mono);
         }},
    };
    for (const double size : {0.85, 1.0, 1.45}) {
        UIScale::shared().setFactor(size);
        for (const auto& [name, make] : cases) {
            QWidget window;
            TextLabel* label = make();
            label->setParent(&window);
            // The extra 20 pixels keep the text at full size and uncut, and leave the top right
            // corner empty for inkRows.
            const int width = label->sizeHint().width() + 20;
            label->setGeometry(0, 0, width, label->hasHeightForWidth() ? label->heightForWidth(width) : label->sizeHint().height());
            window.resize(label->size());
            window.show();
            const auto shown = inkRows(label->grab().toImage());

            // Three label heights, with the text starting one height down, so ink that rises above
            // or hangs below its line is not clipped.
            QImage room(width, label->height() * 3, QImage::Format_RGB32);
            room.fill(Qt::white);
            // Uses the label's own font, which already carries the text size, so both drawings
            // have the same glyphs.
            QTextLayout layout(label->text(), label->font());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            QPainter painter(&room);
            painter.setPen(Qt::black);
            layout.draw(&painter, QPointF(0, label->height()));
            painter.end();
            const auto whole = inkRows(room);

            // An empty image gives {-1, -1}, whose span of 0 would look like a valid single row
            // below.
            ASSERT_GE(shown.first, 0) << name;
            // Compares spans, not row numbers, because the text starts at different heights in the
            // two images. Ink clipped at the label's edge makes its span shorter.
            EXPECT_EQ(shown.second - shown.first, whole.second - whole.first)
                << name << " at " << size << ": rows " << shown.first << ".." << shown.second << " of "
                << label->height() << " drawn";
        }
    }
}

TEST_F(KitWidgets, TertiaryTextFollowsTheLook)
{
    QWidget window;
    auto* mark = (new TextLabel(15, QFont::Normal, QStringLiteral("·")))->tertiary();
    mark->setParent(&window);
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(36, 36, 38));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 240));
    dark.setColor(QPalette::PlaceholderText, QColor(235, 235, 245, 150));
    for (const QPalette& look : {window.palette(), dark}) {
        // Set on the window only, so the label has to pick the change up through its parent.
        window.setPalette(look);
        // Read through whatever role the label paints its text with, so the check follows the
        // colour in use.
        const QColor shown = mark->palette().color(mark->foregroundRole());
        EXPECT_EQ(shown, Palette::from(look).tertiary) << shown.name(QColor::HexArgb).toStdString();
        // Tertiary text must stay fainter than secondary in both looks, and the difference lies in
        // the alpha.
        EXPECT_LT(shown.alphaF(), Palette::from(look).secondary.alphaF());
    }
}
