/*
 * Drives the manual page both through its navigation state, as other screens do, and through real
 * mouse and key events, then reads back the state and the widgets. The tests built on ManualRig
 * rely on UIState::changed redrawing the view synchronously, so an expectation can follow directly
 * on a setter or a click. Values written straight into the rig's settings, FTP values or build
 * flag send no such signal: they show after a redraw or the next state change. The helpers turn
 * the widget tree into plain ids, which keeps the expectations independent of the widgets'
 * structure.
 */
#include "ManualRig.h"
#include "ServerRig.h"

#include "cameras/FTPPageInputs.h"
#include "tools/manual/Manual.h"
#include "tools/manual/ManualFTPLiveModel.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/TextLabel.h"
#include "ui/manual/ManualCredRow.h"
#include "ui/manual/ManualFAQList.h"
#include "ui/manual/ManualFTPLiveCard.h"
#include "ui/manual/ManualLink.h"
#include "ui/manual/ManualNav.h"
#include "ui/manual/ManualRoute.h"
#include "ui/manual/ManualToc.h"
#include "ui/manual/ManualTocRow.h"
#include "ui/manual/ManualTopicView.h"
#include "ui/manual/ManualWebLink.h"
#include "ui/kit/UIScale.h"
#include "ui/overview/RouteChain.h"
#include "ui/overview/RouteNodeView.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Finds the first block of the kind on the shown topic. The result is null when the topic has no
// such block and also when the view is not a T, so callers assert on it or know the topic. Each
// topic makes its own block views, so fetch the pointer again after a change of topic.
template <typename T>
T* blockOf(const ManualView& view, ManualBlock::Kind kind)
{
    for (ManualBlockView* b : view.topic()->blocks()) {
        // The kind decides and the search ends at the first match, so a failed cast gives null
        // instead of going on to a later block.
        if (b->block().kind == kind)
            return qobject_cast<T*>(b);
    }
    return nullptr;
}

// The ids of the questions shown open on the page.
QStringList openQuestions(const ManualView& view)
{
    QStringList out;
    for (ManualBlockView* b : view.topic()->blocks()) {
        if (auto* list = qobject_cast<ManualFAQList*>(b)) {
            for (const ManualFAQList::Row& r : list->rows()) {
                // isHidden() reads the widget's own flag, not whether it is on screen, so the
                // result does not depend on its parents being shown.
                if (!r.answers->isHidden())
                    out << r.id;
            }
        }
    }
    return out;
}

// The ids of the rows left by the search, in table order. Filtered rows stay in rows() with their
// hidden flag set, so the size of rows() says nothing about the search.
QStringList shownRows(const ManualToc& toc)
{
    QStringList out;
    for (ManualTocRow* r : toc.rows()) {
        if (!r->isHidden())
            out << r->topic().id;
    }
    return out;
}

// The id of the highlighted row, or a null string when no row is selected, which then fails the
// comparison with any real topic id.
QString selectedRow(const ManualToc& toc)
{
    for (ManualTocRow* r : toc.rows()) {
        if (r->selected())
            return r->topic().id;
    }
    return {};
}

// Types `text` a character at a time, as the keyboard does (Thai too).
void type(QWidget* field, const QString& text)
{
    // The key code is 0, so the character reaches the field through the event's text alone. The
    // loop goes by UTF-16 unit: "สไลด์" is five presses, its vowel and its silencing mark counted
    // separately. sendEvent delivers before it returns, so the query is up to date when this
    // function ends.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

// Keeps the order of the list, so a comparison with shownRows checks the order of the rows as well
// as their presence.
QStringList ids(const QList<ManualTopic>& topics)
{
    QStringList out;
    for (const ManualTopic& t : topics)
        out << t.id;
    return out;
}

} // namespace

// Other screens open the manual through the navigation state; the page then
// shows that topic, highlights it, opens that question and shows every group.
TEST(ManualView, OpensAtTheChosenTopicAndQuestion)
{
    // The status cases go from a title through the lookup that ManualRig hands to UIState, while
    // the FTP cases name topic and question directly. An id that no topic has ("gone") lands on
    // "start" with no question open. An empty open_ means that all questions must be closed.
    const struct {
        const char* name;
        std::function<void(UIState&)> open;
        const char* topic;
        QStringList open_;
    } cases[] = {
        {"status fix link", [](UIState& ui) { ui.showFix(QStringLiteral("ติด Wi-Fi โรงแรม เปิดเบราว์เซอร์ล็อกอินใหม่")); }, "fix",
         {"captive"}},
        {"status fix, FTP title", [](UIState& ui) { ui.showFix(QStringLiteral("ตู้รับไฟล์ FTP เปิดพอร์ตไม่ได้")); }, "fix",
         {"ftpport"}},
        {"FTP page help", [](UIState& ui) { ui.openManual(QStringLiteral("ftpfix"), QStringLiteral("ftpslow")); }, "ftpfix",
         {"ftpslow"}},
        {"FTP page set-up", [](UIState& ui) { ui.openManual(QStringLiteral("ftpcam"), std::nullopt); }, "ftpcam", {}},
        {"stale id", [](UIState& ui) { ui.openManual(QStringLiteral("gone"), std::nullopt); }, "start", {}},
    };
    // Each case gets its own rig, so a question or topic opened by one case cannot satisfy the
    // next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualRig rig;
        // A search is left in place before opening. Without it the checks at the end, for an empty
        // field and a full list, would hold even if opening cleared nothing.
        rig.ui.setManualQuery(QStringLiteral("lightroom"));
        c.open(rig.ui);
        QApplication::processEvents();
        EXPECT_EQ(rig.ui.tab(), Tab::manual);
        EXPECT_EQ(rig.view.topic()->title()->text(), Manual::topic(c.topic).title);
        EXPECT_EQ(selectedRow(*rig.view.toc()), c.topic);
        EXPECT_EQ(openQuestions(rig.view), c.open_);
        // The search was cleared: every topic is listed again.
        EXPECT_EQ(rig.view.toc()->searchField()->text(), "");
        EXPECT_EQ(shownRows(*rig.view.toc()), ids(Manual::topics()));
        EXPECT_EQ(rig.view.toc()->shownGroups(), Manual::groups());
    }
}

// The open question is a single optional id in UIState, which is why opening "paused" closes
// "captive" without the list having to close anything itself. The id is not tied to a topic, so it
// still applies when another topic shows the same question.
TEST(ManualView, QuestionsOpenOneAtATimeAcrossTopics)
{
    ManualRig rig;
    rig.ui.openManual(QStringLiteral("fix"), QStringLiteral("captive"));
    // This pointer stays good through the clicks below, because a redraw of the same topic updates
    // its block views in place.
    auto* list = blockOf<ManualFAQList>(rig.view, ManualBlock::Kind::faq);
    ASSERT_TRUE(list);
    QTest::mouseClick(list->row(QStringLiteral("paused"))->question, Qt::LeftButton);
    EXPECT_EQ(rig.ui.manualFAQ(), QStringLiteral("paused"));
    EXPECT_EQ(openQuestions(rig.view), QStringList({"paused"}));
    // Clicking the open question closes it.
    QTest::mouseClick(list->row(QStringLiteral("paused"))->question, Qt::LeftButton);
    EXPECT_EQ(rig.ui.manualFAQ(), std::nullopt);
    EXPECT_EQ(openQuestions(rig.view), QStringList());

    // A question of the FTP list opened on ftpfix is open on fix as well, where the list shows again.
    rig.ui.openManual(QStringLiteral("ftpfix"), std::nullopt);
    // The list is fetched again since ftpfix has its own block views; the pointer from the fix
    // topic must not be used here.
    auto* ftpList = blockOf<ManualFAQList>(rig.view, ManualBlock::Kind::faq);
    QTest::mouseClick(ftpList->row(QStringLiteral("ftpip"))->question, Qt::LeftButton);
    // setManualTopic keeps the open question, unlike a click on a contents row, which closes it.
    // The check depends on that difference.
    rig.ui.setManualTopic(QStringLiteral("fix"));
    EXPECT_EQ(openQuestions(rig.view), QStringList({"ftpip"}));
}

TEST(ManualView, SearchFieldDrivesTheTableOfContents)
{
    ManualRig rig;
    rig.ui.openManual(QStringLiteral("couple"), QStringLiteral("line"));
    ManualToc& toc = *rig.view.toc();
    // With no query there is nothing to clear, so the button starts hidden.
    EXPECT_TRUE(toc.clearButton()->isHidden());

    const struct {
        QString typed;
        QString shown;      // the rows listed
        QStringList groups; // the group titles listed
        bool note;          // the "nothing found" note
    } cases[] = {
        {"ftp", ids(Manual::search("ftp")).join(' '), {}, false},
        {"พรีเซ็ต", "ftp ftplr ftptest ftpcable", {"โหมด FTP (กล้อง Wi-Fi)"}, false},
        {"สไลด์", "day show", {"เริ่มต้น", "ระหว่างงาน"}, false},
        {"   ", ids(Manual::topics()).join(' '), Manual::groups(), false},
        {"zzzz", "", {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Field and query are both emptied before each case: typed characters are added to what
        // the field already holds, and the query is compared with the typed text as a whole.
        toc.searchField()->clear();
        rig.ui.setManualQuery(QString());
        type(toc.searchField(), c.typed);
        // The state keeps the text exactly as typed. Three blanks stay three blanks in the query,
        // although they list all topics as an empty query does.
        EXPECT_EQ(rig.ui.manualQuery(), c.typed);
        EXPECT_EQ(shownRows(toc).join(' '), c.shown);
        // An empty list here means that the case makes no statement about groups, not that none
        // may show. The "ftp" and "zzzz" cases use this.
        if (!c.groups.isEmpty()) {
            EXPECT_EQ(toc.shownGroups(), c.groups);
        }
        // The note and the rows exclude each other: "zzzz" expects no rows and the note, the other
        // cases expect rows and no note.
        EXPECT_EQ(toc.noResults()->isHidden(), !c.note);
        if (c.note) {
            EXPECT_EQ(toc.noResults()->text(), "ไม่พบหัวข้อที่มีคำว่า “zzzz”");
        }
        // The clear button shows for any text, blanks too.
        EXPECT_FALSE(toc.clearButton()->isHidden());
        // Typing never moves the page or closes its question.
        EXPECT_EQ(rig.ui.manualTopic(), "couple");
        // The question "line" was opened before the loop, so this would notice a search that
        // resets it.
        EXPECT_EQ(rig.ui.manualFAQ(), QStringLiteral("line"));
        EXPECT_EQ(rig.view.topic()->title()->text(), Manual::topic("couple").title);
    }
    QTest::mouseClick(toc.clearButton(), Qt::LeftButton);
    // One click must empty both the state and the field, and bring back the full list of groups.
    EXPECT_EQ(rig.ui.manualQuery(), "");
    EXPECT_EQ(toc.searchField()->text(), "");
    EXPECT_TRUE(toc.clearButton()->isHidden());
    EXPECT_EQ(toc.shownGroups(), Manual::groups());
}

TEST(ManualView, RowsAndNeighbourLinksMoveThroughTheTopics)
{
    ManualRig rig;
    // The reference is kept through all the topic changes below: the navigation row is relabelled
    // for each topic, not replaced.
    ManualNav& nav = *rig.view.topic()->nav();
    // The first topic has no previous link, the last no next one.
    EXPECT_TRUE(nav.previousLink()->isHidden());
    EXPECT_EQ(nav.nextLink()->linkText(), "ถัดไป: ก่อนวันงาน");
    QTest::mouseClick(nav.nextLink(), Qt::LeftButton);
    EXPECT_EQ(rig.ui.manualTopic(), "before");
    EXPECT_EQ(nav.previousLink()->linkText(), "ก่อนหน้า: เริ่มต้น");

    // A question is opened first so that the click on the row has something to close.
    rig.ui.setManualFAQ(QStringLiteral("captive"));
    QTest::mouseClick(rig.view.toc()->row(QStringLiteral("about")), Qt::LeftButton);
    EXPECT_EQ(rig.ui.manualTopic(), "about");
    EXPECT_EQ(rig.ui.manualFAQ(), std::nullopt);
    EXPECT_TRUE(nav.nextLink()->isHidden());
    // "about" is the last topic, so its previous link leads to "fix", the one before it in the
    // list.
    QTest::mouseClick(nav.previousLink(), Qt::LeftButton);
    EXPECT_EQ(rig.ui.manualTopic(), "fix");

    // Only the two illustrated topics draw their route.
    for (const ManualTopic& t : Manual::topics()) {
        // Walks all topics in one view, so a route left showing from "start" or "ftp" would fail
        // at the next topic without one.
        rig.ui.setManualTopic(t.id);
        const bool route = t.id == "ftp" || t.id == "start";
        EXPECT_EQ(rig.view.topic()->route()->isHidden(), !route) << t.id.toStdString();
        if (route) {
            EXPECT_GE(rig.view.topic()->route()->chain()->views().size(), 4);
        }
    }
}

TEST(ManualView, RedrawsUpdateTheTopicInPlace)
{
    ManualRig rig;
    rig.ui.openManual(QStringLiteral("ftpcam"), std::nullopt);
    // The first views carry a mark: a view made later never has it, even at
    // an address the allocator gives again.
    const char* mark = "madeFirst";
    const QList<ManualBlockView*> before = rig.view.topic()->blocks();
    for (ManualBlockView* b : before)
        b->setProperty(mark, true);
    const auto allMarked = [&] {
        const QList<ManualBlockView*> now = rig.view.topic()->blocks();
        return std::all_of(now.begin(), now.end(), [&](ManualBlockView* b) { return b->property(mark).toBool(); });
    };
    // Writing the port redraws nothing by itself. The state changes on the next two lines cause
    // the redraws, and the first of them already carries the new port to the card.
    rig.ftp.ports = QStringLiteral("02121");
    rig.ui.setManualQuery(QStringLiteral("ftp"));
    rig.ui.setFtpShowPassword(true);
    // The sizes are compared too because all_of looks just at the views still present, and would
    // accept a shorter or even an empty list.
    EXPECT_EQ(rig.view.topic()->blocks().size(), before.size());
    EXPECT_TRUE(allMarked());
    EXPECT_EQ(blockOf<ManualFTPLiveCard>(rig.view, ManualBlock::Kind::ftpLive)->port()->value()->text(), "02121");
    // Another topic makes its own views.
    rig.ui.setManualTopic(QStringLiteral("ftplr"));
    const QList<ManualBlockView*> after = rig.view.topic()->blocks();
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [&](ManualBlockView* b) { return b->property(mark).toBool(); }));
    // none_of also holds for an empty list, so this makes sure the new topic really has its views.
    EXPECT_EQ(after.size(), Manual::blocks("ftplr").size());
}

TEST(ManualView, LinksReachTheirCallbacks)
{
    ManualRig rig;
    // Set before the topic is opened, so the redraw that opening causes already reads the new
    // address.
    rig.settings.setValue(QStringLiteral("webURL"), QStringLiteral("https://gallery.example.com/x?y=1"));
    rig.ui.openManual(QStringLiteral("about"), std::nullopt);
    QList<ManualWebLink*> links;
    for (ManualBlockView* b : rig.view.topic()->blocks()) {
        if (auto* l = qobject_cast<ManualWebLink*>(b))
            links << l;
    }
    // Stops here on another count, as the checks below index links[0] and links[1].
    ASSERT_EQ(links.size(), 2);
    for (ManualWebLink* l : links)
        QTest::mouseClick(l->link(), Qt::LeftButton);
    // The links are built from the scheme and host of the gallery address. Its own path and query
    // are dropped: "/x?y=1" appears in neither "/terms" nor "/guide#contact".
    EXPECT_EQ(rig.opened, QList<QUrl>({QUrl("https://gallery.example.com/terms"),
                                       QUrl("https://gallery.example.com/guide#contact")}));
    EXPECT_EQ(links[0]->link()->linkText(), "อ่านข้อตกลงการใช้งานฉบับเต็มบนเว็บ");
    EXPECT_EQ(links[1]->link()->linkText(), "ดูคู่มือมีรูปบนเว็บ: ติดต่อแอดมิน · ส่งรายงาน");
    EXPECT_EQ(links[1]->link()->toolTip(), "https://gallery.example.com/guide#contact");

    // A gallery address that is not a web address hides every link row.
    rig.settings.setValue(QStringLiteral("webURL"), QStringLiteral("ftp://gallery.example.com"));
    // The rig does not listen to the settings, so the changed address needs a redraw by hand. The
    // topic stays the same, which keeps the pointers in links valid.
    rig.redraw();
    for (ManualWebLink* l : links)
        EXPECT_TRUE(l->isHidden());
}

TEST(ManualView, OnlyWebAddressesReachTheBrowser)
{
    QList<QUrl> opened;
    UIState ui({});
    // The FAQ lookup and the copy callback are left empty, since opening an address uses neither
    // of them.
    const ManualPageActions a = ManualPageActions::bind(ui, [&opened](const QUrl& u) { opened << u; }, {});
    for (const char* url : {"https://a.example/guide#x", "http://a.example/terms", "file:///etc/passwd",
                            "javascript:alert(1)", "ftp://a.example/", "https:///nohost"})
        a.openURL(QUrl(url));
    EXPECT_EQ(opened, QList<QUrl>({QUrl("https://a.example/guide#x"), QUrl("http://a.example/terms")}));
}

// The live values follow the FTP server; a port that does not listen is
// never offered to type.
TEST(ManualView, LiveValuesFollowTheServer)
{
    // The order of declaration matters: the model refers to the server and to the rig's state, so
    // it comes last and is destroyed first.
    ServerRig server;
    FTPServer& ftp = server.running();
    ManualRig rig;
    ManualFTPLiveModel model(ftp, rig.ui);
    // The starting values are copied by hand, because the signal connected below reports later
    // changes only.
    rig.ftp = model.values();
    QObject::connect(&model, &ManualFTPLiveModel::changed, &rig.view, [&] {
        rig.ftp = model.values();
        rig.redraw();
    });
    rig.ui.openManual(QStringLiteral("ftpcam"), std::nullopt);
    auto* card = blockOf<ManualFTPLiveCard>(rig.view, ManualBlock::Kind::ftpLive);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->switchWarning()->isHidden());
    EXPECT_EQ(card->address()->value()->text(), "192.168.1.20");
    // The server offers more than one port here, joined by the Thai word for "or".
    EXPECT_TRUE(card->port()->value()->text().contains(" หรือ "));
    // The masked password is eight bullet characters (U+2022).
    EXPECT_EQ(card->password()->value()->text(), QString(8, QChar(0x2022)));
    EXPECT_FALSE(card->subnet()->isHidden());

    // The eye shows the password through the shared flag; copies take the real values.
    QTest::mouseClick(card->eye(), Qt::LeftButton);
    EXPECT_TRUE(rig.ui.ftpShowPassword());
    EXPECT_EQ(card->password()->value()->text(), ftp.password());
    EXPECT_EQ(card->eye()->symbol(), "eye.slash");
    // The password is masked again before copying, so the copy is taken while the row shows
    // bullets and must still be the real value.
    rig.ui.setFtpShowPassword(false);
    QTest::mouseClick(card->password()->copyButton(), Qt::LeftButton);
    QTest::mouseClick(card->address()->copyButton(), Qt::LeftButton);
    EXPECT_EQ(rig.copied, QStringList({ftp.password(), "192.168.1.20"}));
    EXPECT_TRUE(card->port()->copyButton()->isHidden());

    // Switched off: the warning shows and the port row offers nothing to type.
    ftp.setEnabled(false);
    // The switch takes effect through the server and the model's signal, so the text is awaited
    // instead of read at once. The dash stands for a port that is not listening.
    EXPECT_TRUE(testsupport::waitUntil([&] { return card->port()->value()->text() == "—"; }));
    EXPECT_FALSE(card->switchWarning()->isHidden());
    ftp.setEnabled(true);
    EXPECT_TRUE(testsupport::waitUntil([&] { return card->port()->value()->text() != "—"; }));
    EXPECT_TRUE(card->switchWarning()->isHidden());
    // The link to the FTP page selects it.
    QTest::mouseClick(card->ftpPageLink(), Qt::LeftButton);
    EXPECT_EQ(rig.ui.tab(), Tab::ftp);
}

TEST(ManualView, TableOfContentsWidthFollowsThePageWidth)
{
    // The expected widths fit a limit of 1150 times the scale, with 260 above it and 210 below,
    // scaled and rounded. At 1.15 the limit is 1322.5, so 1323 is wide (299) and 1322 narrow. 210
    // × 1.15 falls just under 241.5 in floating point and gives 241, while 210 × 0.85 comes to
    // 178.5 and gives 179.
    const struct {
        int page;
        double scale;
        int toc;
    } cases[] = {{1150, 1.0, 260}, {1149, 1.0, 210}, {1323, 1.15, 299}, {1322, 1.15, 241}, {800, 0.85, 179}};
    for (const auto& c : cases)
        EXPECT_EQ(ManualView::tocWidth(c.page, c.scale), c.toc) << c.page << " at " << c.scale;
}

// A route illustration shows every station's name and label whole, from the
// narrowest the chain may be to its full width and at every text size: a
// label that does not fit on one line goes on to the next.
TEST(ManualView, RouteLabelsShowWholeAtEveryWidthAndSize)
{
    for (const double scale : {UIScale::minimum, 1.0, UIScale::maximum}) {
        // The scale is shared by the whole process. It is set before the route is built and put
        // back after the loops, so later tests measure at 1.0.
        UIScale::shared().setFactor(scale);
        for (const auto& [topic, stops] : {std::pair{"ftp", Manual::ftpRouteDemo()}, std::pair{"start", Manual::webRouteDemo()}}) {
            ManualRoute route;
            route.set(stops);
            route.show();
            QApplication::processEvents();
            RouteChain& chain = *route.chain();
            const int narrowest = chain.minimumSizeHint().width();
            for (const int width : {narrowest, narrowest + 40, chain.sizeHint().width()}) {
                // The narrow widths wrap labels and need more height, so the chain gets the height
                // for its width, but at least its preferred one. With too little height the test
                // would report cuts of its own making.
                chain.resize(width, std::max(chain.heightForWidth(width), chain.sizeHint().height()));
                QApplication::processEvents();
                for (RouteNodeView* node : chain.views()) {
                    for (TextLabel* text : node->findChildren<TextLabel*>()) {
                        // The label's top left corner in the chain's coordinates, so that it can
                        // be compared with chain.rect() however deeply the label is nested.
                        const QRect inChain(text->mapTo(&chain, QPoint()), text->size());
                        // Both halves are needed: a label may show its whole text inside its own
                        // rectangle and still stick out of the chain.
                        EXPECT_TRUE(text->shownWhole() && chain.rect().contains(inChain))
                            << topic << " " << text->text().toStdString() << " at " << width << " px, " << scale;
                    }
                }
            }
        }
    }
    UIScale::shared().setFactor(1.0);
}

// The page shows the texts of the build it runs in: a build without the
// plug-in its start topic's own lead and route, and finds its own words.
TEST(ManualView, PageFollowsTheBuild)
{
    for (const bool carried : {true, false}) {
        ManualRig rig;
        // The rig's constructor has already drawn once with the plug-in. The flag takes effect
        // with the redraw that the next state change causes.
        rig.pluginCarried = carried;
        rig.ui.setManualQuery(QStringLiteral("segment photos"));
        rig.ui.setManualTopic(QStringLiteral("start"));
        // The snapshot is made directly as well, so its parts can be compared with Manual's
        // answers for this build; the view is checked through the route's first station.
        const ManualPageSnapshot s = ManualPageAdapter::make(rig.ui, rig.ftp, rig.settings, carried);
        EXPECT_EQ(s.lead, Manual::lead(QStringLiteral("start"), carried)) << carried;
        EXPECT_EQ(s.route, Manual::webRouteDemo(carried)) << carried;
        EXPECT_EQ(s.blocks, Manual::blocks(QStringLiteral("start"), carried)) << carried;
        // The searched words occur just in the texts of the build with the plug-in, so the same
        // query finds nothing in the other one.
        EXPECT_EQ(s.results.isEmpty(), !carried) << carried;
        EXPECT_EQ(rig.view.topic()->route()->chain()->views().value(0)->node().name,
                  carried ? QStringLiteral("Lightroom") : QStringLiteral("กล้อง"));
        // Its own contents, FTP route and titles too.
        rig.ui.setManualQuery(QString());
        rig.ui.setManualTopic(QStringLiteral("ftptest"));
        // The query is empty by now, which makes the results equal to the full list of topics of
        // this build.
        const ManualPageSnapshot ftp = ManualPageAdapter::make(rig.ui, rig.ftp, rig.settings, carried);
        EXPECT_EQ(ftp.topics, Manual::topics(carried)) << carried;
        EXPECT_EQ(ftp.results, Manual::topics(carried)) << carried;
        // Without the plug-in the set-up has one step fewer: the test step moves from ④ to ③, and
        // the topic before it is "ftplr" instead of "ftpplugin".
        EXPECT_EQ(ftp.topic.title, carried ? QStringLiteral("④ ทดสอบ 1 รูป") : QStringLiteral("③ ทดสอบ 1 รูป"));
        EXPECT_EQ(ftp.previous.value_or(ManualTopic{}).id, carried ? "ftpplugin" : "ftplr");
        rig.ui.setManualTopic(QStringLiteral("ftp"));
        EXPECT_EQ(ManualPageAdapter::make(rig.ui, rig.ftp, rig.settings, carried).route, Manual::ftpRouteDemo(carried));
        // value(2) gives a default node for a route that is too short, so the comparison fails
        // instead of reading past the end.
        EXPECT_EQ(Manual::ftpRouteDemo(carried).value(2).name, carried ? QStringLiteral("Lightroom") : QStringLiteral("คลาวด์"));
    }
}
