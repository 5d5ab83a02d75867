/*
 * Edits the engine's list of watched folders and words the dialogs around those edits. An edit
 * first tests the new path for nesting, and the caller's callbacks tell or ask the user, so no
 * widgets are needed here. The text functions only build strings and leave the engine alone.
 */
#include "ui/window/FolderActions.h"

#include "core/FolderKeys.h"
#include "core/SyncEngine.h"
#include "ui/window/SyncPageAdapter.h"

namespace FolderActions {

namespace {

const QString kParentRule = QStringLiteral("โฟลเดอร์ต้นทางต้องเป็น \"ตัวแม่\" เท่านั้น");

} // namespace

void add(SyncEngine& engine, const QString& path, const Clash& clash)
{
    // The test comes before any change, so a clash leaves the engine's list as it was.
    if (const auto existing = FolderKeys::nestingClash(path, engine.folders())) {
        clash(path, *existing);
        return;
    }
    // Appending keeps the first entry first, which matters because listNote() tells users without
    // the plug-in that direct-to-cloud FTP photos land in the first folder.
    engine.setFolders(engine.folders() + QStringList{path});
    engine.checkHealth(false);
    engine.countPending();
}

void remove(SyncEngine& engine, const QString& path)
{
    QStringList list = engine.folders();
    list.removeAll(path);
    engine.setFolders(list);
    engine.checkHealth(false);
    engine.countPending();
}

void usePluginFolder(SyncEngine& engine, const QString& pluginOut, const Replace& replace, const Clash& clash)
{
    const QString folder = FolderKeys::cleanPath(pluginOut.trimmed());
    // A relative or blank path ends here silently, with neither callback run.
    if (!folder.startsWith(QLatin1Char('/')))
        return;
    const auto first = FolderKeys::nestingClash(folder, engine.folders());
    if (!first) {
        engine.addFolder(folder, {});
        return;
    }
    const QStringList inner = FolderKeys::foldersInside(folder, engine.folders());
    // With /out/a and /b watched and /out reported, `inner` is /out/a and the rest is /b. A clash
    // with no inner folder cannot be solved by replacing, so it goes straight to `clash`.
    if (!inner.isEmpty()) {
        QStringList rest = engine.folders();
        for (const QString& path : inner)
            rest.removeAll(path);
        // The user is asked only if removing the inner folders clears every clash. A folder that
        // still nests with the rest is reported instead. Refusing the replacement changes nothing
        // and raises no second alert.
        if (!FolderKeys::nestingClash(folder, rest)) {
            if (replace(inner, folder))
                engine.addFolder(folder, inner);
            return;
        }
    }
    clash(folder, *first);
}

QString clashMessage()
{
    return QStringLiteral("เพิ่มไม่ได้ — โฟลเดอร์นี้ซ้อนกับที่มีอยู่แล้ว");
}

QString clashDetail(const QString& folder, const QString& existing, const QString& home)
{
    // The wording covers both directions, inside or around, because the caller passes the clashing
    // pair without saying which one is the outer folder.
    return SyncPageAdapter::tilde(folder, home) + QStringLiteral("\nอยู่ใน/ครอบ ") +
           SyncPageAdapter::tilde(existing, home) + QStringLiteral("\n\n") + kParentRule +
           QStringLiteral(" (เช่น Vorbel_OUT) โฟลเดอร์งานข้างในระบบดูให้เอง");
}

QString forgetMessage()
{
    return QStringLiteral("เลิกดูโฟลเดอร์นี้?");
}

QString forgetDetail(const QString& path, const QString& home)
{
    return SyncPageAdapter::tilde(path, home) +
           QStringLiteral("\n\nแอพจะไม่ดูโฟลเดอร์นี้อีกก่อนปลดชื่องานที่ลบแล้ว · ถ้าดิสก์นี้ยังมีโฟลเดอร์ของงานที่ลบบนเว็บไปแล้ว "
                          "แล้ววันหลังเสียบกลับและเพิ่มเป็นโฟลเดอร์ต้นทาง รูปงานเก่าอาจขึ้นคลาวด์อีก\n\n"
                          "กดเลิกดูเฉพาะเมื่อไม่ใช้ดิสก์นี้แล้ว (ขาย/เสีย/ล้างแล้ว)");
}

QString replaceMessage()
{
    return QStringLiteral("ใช้โฟลเดอร์ของปลั๊กอินแทนไหม?");
}

QString replaceDetail(const QStringList& inner, const QString& folder, const QString& home)
{
    QStringList shown;
    for (const QString& path : inner)
        shown.append(SyncPageAdapter::tilde(path, home));
    // The closing sentence speaks of the folders above, so the inner paths must stay at the top,
    // one per line.
    return shown.join(QLatin1Char('\n')) + QStringLiteral("\nอยู่ข้างใน ") + SyncPageAdapter::tilde(folder, home) +
           QStringLiteral("\n\n") + kParentRule +
           QStringLiteral(" — จะเอาโฟลเดอร์ด้านบนออก แล้วใช้โฟลเดอร์ของปลั๊กอินแทน");
}

QString listNote(bool pluginCarried)
{
    return pluginCarried ? QStringLiteral("ทุกโฟลเดอร์ย่อยชั้นแรก = 1 โปรเจ็ค (ชื่อโฟลเดอร์ = ชื่อ Session) · "
                                          "ต้องเป็นโฟลเดอร์เดียวกับที่ปลั๊กอิน Lightroom ส่ง JPEG ไป")
                         : QStringLiteral("ทุกโฟลเดอร์ย่อยชั้นแรก = 1 โปรเจ็ค (ชื่อโฟลเดอร์ = ชื่องาน) · "
                                          "รูปจากกล้อง FTP แบบ ส่งขึ้นคลาวด์เลย ลงโฟลเดอร์แรกในรายการนี้ · "
                                          "รูปจากโปรแกรมอื่นให้ export ลงโฟลเดอร์งานในนี้");
}

QString pickTitle(bool pluginCarried)
{
    return pluginCarried ? QStringLiteral("เลือกโฟลเดอร์ที่ปลั๊กอิน Lightroom ส่ง JPEG ลงไป (เช่น Vorbel_OUT)")
                         : QStringLiteral("เลือกโฟลเดอร์ที่มีโฟลเดอร์งานของรูปที่จะส่ง (เช่น Vorbel_OUT)");
}

} // namespace FolderActions
