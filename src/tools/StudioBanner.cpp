/*
 * Turns a kind of notice into what the user sees: title, detail, severity, buttons and the key
 * used for dismissal. make() holds the texts of every kind in one switch, and stopWords() maps a
 * stop from the web to a kind and borrows the title and detail from make(), so alerts and banners
 * speak with the same words. downloadURL() turns the link text sent by the web into an address, or
 * into none, before it can become a button. No state is kept between calls, so the result depends
 * on the arguments alone.
 */
#include "tools/StudioBanner.h"

#include "core/Links.h"
#include "core/VersionInfo.h"

namespace {

using Case = StudioBannerKind::Case;
using Action = BannerAction::Case;

QString n(int value)
{
    return QString::number(value);
}

// Without an address the list is empty, so the banner keeps its text but offers no button that
// would open nothing.
QList<BannerAction> download(const std::optional<QUrl>& url)
{
    return url ? QList<BannerAction>{BannerAction::openDownload(*url)} : QList<BannerAction>{};
}

// Both the studio record and its reason may be absent; either gap gives an empty detail, and the
// banner then stands on its title alone.
QString reasonOf(const std::optional<StudioInfo>& studio)
{
    return studio && studio->reason ? *studio->reason : QString();
}

} // namespace

// Two pairs of kinds share a key, so a key cannot be turned back into one kind. The switch has no
// default, which lets a compiler warn when a new kind is added without a key.
QString StudioBannerKind::key() const
{
    switch (kind) {
    case Case::tooLarge: return QStringLiteral("tooLarge");
    case Case::appOlder: return QStringLiteral("appOlder");
    case Case::appBelowMin: return QStringLiteral("appBelowMin");
    case Case::stuck: return QStringLiteral("stuck");
    // Both plug-in notices count as one for dismissal: pluginSilent(12) and pluginNotSending(5)
    // give the same key, although their texts differ.
    case Case::pluginSilent:
    case Case::pluginNotSending: return QStringLiteral("pluginSilent");
    // Both agreement notices share a key too, though one offers a download and the other the
    // agreement itself.
    case Case::pdpaNeedsUpdate:
    case Case::pdpaRequired: return QStringLiteral("pdpaRequired");
    case Case::nameClash: return QStringLiteral("nameClash");
    case Case::deviceLimit: return QStringLiteral("deviceLimit");
    case Case::paused: return QStringLiteral("paused");
    case Case::closing: return QStringLiteral("closing");
    case Case::blocked: return QStringLiteral("blocked");
    case Case::suspended: return QStringLiteral("suspended");
    case Case::badKey: return QStringLiteral("badKey");
    case Case::captive: return QStringLiteral("captive");
    case Case::offline: return QStringLiteral("offline");
    case Case::quotaBytes: return QStringLiteral("quotaBytes");
    case Case::quotaJobs: return QStringLiteral("quotaJobs");
    case Case::pluginOlder: return QStringLiteral("pluginOlder");
    case Case::pluginJustUpdated: return QStringLiteral("pluginJustUpdated");
    case Case::webNotReady: return QStringLiteral("webNotReady");
    case Case::otherInstance: return QStringLiteral("otherInstance");
    case Case::deviceRevoked: return QStringLiteral("deviceRevoked");
    }
    // Reached only when kind holds a value outside the enum, since each enumerator returns above.
    return QString();
}

// The payload stays in the item's kind while the id leaves it out. stuck(5, 12) and stuck(6, 12)
// therefore compare unequal, so a changed minute can be noticed, yet both carry the id "stuck" and
// a dismissal can cover them both.
StudioBannerItem StudioBannerItem::make(const StudioBannerKind& k, const std::optional<StudioInfo>& studio, bool pluginCarried)
{
    // Each banner is built through this helper so that its id is taken from key() and cannot drift
    // from its kind. It holds k by reference, so it must not outlive this call.
    const auto item = [&k](LightLevel level, const QString& title, const QString& detail, QList<BannerAction> actions) {
        return StudioBannerItem{k, level, title, detail, std::move(actions), k.key()};
    };
    const BannerAction report = BannerAction::of(Action::sendReport);
    const BannerAction close = BannerAction::of(Action::dismiss);
    const BannerAction fixTopic = BannerAction::openManual(QStringLiteral("fix"));
    const BannerAction devicesTopic = BannerAction::openManual(QStringLiteral("devices"));
    switch (k.kind) {
    case Case::tooLarge:
        // The parentheses around the choice of hint are needed: + binds tighter than ?:, so
        // without them the file name would be added to the second hint only.
        return item(LightLevel::warn, QStringLiteral("ไฟล์ใหญ่เกิน ") + n(k.number) + QStringLiteral(" MB — ส่งไม่ได้"),
                    (pluginCarried ? QStringLiteral("ปลั๊กอิน → ปิด \"ต้นฉบับ ไม่ย่อ\" ใช้ขนาด 2048 · ไฟล์ ")
                                   : QStringLiteral("ย่อรูปตอน export จากโปรแกรมแต่งรูป (ด้านยาว 2048) · ไฟล์ "))
                        + k.name,
                    {fixTopic});
    case Case::appOlder:
        return item(LightLevel::warn, QStringLiteral("มีเวอร์ชันใหม่ ") + VersionInfo::makeDisplay(k.name, k.name),
                    QStringLiteral("โหลดแล้วติดตั้งแทนตัวเดิม"), download(k.url));
    case Case::appBelowMin:
        return item(LightLevel::bad, QStringLiteral("ต้องอัปเดตก่อนส่งรูป"), QStringLiteral("เวอร์ชันนี้เก่าเกินไป — รูปรอในเครื่อง"),
                    download(k.url));
    case Case::stuck:
        // The two numbers have separate places: stuck(7, 30) reads as 7 minutes without sending
        // and 30 photos waiting.
        return item(LightLevel::bad,
                    QStringLiteral("ส่งรูปไม่ได้มา ") + n(k.number) + QStringLiteral(" นาที (รอส่ง ") + n(k.pending) + QStringLiteral(" รูป)"),
                    QStringLiteral("กด ส่งรายงานให้แอดมิน ถ้ายังไม่หาย"), {report, BannerAction::of(Action::showPreflight)});
    case Case::pluginSilent:
        return item(LightLevel::bad, QStringLiteral("Lightroom เงียบมา ") + n(k.number) + QStringLiteral(" นาที"),
                    QStringLiteral("เปิด Lightroom Classic แล้วกด ▶ เริ่ม ในหน้าควบคุม Vorbel · ถ่ายเสร็จแล้ว กด ■ หยุด ในหน้าควบคุม หรือกด × ที่แถบนี้"),
                    {fixTopic, close});
    case Case::pluginNotSending:
        // Unlike pluginSilent, the minutes go into the detail, so the title stays the same while
        // the count grows.
        return item(LightLevel::bad,
                    QStringLiteral("มีรูปเข้า Lightroom แต่ปลั๊กอินยังไม่ส่ง — กด ▶ เริ่ม ในหน้าควบคุม Vorbel"),
                    QStringLiteral("รูปเข้า Tether_IN มา ") + n(k.number)
                        + QStringLiteral(" นาทีแล้ว แต่ยังไม่มีรูปส่งออก · File → Plug-in Extras → Vorbel Auto Export · ① ควรชี้ Tether_IN ทั้งโฟลเดอร์"),
                    {fixTopic, close});
    case Case::pdpaNeedsUpdate:
        // Offers the download instead of the agreement, because the text asks the user to accept
        // it in the newer app. Without an address only the instructions remain.
        return item(LightLevel::bad, QStringLiteral("ข้อตกลงฉบับใหม่ต้องใช้แอพเวอร์ชันใหม่ — โหลดเวอร์ชันใหม่"),
                    QStringLiteral("โหลดแล้วติดตั้งแทนตัวเดิม แล้วกดยอมรับข้อตกลงในแอพใหม่"), download(k.url));
    case Case::nameClash:
        return item(LightLevel::bad, QStringLiteral("ชื่อไฟล์ ") + k.name + QStringLiteral(" ซ้ำกับอีกเครื่องในงานเดียวกัน — รูปของเครื่องนี้ถูกทับ"),
                    pluginCarried ? QStringLiteral("ตั้งชื่อไฟล์ในปลั๊กอินให้ต่างกันต่อเครื่อง (เช่นใส่ตัวอักษรกล้อง) · กด ส่งรายงานให้แอดมิน")
                                  : QStringLiteral("ตั้งชื่อไฟล์ในกล้องหรือตอน export ให้ต่างกันต่อเครื่อง (เช่นใส่ตัวอักษรกล้อง) · กด ส่งรายงานให้แอดมิน"),
                    {report, close});
    case Case::deviceLimit:
        // A number below 1 means that no usable limit is known: deviceLimit(2) names 2 machines,
        // while deviceLimit(0) picks the wording without a figure instead of claiming a limit of
        // 0.
        return item(LightLevel::bad,
                    k.number >= 1 ? QStringLiteral("รหัสนี้ใช้ครบ ") + n(k.number) + QStringLiteral(" เครื่องแล้ว · ให้แอดมินเพิกถอนเครื่องเก่าก่อน")
                                  : QStringLiteral("รหัสนี้ใช้ครบจำนวนเครื่องแล้ว · ให้แอดมินเพิกถอนเครื่องเก่าก่อน"),
                    QStringLiteral("เครื่องนี้ส่งรูปไม่ได้ · รูปรอในเครื่อง · พอแอดมินเพิกถอนเครื่องเก่า แอพส่งต่อเอง"), {report, devicesTopic});
    case Case::paused:
        return item(LightLevel::bad, QStringLiteral("สตูดิโอถูกพักใช้งาน — ติดต่อแอดมิน"), QStringLiteral("รูปรอในเครื่อง · แอพลองใหม่เองทุก 1 นาที"),
                    {report});
    case Case::closing:
        return item(LightLevel::warn, QStringLiteral("สตูดิโอกำลังปิดใช้งาน — สร้างงานใหม่ไม่ได้"),
                    QStringLiteral("งานเดิมยังส่งรูปได้จนถึงวันลบ · ติดต่อแอดมิน"), {});
    case Case::blocked:
        return item(LightLevel::bad, QStringLiteral("สตูดิโอถูกบล็อก — ติดต่อแอดมิน"), reasonOf(studio), {report});
    case Case::suspended:
        return item(LightLevel::bad, QStringLiteral("สตูดิโอถูกระงับใช้งาน — ติดต่อแอดมิน"), reasonOf(studio), {report});
    case Case::badKey:
        return item(LightLevel::bad, QStringLiteral("รหัสไม่ถูกต้องหรือถูกเปลี่ยนแล้ว — ขอรหัสใหม่จากแอดมิน"),
                    QStringLiteral("กด ใส่รหัสใหม่ แล้ววางรหัสที่ได้จากแอดมินทาง LINE"), {BannerAction::of(Action::reenterCode)});
    case Case::captive:
        return item(LightLevel::bad, QStringLiteral("ติด Wi-Fi โรงแรม เปิดเบราว์เซอร์ล็อกอินใหม่"),
                    QStringLiteral("รูปรอในเครื่อง ล็อกอิน Wi‑Fi แล้วแอพส่งต่อเอง"), {BannerAction::of(Action::openBrowser)});
    case Case::offline:
        return item(LightLevel::warn, QStringLiteral("ต่ออินเทอร์เน็ตไม่ได้ — รูปรอในเครื่อง"), QStringLiteral("ตรวจ Wi‑Fi · แอพลองใหม่เอง"), {});
    case Case::quotaBytes:
        return item(LightLevel::bad, QStringLiteral("พื้นที่ของสตูดิโอเต็ม"),
                    QStringLiteral("ลบงานเก่าในหน้า โปรเจ็ค & แกลเลอรี หรือขอแอดมินเพิ่มพื้นที่"), {});
    case Case::quotaJobs:
        return item(LightLevel::warn, QStringLiteral("งานที่เปิดอยู่ครบโควตาแล้ว ลบงานเก่าก่อน"),
                    QStringLiteral("งานใหม่ยังไม่ได้ QR · งานเดิมยังส่งได้"), {});
    case Case::pluginOlder:
        // This kind carries no address of its own, so the link comes from the studio record. No
        // base is passed, so a link that is only a path gives no button here; it must be a full
        // https link.
        return item(LightLevel::warn, QStringLiteral("ปลั๊กอิน Lightroom มีเวอร์ชันใหม่"), QStringLiteral("อัปเดตแอพ แล้วแอพจะติดตั้งปลั๊กอินให้เอง"),
                    download(studio ? downloadURL(studio->versions.downloadUrl, std::nullopt) : std::nullopt));
    case Case::pluginJustUpdated:
        return item(LightLevel::warn, QStringLiteral("ติดตั้งปลั๊กอินเวอร์ชันใหม่แล้ว — ปิด-เปิด Lightroom Classic 1 ครั้ง"),
                    QStringLiteral("หายเองหลังปิด-เปิด Lightroom Classic"), {close});
    case Case::pdpaRequired:
        return item(LightLevel::warn, QStringLiteral("ข้อตกลงมีฉบับใหม่ — อ่านและกดยอมรับ"),
                    QStringLiteral("กด อ่านข้อตกลง แล้วกดยอมรับ · ก่อนยอมรับ แอพยังไม่ส่งรูป"), {BannerAction::of(Action::reviewAgreement)});
    case Case::webNotReady:
        return item(LightLevel::warn, QStringLiteral("เว็บยังไม่อัปเดต — รอแอดมิน"), QStringLiteral("แอพจะเริ่มส่งเองเมื่อเว็บพร้อม"), {});
    case Case::otherInstance:
        return item(LightLevel::bad, QStringLiteral("แอพ VORBEL VI VADI เปิดซ้อนอยู่ 2 ตัว — ปิดตัวใดตัวหนึ่ง"),
                    QStringLiteral("ตัวนี้หยุดส่งไว้ก่อน (กันส่งซ้ำ/สร้างงานซ้ำ) · ปิดอีกตัว (ดูที่ไอคอนถาดระบบหรือรายการหน้าต่าง) แล้วตัวนี้ส่งต่อเอง"), {});
    case Case::deviceRevoked:
        return item(LightLevel::bad, QStringLiteral("เครื่องนี้ถูกเพิกถอนสิทธิ์ · ติดต่อแอดมิน"),
                    QStringLiteral("เครื่องนี้ส่งรูปและสร้างงานไม่ได้ จนกว่าแอดมินจะคืนสิทธิ์ · รูปรอในเครื่อง"), {report, devicesTopic});
    }
    // Fallback for a value outside the enum: a blank warning whose id is empty as well, because
    // key() finds no match either.
    return item(LightLevel::warn, {}, {}, {});
}

// Trims the text first, then tries a full https link, then a path under the base. Text that fits
// neither gives none, so callers can simply leave the button out.
std::optional<QUrl> StudioBannerItem::downloadURL(const QString& raw, const std::optional<QUrl>& base)
{
    qsizetype from = 0;
    qsizetype to = raw.size();
    // Only spaces and tabs count as blank. Text that starts with a line break keeps it, matches
    // neither form below and gives none.
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    // Both loops stop where the ends meet, so blank text becomes an empty link and is refused
    // below. For a space, "/get" and a tab, the size is 6, from ends at 1 and to at 5, which
    // leaves the 4 characters of "/get".
    while (from < to && blank(raw[from]))
        ++from;
    while (to > from && blank(raw[to - 1]))
        --to;
    const QString link = raw.mid(from, to - from);
    // Lower case is used for this comparison only. The address is built from the link as written,
    // because the case of a path can matter.
    if (link.toLower().startsWith(QLatin1String("https://"))) {
        // Strict mode refuses a malformed link instead of repairing it, and the host check refuses
        // one that names no server.
        const QUrl url(link, QUrl::StrictMode);
        return url.isValid() && !url.host().isEmpty() ? std::optional<QUrl>(url) : std::nullopt;
    }
    // An empty link, a plain http link and a path without a base all end here.
    if (!link.startsWith(QLatin1Char('/')) || !base)
        return std::nullopt;
    // The link is appended to the origin alone, so a path that the base itself contains does not
    // end up in the result.
    const std::optional<QString> origin = Links::origin(base->toString());
    if (!origin)
        return std::nullopt;
    const QUrl url(*origin + link, QUrl::StrictMode);
    return url.isValid() ? std::optional<QUrl>(url) : std::nullopt;
}

// Builds a whole banner and keeps only its two texts; severity, buttons and id are dropped.
StopWords StudioBannerItem::stopWords(const StudioStop& stop, const std::optional<StudioInfo>& studio)
{
    using K = StudioStop::Kind;
    using C = StudioBannerKind::Case;
    // The lambda is called on the spot so that kind can be const although a switch chooses it.
    const StudioBannerKind kind = [&stop] {
        switch (stop.kind) {
        case K::badKey: return StudioBannerKind::of(C::badKey);
        case K::paused: return StudioBannerKind::of(C::paused);
        case K::blocked: return StudioBannerKind::of(C::blocked);
        case K::suspended: return StudioBannerKind::of(C::suspended);
        case K::appBelowMin: return StudioBannerKind::appBelowMin(stop.url);
        case K::quotaBytes: return StudioBannerKind::of(C::quotaBytes);
        case K::pdpaRequired: return StudioBannerKind::of(C::pdpaRequired);
        case K::quotaJobs: return StudioBannerKind::of(C::quotaJobs);
        // The limit reaches the title through make(), where a value below 1 selects the wording
        // without a figure.
        case K::deviceLimit: return StudioBannerKind::deviceLimit(static_cast<int>(stop.max));
        case K::deviceRevoked: return StudioBannerKind::of(C::deviceRevoked);
        case K::otherInstance: return StudioBannerKind::of(C::otherInstance);
        }
        // A stop that no case names gets the words for a wrong key.
        return StudioBannerKind::of(C::badKey);
    }();
    // pluginCarried keeps its default of true, which changes nothing here: only tooLarge and
    // nameClash read it, and no stop maps to those. A new stop that does would have to pass it on.
    const StudioBannerItem item = make(kind, studio);
    return {item.title, item.detail};
}
