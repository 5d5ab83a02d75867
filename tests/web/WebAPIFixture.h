#pragma once

#include "web/WebAPI.h"

#include "FakeStudio.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

// A WebAPI (or a bare WebTransport) talking to a FakeStudio with the studio's key and a valid device.
class WebAPIFixture : public ::testing::Test {
protected:
    FakeStudio studio;
    std::optional<QString> key = studio.studioKey;
    QDateTime now = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);

    WebAPIConfig config() const
    {
        WebAPIConfig c;
        c.base = studio.base();
        c.version = VersionInfo(QStringLiteral("1.4.2"), QStringLiteral("1.4.2.1530"));
        c.device = DeviceIdentity{QStringLiteral("mac2-0123456789abcdef"), QStringLiteral("Test Mac"), std::nullopt};
        c.captiveProbe = studio.captiveProbeUrl();
        c.clock = [this] { return now; };
        return c;
    }

    std::unique_ptr<WebAPI> makeApi(const WebAPIConfig& c)
    {
        return std::make_unique<WebAPI>(c, [this] { return QtFuture::makeReadyFuture(key); });
    }

    std::unique_ptr<WebTransport> makeTransport(const WebAPIConfig& c)
    {
        return std::make_unique<WebTransport>(c, [this] { return QtFuture::makeReadyFuture(key); });
    }

    WebAPI& api()
    {
        if (!m_api)
            m_api = makeApi(config());
        return *m_api;
    }

    template <typename T>
    static T await(const QFuture<T>& f)
    {
        return testsupport::await(f);
    }

    // The error of a failed call (fails the test when the call succeeded).
    template <typename T>
    static ApiError errorOf(const QFuture<ApiResult<T>>& f)
    {
        const ApiResult<T> r = testsupport::await(f);
        EXPECT_FALSE(r.ok());
        return r.ok() ? ApiError{} : r.error();
    }

    // The value of a successful call (fails the test when the call failed).
    template <typename T>
    static T valueOf(const QFuture<ApiResult<T>>& f)
    {
        const ApiResult<T> r = testsupport::await(f);
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : qPrintable(ApiCodes::rawValue(r.error().code) + QStringLiteral(" ") + r.error().raw));
        return r.ok() ? r.value() : T{};
    }

    static QByteArray jpeg(int size = 1000)
    {
        QByteArray data(size, 'x');
        data[0] = char(0xFF);
        data[1] = char(0xD8);
        return data;
    }

private:
    std::unique_ptr<WebAPI> m_api;
};
