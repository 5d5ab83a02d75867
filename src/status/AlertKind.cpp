/*
 * Maps alert kinds to their on-screen Thai texts and raw numbers back to kinds. text() joins
 * title() and fix(), and the alert centre falls back on these when the web side sends no wording
 * of its own.
 */
#include "status/AlertKind.h"

namespace AlertKinds {

// The number is an index into all, which must keep the enum's order; 8 gives device, while -1 and
// 9 give none.
std::optional<AlertKind> fromRaw(int raw)
{
    if (raw < 0 || raw >= int(all.size()))
        return std::nullopt;
    return all[size_t(raw)];
}

QString title(AlertKind kind)
{
    switch (kind) {
    case AlertKind::cloud: return QStringLiteral("เชื่อมต่อคลาวด์ไม่ได้");
    case AlertKind::upload: return QStringLiteral("ส่งรูปขึ้นคลาวด์ไม่สำเร็จ");
    case AlertKind::plugin: return QStringLiteral("Lightroom ไม่ได้เฝ้าโฟลเดอร์");
    case AlertKind::disk: return QStringLiteral("พื้นที่ในเครื่องเหลือน้อย");
    case AlertKind::captive: return QStringLiteral("ติด Wi-Fi โรงแรม เปิดเบราว์เซอร์ล็อกอินใหม่");
    case AlertKind::studio: return QStringLiteral("สตูดิโอส่งรูปไม่ได้ — ติดต่อแอดมิน");
    case AlertKind::stuck: return QStringLiteral("ส่งรูปไม่ได้มาเกิน 5 นาที");
    case AlertKind::pluginSilent: return QStringLiteral("Lightroom เงียบมาเกิน 10 นาที");
    case AlertKind::device: return QStringLiteral("เครื่องนี้ส่งรูปไม่ได้ — ติดต่อแอดมิน");
    }
    // Reached only by a value outside the enumerators. Leaving out a default label lets compilers
    // warn when a new kind has no title.
    return {};
}

QString fix(AlertKind kind, bool pluginCarried)
{
    switch (kind) {
    case AlertKind::cloud:
        return QStringLiteral("ตรวจ Wi‑Fi หรืออินเทอร์เน็ต · รูปจะรอในเครื่อง แล้วส่งให้เองเมื่อต่อได้");
    case AlertKind::upload:
        return QStringLiteral("แอพลองใหม่ให้เองอยู่ · ตรวจอินเทอร์เน็ต แล้วดูรายละเอียดในหน้า การส่งรูป");
    // Both plug-in kinds share one remedy: start the watch in Lightroom.
    case AlertKind::plugin:
    case AlertKind::pluginSilent:
        return QStringLiteral("รูปใหม่จะยังไม่ถูกส่ง · เปิด Lightroom แล้วกด ▶ เริ่ม ในหน้าควบคุม Vorbel");
    case AlertKind::disk:
        // The flag changes the disk text alone: it decides whether the warning speaks of failing
        // exports or of new photos finding no room.
        return pluginCarried ? QStringLiteral("เหลือไม่ถึง 2 GB · ลบไฟล์ที่ไม่ใช้หรือย้ายไปดิสก์นอก ไม่งั้น Lightroom จะ export ไม่ได้")
                             : QStringLiteral("เหลือไม่ถึง 2 GB · ลบไฟล์ที่ไม่ใช้หรือย้ายไปดิสก์นอก ไม่งั้นรูปใหม่จะลงเครื่องนี้ไม่ได้");
    case AlertKind::captive:
        return QStringLiteral("รูปรอในเครื่อง · เปิดเบราว์เซอร์เข้าเว็บไหนก็ได้ แล้วล็อกอิน Wi‑Fi ให้เสร็จ แอพส่งต่อเอง");
    case AlertKind::studio:
        return QStringLiteral("รูปรอในเครื่อง · ดูรายละเอียดในหน้า ภาพรวม แล้วติดต่อแอดมิน");
    case AlertKind::stuck:
        return QStringLiteral("รูปรอในเครื่อง · ตรวจ Wi‑Fi แล้วกด ส่งรายงานให้แอดมิน ถ้ายังไม่หาย");
    case AlertKind::device:
        return QStringLiteral("รูปรอในเครื่อง · ให้แอดมินเพิกถอนเครื่องเก่า หรือคืนสิทธิ์ให้เครื่องนี้ แล้วแอพส่งต่อเอง");
    }
    return {};
}

AlertText text(AlertKind kind, bool pluginCarried)
{
    return {title(kind), fix(kind, pluginCarried)};
}

} // namespace AlertKinds
