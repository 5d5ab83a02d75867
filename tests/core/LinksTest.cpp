/*
 * Checks the links built from a base address and which inputs are refused. The page and api
 * builders start from the origin alone, so whatever follows the host and port in the base is lost,
 * while the admin address keeps the base's path. A refused input gives an empty optional, except
 * in adminURL, which returns plain text for the bases tried here.
 */
#include "core/Links.h"

#include <gtest/gtest.h>

namespace {

// Flattens an optional link to encoded text, so that no empty optional is dereferenced and a
// mismatch prints both sides readably.
QString text(const std::optional<QUrl>& url)
{
    return url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("<none>");
}

TEST(Links, OriginKeepsSchemeHostAndPortOnly)
{
    // Surrounding blanks and user:pw are dropped along with path, query and fragment, while the
    // brackets of an IPv6 host stay. Letter case is lowered in the scheme but kept in the host. A
    // base with another scheme, no scheme or no host is refused.
    const struct {
        const char* base;
        const char* origin; // nullptr: refused
    } cases[] = {
        {"https://gallery.example.com", "https://gallery.example.com"},
        {"  https://gallery.example.com/some/path/?q=1#x \n", "https://gallery.example.com"},
        {"HTTPS://Gallery.Example.com/", "https://Gallery.Example.com"},
        {"http://user:pw@host.test:8080/a", "http://host.test:8080"},
        {"http://[::1]:8080/a", "http://[::1]:8080"},
        {"ftp://gallery.example.com", nullptr},
        {"gallery.example.com", nullptr},
        {"https://", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> o = Links::origin(QString::fromLatin1(c.base));
        if (c.origin)
            EXPECT_EQ(o, QString::fromLatin1(c.origin)) << c.base;
        else
            EXPECT_FALSE(o.has_value()) << c.base;
    }
}

TEST(Links, EventCodeForm)
{
    // Codes are 6 to 12 lower-case ASCII letters or digits; these two lines hold both ends of the
    // range.
    EXPECT_TRUE(Links::okCode("abc123"));
    EXPECT_TRUE(Links::okCode("abcdefghij12"));
    EXPECT_FALSE(Links::okCode("abc12"));          // 5 characters
    EXPECT_FALSE(Links::okCode("abcdefghij123"));  // 13 characters
    EXPECT_FALSE(Links::okCode("Abc123"));
    EXPECT_FALSE(Links::okCode("abc-123"));
    // A Thai digit is also a digit to QChar::isDigit, so the check has to be limited to ASCII.
    EXPECT_FALSE(Links::okCode(QStringLiteral("abc12๑")));
}

TEST(Links, BuildersOverTheOrigin)
{
    // Neither the blanks nor /studio may show up in the links below.
    const QString base = QStringLiteral(" https://gallery.example.com/studio/ ");
    EXPECT_EQ(text(Links::guest(base, "abc123")), "https://gallery.example.com/e/abc123?openExternalBrowser=1");
    EXPECT_EQ(text(Links::guest(base, "abc123")), text(Links::guest("https://gallery.example.com", "abc123")));
    EXPECT_EQ(text(Links::slideshow(base, "abc123")), "https://gallery.example.com/s/abc123");
    EXPECT_EQ(text(Links::cover(base, "abc123", "17")), "https://gallery.example.com/cover/abc123?v=17");
    EXPECT_EQ(text(Links::manage(base, "abc123", std::nullopt)), "https://gallery.example.com/m/abc123");
    EXPECT_EQ(text(Links::manage(base, "abc123", QStringLiteral("cover"))), "https://gallery.example.com/m/abc123#cover");
    EXPECT_EQ(text(Links::terms(base)), "https://gallery.example.com/terms");
    // An empty section gives the plain guide page, without a trailing #.
    EXPECT_EQ(text(Links::guide(base, "")), "https://gallery.example.com/guide");
    EXPECT_EQ(text(Links::guide(base, "ftp-setup")), "https://gallery.example.com/guide#ftp-setup");
    EXPECT_EQ(text(Links::page(base, "/pricing")), "https://gallery.example.com/pricing");
    EXPECT_EQ(text(Links::api(base, "events/list")), "https://gallery.example.com/api/admin/events/list");
}

TEST(Links, RefusedInputsGiveNoLink)
{
    EXPECT_FALSE(Links::guest("https://g.test", "ABC123"));
    EXPECT_FALSE(Links::slideshow("https://g.test", "abc"));
    EXPECT_FALSE(Links::cover("https://g.test", "abc-123", "1"));
    EXPECT_FALSE(Links::manage("https://g.test", "abc12", QStringLiteral("cover")));
    // Guide sections may hold hyphens but not underscores, and at most 40 characters: 41 is
    // refused, 40 passes.
    EXPECT_FALSE(Links::guide("https://g.test", "ftp_setup"));
    EXPECT_FALSE(Links::guide("https://g.test", QString(41, QLatin1Char('a'))));
    EXPECT_TRUE(Links::guide("https://g.test", QString(40, QLatin1Char('a'))));
    // page() expects the leading slash and does not add it.
    EXPECT_FALSE(Links::page("https://g.test", "pricing"));
    for (const char* base : {"ftp://g.test", "g.test", ""}) {
        EXPECT_FALSE(Links::guest(base, "abc123")) << base;
        EXPECT_FALSE(Links::terms(base)) << base;
        EXPECT_FALSE(Links::api(base, "x")) << base;
    }
}

TEST(Links, ExplicitPortIsKeptEverywhere)
{
    const QString base = QStringLiteral("http://localhost:8080/x");
    EXPECT_EQ(text(Links::guest(base, "abc123")), "http://localhost:8080/e/abc123?openExternalBrowser=1");
    EXPECT_EQ(text(Links::terms(base)), "http://localhost:8080/terms");
    EXPECT_EQ(text(Links::api(base, "studio")), "http://localhost:8080/api/admin/studio");
}

TEST(Links, CoverVersionIsPercentEncoded)
{
    EXPECT_EQ(text(Links::cover("https://g.test", "abc123", "v 2")), "https://g.test/cover/abc123?v=v%202");
    // Unescaped, the & would end the version after its first letter and the # would start a
    // fragment.
    EXPECT_EQ(text(Links::cover("https://g.test", "abc123", "a&b=c#d")), "https://g.test/cover/abc123?v=a%26b%3Dc%23d");
    // Letters of any script are kept as they are.
    const std::optional<QUrl> thai = Links::cover("https://g.test", "abc123", QStringLiteral("ปก2"));
    // ASSERT rather than EXPECT, since the next line dereferences the link.
    ASSERT_TRUE(thai);
    // Compared decoded, because text() would show the Thai letters as percent escapes.
    EXPECT_EQ(thai->query(QUrl::FullyDecoded), QStringLiteral("v=ปก2"));
}

TEST(Links, AdminAddressKeepsThePath)
{
    EXPECT_EQ(Links::adminURL(" https://g.test "), "https://g.test/admin");
    EXPECT_EQ(Links::adminURL("https://g.test/studio//"), "https://g.test/studio/admin");
    // A last component admin is recognised in any letter case and not added twice; only the
    // trailing slash goes.
    EXPECT_EQ(Links::adminURL("https://g.test/Admin/"), "https://g.test/Admin");
    EXPECT_EQ(Links::adminURL("https://g.test/x/ADMIN"), "https://g.test/x/ADMIN");
    EXPECT_EQ(Links::adminURL(""), "/admin");

    // adminLink refuses bases that adminURL lets through: the empty one gives /admin above but no
    // link here.
    EXPECT_EQ(text(Links::adminLink("https://g.test/studio/")), "https://g.test/studio/admin");
    EXPECT_FALSE(Links::adminLink("g.test"));
    EXPECT_FALSE(Links::adminLink("ftp://g.test"));
    EXPECT_FALSE(Links::adminLink(""));
}

} // namespace
