/*
 * Checks how blocks of the manual become widgets and what those widgets show. A block goes through
 * the view factory, and the test casts the view to its own class to look at its labels, rows or
 * visibility. The first test takes its blocks from the manual's real topics; the others build
 * small ones by hand. Text conversion and legend colours are also checked directly, without a
 * view.
 */
#include "platform/SettingsStore.h"
#include "tools/manual/Manual.h"
#include "ui/kit/HLine.h"
#include "ui/kit/Palette.h"
#include "ui/kit/TextLabel.h"
#include "ui/manual/ManualBlockView.h"
#include "ui/manual/ManualBullets.h"
#include "ui/manual/ManualPageSnapshot.h"
#include "ui/manual/ManualParagraph.h"
#include "ui/manual/ManualRichLabel.h"
#include "ui/manual/ManualStates.h"
#include "ui/manual/ManualSteps.h"
#include "ui/manual/ManualSubtitle.h"
#include "ui/manual/ManualTip.h"
#include "ui/manual/ManualWebLink.h"
#include "ui/manual/ManualPageActions.h"

#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The view has no parent, so the returned pointer owns it; the casts in the tests only borrow it
// and must not outlive it. The page actions are empty because no test here clicks anything.
std::unique_ptr<ManualBlockView> make(const ManualBlock& b)
{
    return std::unique_ptr<ManualBlockView>(ManualBlockView::make(b, ManualPageActions::none()));
}

// The kind has to be set along with the list, since it is the kind that chooses the view.
ManualBlock steps(QList<ManualStep> list)
{
    ManualBlock b;
    b.kind = ManualBlock::Kind::steps;
    b.steps = std::move(list);
    return b;
}

} // namespace

TEST(ManualBlocks, EveryKindGetsItsView)
{
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("s.json"));
    // Walks the real manual, so a kind is covered only if some topic uses it.
    for (const ManualTopic& t : Manual::topics()) {
        for (const ManualBlock& b : Manual::blocks(t.id)) {
            const auto view = make(b);
            // The name comes from the meta-object, so a view class without its own Q_OBJECT would
            // report its base class and fail here.
            const char* cls = view->metaObject()->className();
            using Kind = ManualBlock::Kind;
            // Stays null for a kind without a case below, and the comparison then fails instead of
            // passing by accident.
            const char* expected = nullptr;
            switch (b.kind) {
            case Kind::text: expected = "ManualParagraph"; break;
            case Kind::steps: expected = "ManualSteps"; break;
            case Kind::bullets: expected = "ManualBullets"; break;
            case Kind::tip: expected = "ManualTip"; break;
            case Kind::states: expected = "ManualStates"; break;
            case Kind::faq: expected = "ManualFAQList"; break;
            case Kind::subtitle: expected = "ManualSubtitle"; break;
            case Kind::guide:
            case Kind::webPage: expected = "ManualWebLink"; break;
            case Kind::ftpLive: expected = "ManualFTPLiveCard"; break;
            }
            EXPECT_STREQ(cls, expected) << t.id.toStdString() << " " << b.id().toStdString();
            EXPECT_EQ(view->block(), b);
        }
    }
}

TEST(ManualBlocks, StepsNumberedWithLinesBetweenAndNoEmptySecondLine)
{
    // Lines stand only between steps, so three steps have two and a single step has none. An empty
    // detail must give no label at all, not an empty one that takes up height.
    const struct {
        QList<ManualStep> list;
        int lines;
        QList<bool> details;
    } cases[] = {
        {{{"หนึ่ง", ""}}, 0, {false}},
        {{{"หนึ่ง", "รายละเอียด"}, {"สอง", ""}, {"สาม", "อีกบรรทัด"}}, 2, {true, false, true}},
    };
    for (const auto& c : cases) {
        const auto view = make(steps(c.list));
        auto* s = qobject_cast<ManualSteps*>(view.get());
        ASSERT_TRUE(s);
        EXPECT_EQ(s->lines().size(), c.lines);
        // Ends the test on a mismatch, because the loop below indexes the rows by the expected
        // count.
        ASSERT_EQ(s->rows().size(), c.details.size());
        for (qsizetype i = 0; i < c.details.size(); ++i)
            EXPECT_EQ(s->rows()[i].detail != nullptr, c.details[i]) << i;
    }
}

// Manual texts show bold runs and keep the loan words whole; headings,
// legend lines and link labels are plain and show "**" as typed.
TEST(ManualBlocks, MarkupOnlyWhereTextsCarryIt)
{
    // The word joiner has no width and forbids a line break where it stands; it is what keeps a
    // loan word in one piece.
    const QChar wj(0x2060);
    // The reader's "<", ">" and "&" are escaped while the bold tags are real, so text in angle
    // brackets shows as typed instead of vanishing as an unknown tag.
    EXPECT_EQ(ManualRichLabel::html("กด **เริ่ม** <ก่อน> & คลาวด์"),
              QString("กด <b>เริ่ม</b> &lt;ก่อน&gt; &amp; คลา") + wj + "ว" + wj + "ด์");

    // Bold and joiner meet in one word here: the joiner falls inside the bold run and must not
    // break the tags.
    auto para = make(ManualBlock::paragraph("ตั้ง **พรีเซ็ต**"));
    EXPECT_EQ(qobject_cast<ManualParagraph*>(para.get())->label()->text(),
              QString("ตั้ง <b>พรี") + wj + "เซ็ต</b>");
    auto tip = make(ManualBlock::tip("**ก** ข"));
    EXPECT_EQ(qobject_cast<ManualTip*>(tip.get())->label()->text(), "<b>ก</b> ข");
    auto sub = make(ManualBlock::subtitle("หัว **ข้อ**"));
    EXPECT_EQ(qobject_cast<ManualSubtitle*>(sub.get())->label()->text(), "หัว **ข้อ**");
    // The format is set outright, as Qt's automatic detection could otherwise take a heading with
    // tags in it for rich text.
    EXPECT_EQ(qobject_cast<ManualSubtitle*>(sub.get())->label()->textFormat(), Qt::PlainText);

    ManualBlock bullets;
    bullets.kind = ManualBlock::Kind::bullets;
    bullets.bullets = {"**ก**", "ข"};
    auto list = make(bullets);
    const auto labels = qobject_cast<ManualBullets*>(list.get())->labels();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), "<b>ก</b>");
}

TEST(ManualBlocks, LegendColoursByMeaning)
{
    EXPECT_EQ(ManualStates::color(ManualColor::green), Palette::green());
    EXPECT_EQ(ManualStates::color(ManualColor::yellow), Palette::yellow());
    EXPECT_EQ(ManualStates::color(ManualColor::orange), Palette::orange());
    EXPECT_EQ(ManualStates::color(ManualColor::red), Palette::red());
}

TEST(ManualBlocks, LinkWithoutTargetDrawsNothing)
{
    const ManualBlock guide = ManualBlock::guide(QString(41, 'a'), "ยาวเกิน");
    auto view = make(guide);
    auto* link = qobject_cast<ManualWebLink*>(view.get());
    // The targets are looked up by block id. Without an entry, refresh hides the link; once one is
    // inserted, the next refresh brings the same widget back.
    ManualPageSnapshot s; // no target for the block
    link->refresh(s);
    EXPECT_TRUE(link->isHidden());
    s.links.insert(guide.id(), QUrl("https://a.example/guide"));
    link->refresh(s);
    EXPECT_FALSE(link->isHidden());
    // A guide's title gets a fixed lead-in, while a web page's title stands alone.
    EXPECT_EQ(ManualWebLink::text(guide), "ดูคู่มือมีรูปบนเว็บ: ยาวเกิน");
    EXPECT_EQ(ManualWebLink::text(ManualBlock::webPage("/terms", "ข้อตกลง")), "ข้อตกลง");
}
