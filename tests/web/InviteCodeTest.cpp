/*
 * Checks how an invite key is found in pasted text, recognised and hashed. A table runs normalize
 * over one key in many disguises, and the helper grouped builds the separated forms from the same
 * constant that serves as the expected result. The second test shows that isKey accepts just the
 * canonical form, which is what normalize returns.
 */
#include "web/InviteCode.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Canonical form: 24 lower-case ASCII letters and digits, the form in which normalize returns a
// key whatever the case of the text.
const QString kKey = QStringLiteral("ab12cd34ef56gh78ij90kl12");

// Cuts the key at 0, 4, 8 and so on up to 20, so "-" gives ab12-cd34-ef56-gh78-ij90-kl12.
QString grouped(const QString& separator)
{
    QStringList groups;
    for (int i = 0; i < 24; i += 4)
        groups << kKey.mid(i, 4);
    return groups.join(separator);
}

TEST(InviteCode, Normalize)
{
    struct Case {
        const char* name;
        QString text;
        std::optional<QString> key;
    };
    // Differs from kKey in the first two characters alone. With both in one text normalize refuses
    // to choose, while one key repeated in another case still counts as one.
    const QString other = QStringLiteral("zz12cd34ef56gh78ij90kl12");
    const Case cases[] = {
        {"plain", kKey, kKey},
        {"hyphen groups with blanks and a line feed around", QStringLiteral("  \n") + grouped(QStringLiteral("-")) + QStringLiteral(" \n"), kKey},
        {"en dash groups", grouped(QString(QChar(0x2013))), kKey},
        {"blank groups", grouped(QStringLiteral(" ")), kKey},
        {"no-break space and zero-width space", grouped(QString(QChar(0x00A0))).replace(0, 1, QStringLiteral("a\u200B")), kKey},
        {"lone line feeds", grouped(QStringLiteral("\n")), kKey},
        {"upper case", kKey.toUpper(), kKey},
        {"23 letters and digits", kKey.left(23), std::nullopt},
        {"25 letters and digits", kKey + QStringLiteral("a"), std::nullopt},
        {"inside a Thai sentence", QString::fromUtf8("รหัสสตูดิโอของคุณคือ ") + kKey + QString::fromUtf8(" ใช้ได้เลย"), kKey},
        {"between Thai words without blanks", QString::fromUtf8("รหัส") + kKey.toUpper() + QString::fromUtf8("ครับ"), kKey},
        {"two different keys", kKey + QStringLiteral(" / ") + other, std::nullopt},
        {"the same key twice", kKey + QStringLiteral(", ") + kKey.toUpper(), kKey},
        {"full-width letters", QString::fromUtf8("ａｂ12cd34ef56gh78ij90kl12"), std::nullopt},
        {"Thai digits", QString::fromUtf8("ab๑๒cd34ef56gh78ij90kl12"), std::nullopt},
        {"dot groups are not joined", grouped(QStringLiteral(".")), std::nullopt},
        {"slash groups are not joined", grouped(QStringLiteral("/")), std::nullopt},
        {"CR LF between two halves is not a separator", kKey.left(12) + QStringLiteral("\r\n") + kKey.mid(12), std::nullopt},
        {"empty", QString(), std::nullopt},
        {"blanks only", QStringLiteral("   \t "), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InviteCode::normalize(c.text), c.key) << c.name;
}

TEST(InviteCode, IsKeyAndHash)
{
    EXPECT_TRUE(InviteCode::isKey(kKey));
    EXPECT_FALSE(InviteCode::isKey(kKey.toUpper()));
    EXPECT_FALSE(InviteCode::isKey(kKey.left(23)));
    // The length of 24 is right here, so the hyphen alone must cause the refusal.
    EXPECT_FALSE(InviteCode::isKey(kKey.left(23) + QStringLiteral("-")));
    EXPECT_EQ(InviteCode::hash(kKey), InviteCode::hash(QString(kKey)));
    EXPECT_NE(InviteCode::hash(kKey), InviteCode::hash(kKey.left(23) + QStringLiteral("x")));
}

} // namespace
