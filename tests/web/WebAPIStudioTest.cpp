/*
 * Checks the calls that concern the studio as a whole: who the key belongs to, acceptance of the
 * terms, status and administrator reports, the generation of the web site and the captive-portal
 * probe. The fake answers from its own state until a test changes that state or queues a reply
 * with script(), and the recorded requests show which headers and paths were sent. Much of the
 * code is about doubtful replies, where the client has to choose between a failure, an older site,
 * a login page in the way and no answer at all.
 */
#include "WebAPIFixture.h"

#include "web/JsonRead.h"

namespace {

class WebAPIStudio : public WebAPIFixture {
protected:
    void scriptMe(const FakeHttpReply& reply) { studio.script(QStringLiteral("GET"), QStringLiteral("me"), reply); }
};

TEST_F(WebAPIStudio, MeReadsTheStudioRecord)
{
    const MeResult me = valueOf(api().me());
    ASSERT_TRUE(std::holds_alternative<StudioInfo>(me));
    const StudioInfo& info = std::get<StudioInfo>(me);
    EXPECT_EQ(info.id, QStringLiteral("ab12c"));
    EXPECT_EQ(info.status, StudioStatus::active);
    // The time comes from the clock in the fixture's config, so it can be compared exactly.
    EXPECT_EQ(info.fetchedAt, now);
    ASSERT_TRUE(info.device);
    EXPECT_TRUE(info.device->allowed);
    EXPECT_EQ(info.device->used, 1);
    EXPECT_EQ(info.appState, VersionState::latest);
}

TEST_F(WebAPIStudio, MeOutcomes)
{
    const QJsonObject versions{{QStringLiteral("latestApp"), QStringLiteral("2.0.0")}};
    // The code and status are compared only when result is empty; in the rows that succeed they
    // are mere fillers.
    struct Case {
        const char* name;
        FakeHttpReply reply;
        std::optional<MeResult> result; // nothing: a failure
        ApiCode code;
        int status;
    };
    // A 404 or 405 with a JSON body means an old web, whatever code it names, and so does
    // method_not_allowed under a 200. A 404 page that isn't JSON, or a redirect, is taken for a
    // captive portal instead. Versions of the wrong type don't spoil an owner reply; they are just
    // left out.
    const Case cases[] = {
        {"owner without versions", FakeHttpReply::json(200, {{QStringLiteral("role"), QStringLiteral("owner")}}),
         MeResult(OwnerInfo{}), ApiCode::unexpected, 0},
        {"owner with versions",
         FakeHttpReply::json(200, {{QStringLiteral("role"), QStringLiteral("owner")}, {QStringLiteral("versions"), versions}}),
         MeResult(OwnerInfo{WebVersions{QStringLiteral("2.0.0"), {}, {}, {}}}), ApiCode::unexpected, 0},
        {"owner with versions not an object",
         FakeHttpReply::json(200, {{QStringLiteral("role"), QStringLiteral("owner")}, {QStringLiteral("versions"), 3}}),
         MeResult(OwnerInfo{}), ApiCode::unexpected, 0},
        {"another role", FakeHttpReply::json(200, {{QStringLiteral("role"), QStringLiteral("guest")}}), std::nullopt,
         ApiCode::unexpected, 200},
        {"no role", FakeHttpReply::json(200, {{QStringLiteral("name"), QStringLiteral("x")}}), std::nullopt,
         ApiCode::unexpected, 200},
        {"404 page that is not JSON", FakeHttpReply::text(404, "<html>Not found</html>"), std::nullopt,
         ApiCode::captive, 404},
        {"404 JSON error", FakeStudio::error(404, QStringLiteral("not_found")), MeResult(OldWeb{}), ApiCode::unexpected, 0},
        {"405 JSON whose code says otherwise", FakeStudio::error(405, QStringLiteral("server_error")), MeResult(OldWeb{}),
         ApiCode::unexpected, 0},
        {"200 naming method_not_allowed", FakeStudio::error(200, QStringLiteral("method_not_allowed")), MeResult(OldWeb{}),
         ApiCode::unexpected, 0},
        {"redirect", FakeHttpReply::redirect(301, "https://other.example/"), std::nullopt, ApiCode::captive, 301},
        {"401", FakeStudio::error(401, QStringLiteral("unauthorized")), std::nullopt, ApiCode::unauthorized, 401},
    };
    for (const Case& c : cases) {
        scriptMe(c.reply);
        const ApiResult<MeResult> r = await(api().me());
        if (c.result) {
            ASSERT_TRUE(r.ok()) << c.name;
            EXPECT_EQ(r.value(), *c.result) << c.name;
        } else {
            ASSERT_FALSE(r.ok()) << c.name;
            EXPECT_EQ(r.error().code, c.code) << c.name;
            EXPECT_EQ(r.error().status, c.status) << c.name;
        }
    }
    // An unknown role keeps the whole body in raw, so the error shows what the back end said.
    scriptMe(FakeHttpReply::json(200, {{QStringLiteral("role"), QStringLiteral("guest")}}));
    EXPECT_EQ(errorOf(api().me()).raw, QStringLiteral(R"({"role":"guest"})"));
}

TEST_F(WebAPIStudio, OwnerKey)
{
    // The fixture's key provider reads this member whenever it is asked, so changing it before the
    // call is enough.
    key = studio.ownerKey;
    const MeResult me = valueOf(api().me());
    ASSERT_TRUE(std::holds_alternative<OwnerInfo>(me));
    EXPECT_EQ(std::get<OwnerInfo>(me).versions->latestApp, QStringLiteral("1.0.0"));
}

TEST_F(WebAPIStudio, AgreementAcceptance)
{
    studio.studio.insert(QStringLiteral("pdpaRequired"), true);
    studio.studio.insert(QStringLiteral("termsVersion"), QStringLiteral("2026-10b"));
    // Until the required version is accepted the studio counts as blocked, and creating an event
    // fails with terms_required.
    EXPECT_TRUE(std::get<StudioInfo>(valueOf(api().me())).termsBlocked());
    EXPECT_EQ(errorOf(api().createEvent(QStringLiteral("Job"), QStringLiteral("2026-03-04"))).code, ApiCode::terms_required);

    EXPECT_TRUE(await(api().pdpaAccept(QStringLiteral("2026-10b"))).ok());
    EXPECT_EQ(studio.acceptedVersions, QStringList{QStringLiteral("2026-10b")});
    EXPECT_EQ(studio.received(QStringLiteral("POST"), QStringLiteral("pdpa-accept")).first().header("content-type"), "application/json");
    // The acceptance shows in a newly fetched record; a StudioInfo read earlier is a plain value
    // and doesn't change.
    const StudioInfo after = std::get<StudioInfo>(valueOf(api().me()));
    EXPECT_FALSE(after.termsBlocked());
    EXPECT_EQ(after.pdpaVersion, QStringLiteral("2026-10b"));

    // A 200 that says ok is false doesn't count as an acceptance.
    studio.script(QStringLiteral("POST"), QStringLiteral("pdpa-accept"), FakeHttpReply::json(200, {{QStringLiteral("ok"), false}}));
    EXPECT_EQ(errorOf(api().pdpaAccept(QStringLiteral("2026-10b"))).code, ApiCode::unexpected);
}

TEST_F(WebAPIStudio, StatusReport)
{
    StatusBody body{3, 1, QString::fromUtf8("เน็ตช้า"), true, QStringLiteral("2026-03-04T05:06:07Z"), QStringLiteral("ftpDirect"),
                    QStringLiteral("line"), QStringLiteral("Test Mac"), UsageDay{QStringLiteral("2026-03-04"), 5, 2, 9, 1, 7}};
    // The value tells whether the back end skipped the report: false here and when the reply has
    // no such field, true only in the scripted case below.
    EXPECT_FALSE(valueOf(api().status(body)));
    ASSERT_EQ(studio.statusReports.size(), 1);
    // Reading the recorded JSON back compares every field at once, the Thai text and the usage
    // figures included.
    EXPECT_EQ(StatusBody::fromJson(studio.statusReports.first()), body);

    studio.script(QStringLiteral("POST"), QStringLiteral("status"),
                  FakeHttpReply::json(200, {{QStringLiteral("ok"), true}, {QStringLiteral("skipped"), true}}));
    EXPECT_TRUE(valueOf(api().status(body)));
    studio.script(QStringLiteral("POST"), QStringLiteral("status"), FakeHttpReply::json(200, {{QStringLiteral("ok"), true}}));
    EXPECT_FALSE(valueOf(api().status(body)));
}

TEST_F(WebAPIStudio, AdministratorReport)
{
    const QString text = QString::fromUtf8("รายงาน\nบรรทัดสอง");
    EXPECT_EQ(valueOf(api().report(text)), QStringLiteral("r1"));
    // The report travels as plain UTF-8 text, not JSON, so the line break and the Thai letters
    // must arrive unchanged.
    EXPECT_EQ(studio.reports, QStringList{text});
    EXPECT_EQ(studio.received(QStringLiteral("POST"), QStringLiteral("report")).first().header("content-type"),
              "text/plain; charset=utf-8");

    struct Case {
        QJsonObject reply;
        QString id;
    };
    // A number becomes text, 42 giving "42". A missing or boolean id leaves an empty string, yet
    // the call still succeeds because the report was taken.
    const Case cases[] = {
        {{{QStringLiteral("ok"), true}, {QStringLiteral("id"), 42}}, QStringLiteral("42")},
        {{{QStringLiteral("ok"), true}}, QString()},
        {{{QStringLiteral("ok"), true}, {QStringLiteral("id"), true}}, QString()},
    };
    for (const Case& c : cases) {
        studio.script(QStringLiteral("POST"), QStringLiteral("report"), FakeHttpReply::json(200, c.reply));
        EXPECT_EQ(valueOf(api().report(text)), c.id);
    }
    // The status alone decides here: a 429 gives too_many although its body isn't JSON.
    studio.script(QStringLiteral("POST"), QStringLiteral("report"), FakeHttpReply::text(429, "slow down"));
    EXPECT_EQ(errorOf(api().report(text)).code, ApiCode::too_many);
}

TEST_F(WebAPIStudio, WebGeneration)
{
    EXPECT_EQ(await(api().webGeneration()), WebGeneration::new_);
    const FakeHttpRequest& asked = studio.requests.last();
    // The page is asked for at the site root, outside the admin API, and without the key or the
    // device headers.
    EXPECT_EQ(asked.target, "/privacy");
    EXPECT_EQ(asked.header("cache-control"), "no-store");
    EXPECT_FALSE(asked.hasHeader("x-admin-key"));
    EXPECT_FALSE(asked.hasHeader("x-vorbel-device"));

    studio.newWeb = false;
    EXPECT_EQ(await(api().webGeneration()), WebGeneration::old);
    // A 200 is not enough to count as new; the page's content matters too.
    studio.script(QStringLiteral("GET"), QStringLiteral("/privacy"), FakeHttpReply::text(200, "<html>Privacy</html>"));
    EXPECT_EQ(await(api().webGeneration()), WebGeneration::old);
    studio.script(QStringLiteral("GET"), QStringLiteral("/privacy"), FakeHttpReply::redirect(302, "/login"));
    EXPECT_EQ(await(api().webGeneration()), WebGeneration::unknown);
    // The drop is queued three times so that repeated attempts would meet it too. No answer means
    // unknown, not old.
    studio.script(QStringLiteral("GET"), QStringLiteral("/privacy"), FakeHttpReply::dropped(), 3);
    EXPECT_EQ(await(api().webGeneration()), WebGeneration::unknown);
    // Drops that were not used up would otherwise hit the next request.
    studio.clearScripts();

    studio.newWeb = true;
    WebAPIConfig c = config();
    // Trailing slashes in the configured address must not end up in the path, which stays
    // "/privacy".
    c.base = QUrl(studio.base().toString() + QStringLiteral("//"));
    studio.requests.clear();
    EXPECT_EQ(await(makeApi(c)->webGeneration()), WebGeneration::new_);
    EXPECT_EQ(studio.requests.first().target, "/privacy");

    // An address the client may not talk to is not asked.
    c.base = QUrl(QStringLiteral("http://studio.example"));
    studio.requests.clear();
    EXPECT_EQ(await(makeApi(c)->webGeneration()), WebGeneration::unknown);
    EXPECT_TRUE(studio.requests.isEmpty());
}

TEST_F(WebAPIStudio, CaptiveProbe)
{
    // The result has three states: true for the expected page, false when something else answered,
    // nullopt when nothing is known.
    EXPECT_EQ(await(api().captiveProbeOK()), true);
    // The probe goes out without the app's own headers, so neither the key nor the device id is
    // sent with it.
    for (const QByteArray name : {"x-admin-key", "x-vorbel-app", "x-vorbel-device", "accept", "cache-control"})
        EXPECT_FALSE(studio.requests.last().hasHeader(name)) << name.constData();

    studio.script(QStringLiteral("GET"), QStringLiteral("/hotspot-detect.html"), FakeHttpReply::redirect(302, "http://login.hotel/"));
    EXPECT_EQ(await(api().captiveProbeOK()), false);
    // A login page may also come with a 200, so the content is compared as well as the status.
    studio.script(QStringLiteral("GET"), QStringLiteral("/hotspot-detect.html"), FakeHttpReply::text(200, "<html>Hotel</html>"));
    EXPECT_EQ(await(api().captiveProbeOK()), false);
    studio.script(QStringLiteral("GET"), QStringLiteral("/hotspot-detect.html"), FakeHttpReply::dropped(), 3);
    EXPECT_EQ(await(api().captiveProbeOK()), std::nullopt);
    studio.clearScripts();

    WebAPIConfig c = config();
    // Without a probe address there is nothing to ask: the result is nullopt and no request is
    // made.
    c.captiveProbe = std::nullopt;
    studio.requests.clear();
    EXPECT_EQ(await(makeApi(c)->captiveProbeOK()), std::nullopt);
    EXPECT_TRUE(studio.requests.isEmpty());
}

} // namespace
