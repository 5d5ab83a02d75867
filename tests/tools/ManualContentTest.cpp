#include "platform/SettingsStore.h"
#include "tools/manual/Manual.h"
#include "tools/manual/ManualContent.h"
#include "tools/manual/ManualSearch.h"
#include "tools/OnboardingSnapshot.h"
#include "web/PDPA.h"

#include <QTemporaryDir>

#include <algorithm>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Kind = ManualBlock::Kind;

// A short picture of a block list: each block's kind, with the number of
// entries for lists ("steps6 guide tip faq16").
QString shape(const QList<ManualBlock>& blocks)
{
    QStringList out;
    for (const ManualBlock& b : blocks) {
        switch (b.kind) {
        case Kind::text: out << "text"; break;
        case Kind::steps: out << QStringLiteral("steps%1").arg(b.steps.size()); break;
        case Kind::bullets: out << QStringLiteral("bullets%1").arg(b.bullets.size()); break;
        case Kind::tip: out << "tip"; break;
        case Kind::states: out << QStringLiteral("states%1").arg(b.states.size()); break;
        case Kind::faq: out << QStringLiteral("faq%1").arg(b.faq.size()); break;
        case Kind::subtitle: out << "subtitle"; break;
        case Kind::guide: out << "guide"; break;
        case Kind::webPage: out << "page"; break;
        case Kind::ftpLive: out << "ftpLive"; break;
        }
    }
    return out.join(' ');
}

// Every string of a block that is shown through the bold markup.
QStringList markedTexts(const ManualBlock& b)
{
    QStringList out;
    if (b.kind == Kind::text || b.kind == Kind::tip)
        out << b.text;
    for (const ManualStep& s : b.steps)
        out << s.title << s.detail;
    out << b.bullets;
    for (const ManualFAQ& f : b.faq)
        out << f.a;
    return out;
}

QStringList questionIds(const QList<ManualFAQ>& list)
{
    QStringList out;
    for (const ManualFAQ& f : list)
        out << f.id;
    return out;
}

// Every question shown on a topic, in order.
QList<ManualFAQ> questionsOn(const QString& topic, bool pluginCarried = true)
{
    QList<ManualFAQ> out;
    for (const ManualBlock& b : Manual::blocks(topic, pluginCarried))
        out << b.faq;
    return out;
}

struct TempSettings {
    QTemporaryDir dir;
    SettingsStore store{dir.filePath("settings.json")};
};

} // namespace

TEST(ManualContent, BuiltInFilesReadWithoutProblems)
{
    const ManualContent c = ManualContent::load(ManualContent::builtInFiles(), "v1");
    EXPECT_EQ(c.problems, QStringList());
    EXPECT_EQ(c.groups.size(), 5);
    EXPECT_EQ(c.topics.size(), 19);
}

TEST(ManualContent, ReaderNamesWhatItCannotRead)
{
    QTemporaryDir dir;
    const auto write = [&dir](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString broken = write("broken.json", "{\"group\": ");
    const QString odd = write("odd.json", R"({"group": "g", "topics": [{"id": "t", "title": "T", "symbol": "s",
        "blocks": [{"video": "x"}, {"faq": "nolist"}, {"faq": [], "shared": ["nope"]},
                   {"states": [{"color": "purple", "name": "n", "meaning": "m"}]}, {"tip": ""}]}]})");
    const ManualContent c = ManualContent::load({broken, odd, dir.filePath("missing.json")}, "v1");
    const QString all = c.problems.join('\n');
    for (const char* expected : {"broken.json", "unknown block video", "no question list nolist", "no shared question nope",
                                 "unknown colour purple", "empty block", "missing.json: cannot be opened"})
        EXPECT_TRUE(all.contains(expected)) << expected << "\n" << all.toStdString();
    // What could be read is kept.
    ASSERT_EQ(c.topics.size(), 1);
    EXPECT_EQ(shape(c.topics[0].blocks), "faq0 faq0 states1 tip");
}

// One file read for a build with the plug-in and for one without: each entry
// that has another form without the plug-in takes it there, and entries for
// one kind of build are left out of the other.
TEST(ManualContent, ReaderPicksTheTextsOfTheBuild)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("two.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"group": "g", "questions": {"legacy": [{"id": "q", "q": "Q", "a": ["a1"], "aWithoutPlugin": ["b1", "b2"]}]},
        "topics": [{"id": "t", "title": "T", "symbol": "s", "lead": "with", "leadWithoutPlugin": "without",
        "route": [{"name": "A", "symbol": "a", "label": "1"}], "routeWithoutPlugin": [{"name": "B", "symbol": "b", "label": "2"}],
        "blocks": [
          {"steps": [{"title": "s1", "detail": "d1"},
                     {"title": "s2", "detail": "d2", "withoutPlugin": {"title": "n2", "detail": ""}},
                     {"title": "s3", "only": "withPlugin"}]},
          {"bullets": ["b1", {"text": "b2", "withoutPlugin": "n2"}, {"text": "b3", "only": "withoutPlugin"}]},
          {"tip": "only with", "only": "withPlugin"},
          {"faq": "legacy"},
          {"tip": "odd", "only": "sometimes"}]}]})");
    f.close();
    const auto steps = [](const ManualBlock& b) {
        QStringList out;
        for (const ManualStep& st : b.steps)
            out << st.title + "/" + st.detail;
        return out;
    };
    const ManualContent with = ManualContent::load({f.fileName()}, "v1", true);
    ASSERT_EQ(with.topics.size(), 1);
    const ManualContent::Topic& w = with.topics[0];
    EXPECT_EQ(w.lead, "with");
    EXPECT_EQ(w.route.value(0).name, "A");
    EXPECT_EQ(shape(w.blocks), "steps3 bullets2 tip faq1");
    EXPECT_EQ(steps(w.blocks[0]), QStringList({"s1/d1", "s2/d2", "s3/"}));
    EXPECT_EQ(w.blocks[1].bullets, QStringList({"b1", "b2"}));
    EXPECT_EQ(w.blocks[3].faq.value(0).a, QStringList({"a1"}));

    const ManualContent without = ManualContent::load({f.fileName()}, "v1", false);
    ASSERT_EQ(without.topics.size(), 1);
    const ManualContent::Topic& n = without.topics[0];
    EXPECT_EQ(n.lead, "without");
    EXPECT_EQ(n.route.value(0).name, "B");
    EXPECT_EQ(shape(n.blocks), "steps2 bullets3 faq1");
    EXPECT_EQ(steps(n.blocks[0]), QStringList({"s1/d1", "n2/"}));
    EXPECT_EQ(n.blocks[1].bullets, QStringList({"b1", "n2", "b3"}));
    EXPECT_EQ(n.blocks[2].faq.value(0).a, QStringList({"b1", "b2"}));
    // An unknown kind of build is named; the entry stays out of both.
    for (const ManualContent* c : {&with, &without})
        EXPECT_TRUE(c->problems.join('\n').contains("unknown build sometimes")) << c->problems.join('\n').toStdString();
}

TEST(ManualContent, GroupsAndTopicsInDisplayOrder)
{
    EXPECT_EQ(Manual::groups(), QStringList({"เริ่มต้น", "โหมด FTP (กล้อง Wi-Fi)", "ระหว่างงาน", "หลังงาน", "ช่วยเหลือ"}));
    struct Row {
        const char* id;
        int group;
        const char* title;
        const char* symbol;
    };
    const Row rows[] = {
        {"start", 0, "เริ่มต้น", "sparkles"},
        {"before", 0, "ก่อนวันงาน", "calendar"},
        {"day", 0, "วันงาน", "camera"},
        {"ftp", 1, "รูปเดินทางยังไง", "wifi"},
        {"ftpcam", 1, "① ตั้งกล้องครั้งแรก", "camera.aperture"},
        {"ftplr", 1, "② ตั้ง Lightroom ครั้งแรก", "square.and.arrow.down"},
        {"ftpplugin", 1, "③ ตั้งปลั๊กอิน Vorbel", "puzzlepiece"},
        {"ftptest", 1, "④ ทดสอบ 1 รูป", "checkmark.circle"},
        {"ftpnew", 1, "ทุกงานใหม่ แก้จุดเดียว", "arrow.triangle.2.circlepath"},
        {"ftpcable", 1, "ต่อสาย หรือ FTP", "cable.connector"},
        {"ftpday", 1, "วันงานที่ใช้ FTP", "antenna.radiowaves.left.and.right"},
        {"ftpfix", 1, "แก้ปัญหา FTP", "wrench.and.screwdriver"},
        {"status", 2, "สีสถานะ", "circle.lefthalf.filled"},
        {"photos", 2, "ซ่อน ลบ เลือกรูป", "eye.slash"},
        {"show", 2, "สไลด์โชว์ขึ้นจอ", "tv"},
        {"couple", 3, "ส่งให้บ่าวสาว", "heart"},
        {"delete", 3, "ลบงาน · กู้คืน", "trash"},
        {"fix", 4, "แก้ปัญหา", "lifepreserver"},
        {"about", 4, "เกี่ยวกับระบบ", "info.circle"},
    };
    const QList<ManualTopic>& topics = Manual::topics();
    ASSERT_EQ(topics.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_EQ(topics[i].id, rows[i].id);
        EXPECT_EQ(topics[i].group, Manual::groups()[rows[i].group]);
        EXPECT_EQ(topics[i].title, QString::fromUtf8(rows[i].title));
        EXPECT_EQ(topics[i].symbol, rows[i].symbol);
    }
    EXPECT_EQ(Manual::webOwn(), QSet<QString>({"start", "before", "day", "status", "delete", "fix", "about"}));
}

// One sweep over the whole content: every topic and question is complete,
// every link resolves and the block ids of a topic are distinct.
TEST(ManualContent, EveryTopicAndQuestionIsCompleteAndEveryLinkResolves)
{
  // The texts of a build with the plug-in and of one without it alike.
  for (const bool carried : {true, false}) {
    SCOPED_TRACE(carried ? "with the plug-in" : "without the plug-in");
    TempSettings s;
    QStringList allQuestions;
    for (const ManualTopic& t : Manual::topics(carried)) {
        SCOPED_TRACE(t.id.toStdString());
        EXPECT_FALSE(Manual::lead(t.id, carried).isEmpty());
        const QList<ManualBlock> blocks = Manual::blocks(t.id, carried);
        ASSERT_FALSE(blocks.isEmpty());
        QSet<QString> ids;
        for (const ManualBlock& b : blocks) {
            EXPECT_FALSE(ids.contains(b.id())) << "twice: " << b.id().toStdString();
            ids.insert(b.id());
            for (const QString& text : markedTexts(b)) {
                EXPECT_EQ(text.count(QStringLiteral("**")) % 2, 0) << "unpaired bold in " << text.toStdString();
                EXPECT_EQ(text, text.trimmed()) << text.toStdString();
            }
            for (const ManualStep& step : b.steps)
                EXPECT_FALSE(step.title.isEmpty());
            for (const QString& bullet : b.bullets)
                EXPECT_FALSE(bullet.isEmpty());
            for (const ManualState& state : b.states)
                EXPECT_FALSE(state.name.isEmpty() || state.meaning.isEmpty());
            for (const ManualFAQ& f : b.faq) {
                EXPECT_FALSE(f.q.isEmpty() || f.a.isEmpty()) << f.id.toStdString();
                allQuestions << f.id;
            }
            if (b.kind == Kind::guide) {
                EXPECT_TRUE(Manual::guideAnchors().contains(b.target)) << b.target.toStdString();
                EXPECT_TRUE(Manual::guideURL(s.store, b.target).has_value()) << b.target.toStdString();
            }
            if (b.kind == Kind::webPage) {
                EXPECT_TRUE(Manual::webPageURL(s.store, b.target).has_value()) << b.target.toStdString();
            }
        }
    }
    // The FTP questions appear on two topics; every other question once, and
    // no two questions share an id.
    const QList<ManualFAQ> ftp = questionsOn("ftpfix", carried);
    if (carried)
        EXPECT_EQ(ftp, Manual::ftpFAQ());
    QStringList distinct = allQuestions;
    distinct.removeDuplicates();
    EXPECT_EQ(allQuestions.size(), distinct.size() + ftp.size());
    QStringList lists = questionIds(ftp) + questionIds(Manual::legacyFAQ()) + questionIds(questionsOn("fix", carried));
    const qsizetype listed = lists.size();
    lists.removeDuplicates();
    EXPECT_EQ(lists.size(), listed - ftp.size() - Manual::legacyFAQ().size());
  }
}

TEST(ManualContent, IdsTheOtherScreensOpenResolve)
{
    for (const char* topic : {"start", "ftp", "ftpcam", "ftplr", "ftptest", "ftpfix", "fix"})
        EXPECT_EQ(Manual::place(topic), (ManualPlace{topic, std::nullopt})) << topic;
    const QStringList onFix = questionIds(questionsOn("fix"));
    const QStringList onFtpFix = questionIds(questionsOn("ftpfix"));
    for (const char* q : {"ftpnotfound", "ftpport", "ftpslow"})
        EXPECT_TRUE(onFtpFix.contains(q)) << q;
    for (const char* q : {"devices", "ftpport", "noupload", "captive", "quota", "toolarge", "paused", "code", "update",
                          "silent", "stuck", "space", "line", "dup", "hang"}) {
        EXPECT_TRUE(onFix.contains(q)) << q;
        EXPECT_EQ(Manual::place(q), (ManualPlace{"fix", QString(q)})) << q;
    }
}

TEST(ManualContent, BlockListsOfEveryTopic)
{
    const std::pair<const char*, const char*> rows[] = {
        {"start", "steps6 guide tip subtitle bullets6"},
        {"before", "steps4 tip tip guide"},
        {"day", "steps5 tip subtitle bullets4 guide"},
        {"ftp", "guide steps5 subtitle bullets2 subtitle steps4 tip"},
        {"ftpcam", "guide ftpLive subtitle steps2 subtitle steps5 subtitle steps6 subtitle steps1 subtitle text bullets4 "
                   "subtitle bullets2 tip"},
        {"ftplr", "guide steps8 tip"},
        {"ftpplugin", "guide steps4 tip"},
        {"ftptest", "guide steps6 tip"},
        {"ftpnew", "guide steps4 tip"},
        {"ftpcable", "guide subtitle bullets2 subtitle bullets2 subtitle bullets3"},
        {"ftpday", "guide steps5 tip tip"},
        {"ftpfix", "guide tip faq14"},
        {"status", "states4 subtitle bullets5 text guide"},
        {"photos", "steps4 subtitle text tip"},
        {"show", "steps3 subtitle text tip"},
        {"couple", "steps3 tip"},
        {"delete", "steps5 subtitle text guide"},
        {"fix", "faq16 subtitle faq14 guide"},
        {"about", "bullets5 text page guide"},
    };
    for (const auto& [id, expected] : rows)
        EXPECT_EQ(shape(Manual::blocks(id)), expected) << id;
    // A build without the plug-in has no tip about an old plug-in and no
    // bullet on the plug-in's menu in its start topic, one first-set-up step
    // less, both of its routes where the Lightroom set-up stood, no topic on
    // setting up the plug-in and no question on its catalogue message;
    // every other list is the same.
    const QHash<QString, QString> without{
        {"start", "steps6 guide subtitle bullets5"},
        {"ftp", "guide steps5 subtitle bullets2 subtitle steps3 tip"},
        {"ftplr", "guide subtitle steps3 subtitle steps4 tip"},
        {"ftpplugin", ""},
        {"ftpfix", "guide tip faq13"},
        {"fix", "faq16 subtitle faq13 guide"},
    };
    for (const auto& [id, expected] : rows)
        EXPECT_EQ(shape(Manual::blocks(id, false)), without.value(id, QString::fromUtf8(expected))) << id;
}

TEST(ManualContent, QuestionListsAndAnswerCounts)
{
    EXPECT_EQ(questionIds(Manual::legacyFAQ()), QStringList({"line", "dup", "hang"}));
    EXPECT_EQ(questionIds(Manual::sharedFAQ({"dup", "x", "line"})), QStringList({"dup", "line"}));
    EXPECT_EQ(questionIds(Manual::ftpFAQ()),
              QStringList({"ftpnotfound", "ftperr1f", "ftperr37", "ftperrother", "ftpslow", "ftpip", "ftplr", "ftpplugin",
                           "ftpdup", "ftpport", "ftptrash", "ftpsuspect", "ftpheif", "ftpprofile"}));
    const QList<ManualFAQ> fix = questionsOn("fix");
    EXPECT_EQ(questionIds(fix.mid(0, 16)),
              QStringList({"noupload", "captive", "paused", "devices", "tether", "dupapp", "quota", "toolarge", "code",
                           "update", "silent", "stuck", "space", "line", "dup", "hang"}));
    EXPECT_EQ(fix.mid(16), Manual::ftpFAQ());
    const QMap<QString, int> answers{{"noupload", 6}, {"captive", 4}, {"paused", 4}, {"devices", 5}, {"tether", 5},
                                     {"dupapp", 4}, {"quota", 4}, {"toolarge", 3}, {"code", 4}, {"update", 4},
                                     {"silent", 6}, {"stuck", 4}, {"space", 2}, {"line", 3}, {"dup", 2}, {"hang", 3},
                                     {"ftpnotfound", 6}, {"ftperr1f", 4}, {"ftperr37", 4}, {"ftperrother", 3},
                                     {"ftpslow", 5}, {"ftpip", 3}, {"ftplr", 4}, {"ftpplugin", 2}, {"ftpdup", 2},
                                     {"ftpport", 3}, {"ftptrash", 4}, {"ftpsuspect", 3}, {"ftpheif", 3},
                                     {"ftpprofile", 3}};
    for (const ManualFAQ& f : fix)
        EXPECT_EQ(f.a.size(), answers.value(f.id, -1)) << f.id.toStdString();
}

TEST(ManualContent, LookupsOutsideTheTables)
{
    for (const QString& id : {QString(), QStringLiteral("nope"), QStringLiteral("START")}) {
        EXPECT_EQ(Manual::topic(id).id, "start");
        EXPECT_EQ(Manual::topic(id).title, "เริ่มต้น");
        EXPECT_EQ(Manual::lead(id), "");
        EXPECT_TRUE(Manual::blocks(id).isEmpty());
        EXPECT_EQ(Manual::keywords(id), "");
    }
    // The member and legacy tables answer only for their own topics.
    EXPECT_EQ(Manual::legacyLead("start"), "");
    EXPECT_TRUE(Manual::legacyBlocks("fix").isEmpty());
    EXPECT_EQ(Manual::webBlocks("photos"), Manual::legacyBlocks("photos"));
    EXPECT_FALSE(Manual::ftpGuide("photos").has_value());
    // A topic is the same topic whatever its other fields say.
    EXPECT_EQ(Manual::topic("day"), (ManualTopic{"day", "x", "y", "z"}));
    EXPECT_NE(Manual::topic("day"), Manual::topic("before"));
}

TEST(ManualContent, GuideLinkFirstOnTheFtpTopics)
{
    const QList<ManualBlock> cam = Manual::blocks("ftpcam");
    ASSERT_GE(cam.size(), 3);
    EXPECT_EQ(cam[0], ManualBlock::guide("ftp-camera", "ตั้งกล้อง FTP"));
    EXPECT_EQ(cam[1].kind, Kind::ftpLive);
    EXPECT_EQ(cam[2], ManualBlock::subtitle("ก. ในแอพนี้ก่อน"));
    // The labels write Wi‑Fi with a non-breaking hyphen, the group title with a plain one.
    EXPECT_EQ(Manual::ftpGuide("ftpday"), (ManualGuide{"ftp", QString::fromUtf8("กล้อง Wi\u2011Fi (FTP)")}));
    EXPECT_EQ(Manual::ftpGuide("ftpplugin"), (ManualGuide{"ftp-lightroom", "Lightroom Auto Import + ปลั๊กอิน"}));
    EXPECT_EQ(Manual::ftpGuide("ftpfix"), (ManualGuide{"faq-ftp", "กล้องต่อ FTP ไม่ได้"}));
    EXPECT_EQ(Manual::blocks("start").first().kind, Kind::steps);
}

TEST(ManualContent, AboutNamesTheBuiltInAgreementVersion)
{
    const QList<ManualBlock> about = Manual::blocks("about");
    EXPECT_EQ(about[1], ManualBlock::paragraph("ข้อตกลงการใช้งานฉบับ " + PDPA::appVersion()));
    EXPECT_EQ(about[2], ManualBlock::webPage("/terms", "อ่านข้อตกลงการใช้งานฉบับเต็มบนเว็บ"));
}

TEST(ManualContent, RouteIllustrations)
{
    const auto names = [](const QList<ManualRouteStop>& stops) {
        QStringList out;
        for (const ManualRouteStop& s : stops)
            out << s.name + "|" + s.symbol + "|" + s.label;
        return out;
    };
    EXPECT_EQ(names(Manual::ftpRouteDemo()),
              QStringList({"กล้อง|camera|ส่งผ่าน Wi-Fi", "FTP_IN|tray.and.arrow.down|ตู้รับรูป",
                           "Lightroom|camera.aperture|Tether_IN/ชื่องาน", "คลาวด์|cloud|Vorbel_OUT → ส่งขึ้น",
                           "แขก|iphone|สแกน QR"}));
    EXPECT_EQ(names(Manual::webRouteDemo()),
              QStringList({"Lightroom|camera.aperture|ถ่าย + export", "เครื่องนี้|laptopcomputer|ส่งผ่านเว็บ",
                           "เว็บ Vorbel|globe|เก็บตามวันที่ตั้ง", "แกลเลอรี|photo.on.rectangle|แขกสแกน QR"}));
}

TEST(ManualContent, LinkTargetsFollowTheGalleryAddress)
{
    TempSettings s;
    EXPECT_EQ(Manual::guideURL(s.store, "ftp-camera")->toString(), Manual::webBase(s.store) + "/guide#ftp-camera");
    s.store.setValue("webURL", "https://gallery.example.com:8443/studio/x?y=1");
    EXPECT_EQ(Manual::webPageURL(s.store, "/privacy")->toString(), "https://gallery.example.com:8443/privacy");
    EXPECT_EQ(Manual::guideURL(s.store, "faq")->toString(), "https://gallery.example.com:8443/guide#faq");
    // Only the two listed pages open, and only well-formed anchors.
    EXPECT_FALSE(Manual::webPageURL(s.store, "/guide").has_value());
    EXPECT_FALSE(Manual::guideURL(s.store, QString(41, 'a')).has_value());
    EXPECT_TRUE(Manual::guideURL(s.store, QString(40, 'a')).has_value());
    EXPECT_FALSE(Manual::guideURL(s.store, "faq x").has_value());
    // An address that is not http or https gives no link at all.
    s.store.setValue("webURL", "ftp://gallery.example.com");
    EXPECT_FALSE(Manual::webPageURL(s.store, "/terms").has_value());
    EXPECT_FALSE(Manual::guideURL(s.store, "faq").has_value());
}

// The camera's port is whatever the live values show: a text that names a
// port number always sends the reader to those values, so a port that did
// not open is never the one typed.
TEST(ManualContent, PortNumbersAlwaysPointAtTheLiveValues)
{
    int mentions = 0;
    for (const ManualTopic& t : Manual::topics()) {
        for (const ManualBlock& b : Manual::blocks(t.id)) {
            QStringList texts;
            for (const ManualStep& s : b.steps)
                texts << s.title + ' ' + s.detail;
            for (const ManualFAQ& f : b.faq)
                texts << f.a;
            texts << b.bullets << b.text;
            for (const QString& text : texts) {
                if (!text.contains(QStringLiteral("00021")) && !text.contains(QStringLiteral("02121")))
                    continue;
                ++mentions;
                EXPECT_TRUE(text.contains(QStringLiteral("กล่อง"))) << t.id.toStdString() << ": " << text.toStdString();
            }
        }
    }
    EXPECT_GE(mentions, 2);
}

// A text that sends the reader to another topic ("หัวข้อ" and its title)
// names a topic that exists, by its title as the table of contents shows it.
TEST(ManualContent, TopicReferencesNameExistingTopics)
{
    const QString mark = QStringLiteral("หัวข้อ ");
    for (const bool carried : {true, false}) {
        SCOPED_TRACE(carried ? "with the plug-in" : "without the plug-in");
        const QList<ManualTopic>& topics = Manual::topics(carried);
        int references = 0;
        for (const ManualTopic& t : topics) {
            for (const ManualBlock& b : Manual::blocks(t.id, carried)) {
                for (const QString& text : markedTexts(b)) {
                    const QString plain = QString(text).remove(QStringLiteral("**"));
                    for (qsizetype at = plain.indexOf(mark); at >= 0; at = plain.indexOf(mark, at + 1)) {
                        const QString rest = plain.mid(at + mark.size());
                        const bool named = std::any_of(topics.begin(), topics.end(), [&rest](const ManualTopic& to) {
                            return rest.startsWith(to.title);
                        });
                        EXPECT_TRUE(named) << t.id.toStdString() << ": " << rest.left(40).toStdString();
                        ++references;
                    }
                }
            }
        }
        EXPECT_GE(references, 4);
    }
}

// A build that carries no Lightroom plug-in reads the start topic and the
// first question of the troubleshooting topic as what it does: its set-up
// step makes the photo folders under the button's own name, takes as long
// as its set-up says, and nothing sends the reader to the plug-in's menu or
// control panel. A build with the plug-in keeps its texts. A second launch
// brings the open window forward, so no text warns of two copies running.
TEST(ManualContent, BuildWithoutThePluginSaysWhatItDoes)
{
    const auto step = [](bool carried, int n) { return Manual::blocks("start", carried).first().steps.value(n); };
    const auto button = [](bool carried) {
        return OnboardingSnapshot::of(OnboardingState{}, AppPaths(QStringLiteral("/home/a")), false, carried, std::nullopt,
                                      QDateTime())
            .installLabel;
    };
    for (const bool carried : {true, false}) {
        SCOPED_TRACE(carried ? "with the plug-in" : "without the plug-in");
        EXPECT_EQ(step(carried, 3).title, "กด **" + button(carried) + "**");
        EXPECT_FALSE(step(carried, 0).detail.contains(QStringLiteral("2 ตัว"))
                     && step(carried, 0).detail.contains(QStringLiteral("แถบเตือน")))
            << step(carried, 0).detail.toStdString();
    }
    // The set-up's own estimate: "3 ขั้น ประมาณ 5 นาที".
    const QString minutes = OnboardingSnapshot::of(OnboardingState{}, AppPaths(QStringLiteral("/home/a")), false, false,
                                                   std::nullopt, QDateTime())
                                .subtitle.section(QStringLiteral(" "), 2);
    EXPECT_TRUE(Manual::lead("start", false).contains(minutes)) << minutes.toStdString();
    EXPECT_EQ(Manual::lead("start"), "ตั้งครั้งเดียว ประมาณ 10 นาที: แอพ → ข้อตกลง → ปลั๊กอิน Lightroom → รหัสเชิญจากแอดมิน");

    // Where the plug-in's texts send the reader.
    const QStringList toThePlugin{QStringLiteral("Plug-in Extras"), QStringLiteral("หน้าควบคุม"), QStringLiteral("▶"),
                                  QStringLiteral("ติดตั้งปลั๊กอิน"), QStringLiteral("Session")};
    const auto texts = [](bool carried) {
        QStringList out{Manual::lead("start", carried)};
        for (const ManualBlock& b : Manual::blocks("start", carried))
            out << markedTexts(b);
        for (const ManualRouteStop& r : Manual::webRouteDemo(carried))
            out << r.name + ' ' + r.label;
        for (const ManualBlock& b : Manual::blocks("fix", carried)) {
            for (const ManualFAQ& f : b.faq) {
                if (f.id == QLatin1String("noupload"))
                    out << f.a;
            }
        }
        return out;
    };
    for (const QString& text : texts(false)) {
        for (const QString& word : toThePlugin)
            EXPECT_FALSE(text.contains(word)) << text.toStdString();
    }
    int plugin = 0;
    for (const QString& text : texts(true))
        plugin += std::any_of(toThePlugin.begin(), toThePlugin.end(), [&text](const QString& w) { return text.contains(w); });
    EXPECT_GE(plugin, 4) << "the texts of a build with the plug-in stay";
}

// Topics, titles, keywords, first guide links, legend states and questions
// have their own forms too: each build reads its own, and a topic or
// question kept for one build is absent from the other.
TEST(ManualContent, ReaderPicksTopicsStatesAndQuestionsOfTheBuild)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("three.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"group": "g", "questions": {"ftp": [
          {"id": "both", "q": "Q", "qWithoutPlugin": "N", "a": ["a"]},
          {"id": "with", "only": "withPlugin", "q": "W", "a": ["a"]}]},
        "topics": [
          {"id": "t", "title": "T", "titleWithoutPlugin": "U", "symbol": "s", "keywords": "k", "keywordsWithoutPlugin": "l",
           "firstGuide": {"anchor": "a", "label": "A"}, "firstGuideWithoutPlugin": {"anchor": "b", "label": "B"},
           "blocks": [{"states": [{"color": "orange", "name": "o", "meaning": "m",
                                   "withoutPlugin": {"color": "orange", "name": "o", "meaning": "n"}},
                                  {"color": "red", "name": "r", "meaning": "x", "only": "withPlugin"}]},
                      {"faq": "ftp"}]},
          {"id": "p", "only": "withPlugin", "title": "P", "symbol": "s", "firstGuide": {"anchor": "a", "label": "A"},
           "blocks": [{"text": "x"}]},
          {"id": "g", "title": "G", "symbol": "s", "firstGuide": {"anchor": "a", "label": "A"},
           "firstGuideWithoutPlugin": null, "blocks": [{"text": "x"}]}]})");
    f.close();
    const auto questions = [](const ManualContent::Topic& t) {
        QStringList out;
        for (const ManualFAQ& q : t.blocks.value(1).faq)
            out << q.id + "/" + q.q;
        return out;
    };
    const ManualContent with = ManualContent::load({f.fileName()}, "v1", true);
    EXPECT_EQ(with.problems, QStringList());
    ASSERT_EQ(with.topics.size(), 3);
    const ManualContent::Topic& w = with.topics[0];
    EXPECT_EQ(w.topic.title, "T");
    EXPECT_EQ(w.keywords, "k");
    EXPECT_EQ(w.firstGuide, (ManualGuide{"a", "A"}));
    EXPECT_EQ(w.blocks.value(0).states.size(), 2);
    EXPECT_EQ(w.blocks.value(0).states.value(0).meaning, "m");
    EXPECT_EQ(questions(w), QStringList({"both/Q", "with/W"}));
    EXPECT_EQ(with.find("g")->firstGuide, (ManualGuide{"a", "A"}));

    const ManualContent without = ManualContent::load({f.fileName()}, "v1", false);
    EXPECT_EQ(without.problems, QStringList());
    ASSERT_EQ(without.topics.size(), 2);
    EXPECT_EQ(without.find("p"), nullptr);
    const ManualContent::Topic& n = without.topics[0];
    EXPECT_EQ(n.topic.title, "U");
    EXPECT_EQ(n.keywords, "l");
    EXPECT_EQ(n.firstGuide, (ManualGuide{"b", "B"}));
    ASSERT_EQ(n.blocks.value(0).states.size(), 1);
    EXPECT_EQ(n.blocks.value(0).states.value(0), (ManualState{ManualColor::orange, "o", "n"}));
    EXPECT_EQ(questions(n), QStringList({"both/N"}));
    EXPECT_EQ(without.questionLists.value("ftp").size(), 1);
    EXPECT_FALSE(without.find("g")->firstGuide.has_value());
}

// A build that carries no Lightroom plug-in walks nobody through the plug-in
// or through Lightroom anywhere in its manual: no topic, title, lead, search
// word, route stop, link label, step, bullet, legend, tip or question of it
// names them, and none names the Mac's own things. Only the start topic says,
// in so many words, that the build comes without them. A build with the
// plug-in keeps its plug-in topic and question.
TEST(ManualContent, BuildWithoutThePluginHasNoPluginStep)
{
    const auto texts = [](bool carried) {
        QList<std::pair<QString, QString>> out; // where, text
        const auto add = [&out](const QString& where, const QString& text) { out.append({where, text}); };
        for (const ManualTopic& t : Manual::topics(carried)) {
            add(t.id + " title", t.title);
            add(t.id + " lead", Manual::lead(t.id, carried));
            add(t.id + " keywords", Manual::keywords(t.id, carried));
            for (const ManualBlock& b : Manual::blocks(t.id, carried)) {
                add(t.id, b.text);
                for (const QString& m : markedTexts(b))
                    add(t.id, m);
                for (const ManualState& st : b.states)
                    add(t.id + " legend", st.name + ' ' + st.meaning);
                for (const ManualFAQ& q : b.faq)
                    add(t.id + " question " + q.id, q.q);
            }
        }
        for (const ManualRouteStop& r : Manual::ftpRouteDemo(carried) + Manual::webRouteDemo(carried))
            add("route", r.name + ' ' + r.label);
        return out;
    };
    // What the start topic says the build does not need.
    const QStringList saysItHasNone{QStringLiteral("ไม่มีปลั๊กอิน Lightroom มาด้วย (Lightroom Classic ไม่มีบน Linux)"),
                                    QStringLiteral("ไม่ต้องใช้ Lightroom")};
    const QStringList anyCase{QStringLiteral("ปลั๊กอิน"), QStringLiteral("lightroom"), QStringLiteral("plug-in"),
                              QStringLiteral("plugin"), QStringLiteral("auto import"), QStringLiteral("catalog"),
                              QStringLiteral("แคตตาล็อก"), QStringLiteral("หน้าควบคุม"), QStringLiteral("▶"),
                              QStringLiteral("tethered capture"), QStringLiteral("session"), QStringLiteral("subfolder"),
                              QStringLiteral("watched folder"), QStringLiteral("develop settings"), QStringLiteral("macos"),
                              QStringLiteral("finder"), QStringLiteral("safari"), QStringLiteral("⌘")};
    int read = 0;
    for (const auto& [where, text] : texts(false)) {
        QString rest = text;
        for (const QString& none : saysItHasNone)
            rest.remove(none);
        for (const QString& word : anyCase)
            EXPECT_FALSE(rest.contains(word, Qt::CaseInsensitive)) << where.toStdString() << ": " << text.toStdString();
        EXPECT_FALSE(rest.contains(QStringLiteral("Mac"))) << where.toStdString() << ": " << text.toStdString();
        ++read;
    }
    EXPECT_GE(read, 300);
    // Searching for them finds at most the start topic, which says so.
    for (const QString& word : anyCase) {
        const QList<ManualTopic> found = Manual::search(word, false);
        EXPECT_TRUE(found.isEmpty() || found == QList<ManualTopic>{Manual::topic("start")}) << word.toStdString();
    }

    // The plug-in's own topic and its catalogue question stay in a build that carries it.
    const auto has = [](bool carried, const char* question) {
        for (const ManualBlock& b : Manual::blocks("ftpfix", carried)) {
            if (std::any_of(b.faq.begin(), b.faq.end(), [&](const ManualFAQ& f) { return f.id == question; }))
                return true;
        }
        return false;
    };
    EXPECT_EQ(Manual::topics(true).size(), 19);
    EXPECT_EQ(Manual::topics(false).size(), 18);
    EXPECT_TRUE(Manual::topics(true).contains(Manual::topic("ftpplugin")));
    EXPECT_FALSE(Manual::topics(false).contains(Manual::topic("ftpplugin")));
    EXPECT_TRUE(has(true, "ftpplugin"));
    EXPECT_FALSE(has(false, "ftpplugin"));
    EXPECT_TRUE(has(false, "ftplr"));
}
