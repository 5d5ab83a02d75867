// The studio page's rules: download names, windows the page opens, and the
// print message, which only the main frame of the studio's own origin may send.
#include "ui/kit/WebHolder.h"

#include "WebRig.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWebEngineView>

#include <gtest/gtest.h>

namespace {

// The name is cleaned first, then a number is put before the extension until the path is neither
// on disk nor among the reserved ones. With photo.jpg and photo (1).jpg present, the next is photo
// (2).jpg.
TEST(WebUI, UniqueFile)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    for (const char* name : {"photo.jpg", "photo (1).jpg", "report"}) {
        QFile f(d + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // One more letter than the 83 expected would make 84 * 3 + 4 = 256 bytes, over the 255 that
    // common file systems allow for a name.
    const QString longBase = QString(300, QChar(0x0E01)); // Thai: 3 bytes each in UTF-8
    struct Case {
        QString name;
        QList<QString> reserved;
        QString expected;
    };
    // Slashes and colons become hyphens and leading dots are dropped, so "../../x" ends as "-..-x"
    // and stays in the folder. A name with nothing left becomes "download". The reserved list
    // counts even when no such file exists yet.
    const std::vector<Case> cases = {
        {"photo.jpg", {}, "photo (2).jpg"},
        {"list.csv", {}, "list.csv"},
        {"list.csv", {d + "/list.csv"}, "list (1).csv"},
        {"a/b:c.zip", {}, "a-b-c.zip"},
        {".htaccess", {}, "htaccess"},
        {"   ", {}, "download"},
        {"\n..\t", {}, "download"},
        {"report", {}, "report (1)"},
        {"../../x", {}, "-..-x"},
        {longBase + ".pdf", {}, longBase.left(83) + ".pdf"}, // 83 * 3 + 4 = 253 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.left(40).toStdString());
        const QString path = WebUI::uniqueFile(d, c.name, c.reserved);
        EXPECT_EQ(path, d + "/" + c.expected);
        EXPECT_LE(QFileInfo(path).fileName().toUtf8().size(), 255);
    }
}

TEST(WebUI, WindowsThePageOpensGoOutsideOnlyForWebAndMail)
{
    // The scheme decides, in any letter case. A blob address is not a web address here, even with
    // https inside it.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"https://studio.example/e/abc", true}, {"HTTP://other.example/", true}, {"mailto:a@b.example", true},
        {"blob:https://studio.example/1234", false}, {"javascript:alert(1)", false}, {"file:///etc/passwd", false},
        {"data:text/html,x", false},
    };
    for (const auto& [url, outside] : cases)
        EXPECT_EQ(WebUI::opensOutside(QUrl(url)), outside) << url;
}

// Runs a holder with the live environment except for printing, which only counts, so no printer is
// needed. The rig is declared first because the holder uses its profile and has to go before it.
class WebPrint : public ::testing::Test {
protected:
    webrig::Rig rig;
    int printed = 0;
    std::unique_ptr<WebHolder> holder;

    void SetUp() override
    {
        WebUI::Env env = WebUI::Env::live();
        // Replaced before the holder is built, since the environment is handed over in its
        // constructor.
        env.print = [this](QWebEnginePage&) { ++printed; };
        holder = std::make_unique<WebHolder>(QString(), *rig.profile, env);
        holder->ui().studioOrigin = [this] { return std::optional<QString>(rig.origin()); };
    }
};

TEST_F(WebPrint, TheStudiosMainFramePrintsAndKeepsOnlyTheCard)
{
    ASSERT_TRUE(webrig::load(holder->ui(), rig.page("/card")));
    // Printing is asked for again on each pass, as the page may not be listening right after the
    // load. The count can therefore run past one, and the check after it takes a lower bound
    // instead of an exact number.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        webrig::run(holder->ui(), "window.print()");
        return printed > 0;
    }));
    // The print style is added once, not on every print.
    webrig::run(holder->ui(), "window.print()");
    ASSERT_TRUE(testsupport::waitUntil([&] { return printed >= 2; }));
    EXPECT_EQ(webrig::run(holder->ui(), "document.querySelectorAll('#vorbel-print-css').length").toInt(), 1);

    // A frame inside the page reaches no bridge, neither by printing nor by
    // sending the page's own message.
    printed = 0;
    // The child page comes from the studio's own origin, so the frame and not the origin is what
    // must stop it. Its last message to the parent proves that both attempts were made.
    rig.studio.script("GET", "/child", FakeHttpReply::text(200, R"(<script>
        window.print(); document.dispatchEvent(new CustomEvent('vorbelPrint'));
        parent.postMessage('tried', '*');</script>)"));
    webrig::run(holder->ui(), R"(window.tried = false;
        addEventListener('message', function () { window.tried = true; });
        var f = document.createElement('iframe'); f.src = '/child'; document.body.appendChild(f);)");
    ASSERT_TRUE(testsupport::waitUntil([&] { return webrig::run(holder->ui(), "window.tried").toBool(); }));
    // A print that must not happen cannot be awaited, so a wrong one gets half a second to arrive.
    testsupport::processEvents(std::chrono::milliseconds(500));
    EXPECT_EQ(printed, 0);
}

TEST_F(WebPrint, AnotherOriginCannotPrint)
{
    QUrl other = rig.page("/card");
    other.setHost("localhost");
    ASSERT_TRUE(webrig::load(holder->ui(), other));
    for (int i = 0; i < 5; ++i) {
        webrig::run(holder->ui(), "window.print()");
        testsupport::processEvents(std::chrono::milliseconds(200));
    }
    // Handing the message straight to the page object leaves the script out, so the refusal must
    // also hold at this end.
    holder->ui().scriptMessage(WebUI::printMessage);
    EXPECT_EQ(printed, 0);
}

} // namespace
