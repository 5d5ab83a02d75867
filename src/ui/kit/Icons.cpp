#include "ui/kit/Icons.h"

#include <QHash>
#include <QStringList>

namespace Icons {

namespace {

const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> map{
        // Sidebar tabs.
        {QStringLiteral("square.grid.2x2"), QStringLiteral("dashboard")},
        {QStringLiteral("checklist"), QStringLiteral("checklist")},
        {QStringLiteral("icloud.and.arrow.up"), QStringLiteral("cloud_upload")},
        {QStringLiteral("camera"), QStringLiteral("photo_camera")},
        {QStringLiteral("photo.on.rectangle.angled"), QStringLiteral("photo_library")},
        {QStringLiteral("book"), QStringLiteral("menu_book")},
        {QStringLiteral("gearshape"), QStringLiteral("settings")},
        // Status item and its menu.
        {QStringLiteral("camera.aperture"), QStringLiteral("camera")},
        {QStringLiteral("calendar"), QStringLiteral("event")},
        {QStringLiteral("arrow.up.circle"), QStringLiteral("arrow_circle_up")},
        {QStringLiteral("bolt.horizontal.circle"), QStringLiteral("bolt")},
        {QStringLiteral("xmark.rectangle"), QStringLiteral("cancel_presentation")},
        {QStringLiteral("play.rectangle"), QStringLiteral("slideshow")},
        {QStringLiteral("link"), QStringLiteral("link")},
        {QStringLiteral("bell.slash"), QStringLiteral("notifications_off")},
        {QStringLiteral("macwindow"), QStringLiteral("desktop_windows")},
        {QStringLiteral("power"), QStringLiteral("power_settings_new")},
        // Status summary.
        {QStringLiteral("wifi.slash"), QStringLiteral("wifi_off")},
        {QStringLiteral("checkmark"), QStringLiteral("check")},
        {QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("warning")},
        {QStringLiteral("exclamationmark.triangle"), QStringLiteral("warning_amber")},
        {QStringLiteral("xmark"), QStringLiteral("close")},
        // Log marks.
        {QStringLiteral("play.fill"), QStringLiteral("play_arrow")},
        {QStringLiteral("stop.fill"), QStringLiteral("stop")},
        {QStringLiteral("arrow.up.circle.fill"), QStringLiteral("arrow_circle_up")},
        {QStringLiteral("timer"), QStringLiteral("timer")},
        {QStringLiteral("pause.circle.fill"), QStringLiteral("pause_circle")},
        {QStringLiteral("plus.circle.fill"), QStringLiteral("add_circle")},
        {QStringLiteral("checkmark.circle.fill"), QStringLiteral("check_circle")},
        {QStringLiteral("circle.fill"), QStringLiteral("circle")},
        // Pages.
        {QStringLiteral("arrow.clockwise"), QStringLiteral("refresh")},
        {QStringLiteral("arrow.up.to.line"), QStringLiteral("publish")},
        {QStringLiteral("folder.fill"), QStringLiteral("folder")},
        {QStringLiteral("folder.badge.questionmark"), QStringLiteral("folder_off")},
        {QStringLiteral("xmark.circle.fill"), QStringLiteral("cancel")},
        {QStringLiteral("plus"), QStringLiteral("add")},
        {QStringLiteral("externaldrive.badge.xmark"), QStringLiteral("usb_off")},
        {QStringLiteral("doc.on.doc"), QStringLiteral("content_copy")},
        {QStringLiteral("rectangle.portrait.and.arrow.right"), QStringLiteral("logout")},
        {QStringLiteral("arrow.down.app"), QStringLiteral("install_desktop")},
        {QStringLiteral("chevron.right"), QStringLiteral("chevron_right")},
        {QStringLiteral("paperplane"), QStringLiteral("send")},
        {QStringLiteral("arrow.up.arrow.down"), QStringLiteral("swap_vert")},
        // Overview page.
        {QStringLiteral("calendar.badge.exclamationmark"), QStringLiteral("event_busy")},
        {QStringLiteral("trash.fill"), QStringLiteral("delete")},
        {QStringLiteral("xmark.octagon.fill"), QStringLiteral("report")},
        {QStringLiteral("qrcode"), QStringLiteral("qr_code")},
        {QStringLiteral("safari"), QStringLiteral("explore")},
        {QStringLiteral("chevron.down"), QStringLiteral("expand_more")},
        {QStringLiteral("eye"), QStringLiteral("visibility")},
        {QStringLiteral("arrow.down.to.line"), QStringLiteral("vertical_align_bottom")},
        {QStringLiteral("photo"), QStringLiteral("photo")},
        {QStringLiteral("square.stack.3d.up"), QStringLiteral("layers")},
        {QStringLiteral("externaldrive"), QStringLiteral("storage")},
        {QStringLiteral("arrow.right"), QStringLiteral("arrow_forward")},
        {QStringLiteral("pencil"), QStringLiteral("edit")},
        {QStringLiteral("arrow.uturn.backward"), QStringLiteral("undo")},
        {QStringLiteral("wifi"), QStringLiteral("wifi")},
        {QStringLiteral("cable.connector"), QStringLiteral("settings_input_hdmi")},
        {QStringLiteral("photo.stack"), QStringLiteral("burst_mode")},
        {QStringLiteral("exclamationmark.circle.fill"), QStringLiteral("error")},
        {QStringLiteral("square.and.arrow.down"), QStringLiteral("save_alt")},
        {QStringLiteral("laptopcomputer"), QStringLiteral("laptop")},
        {QStringLiteral("cloud"), QStringLiteral("cloud")},
        {QStringLiteral("person.2"), QStringLiteral("group")},
        {QStringLiteral("ellipsis"), QStringLiteral("more_horiz")},
        {QStringLiteral("exclamationmark"), QStringLiteral("priority_high")},
        {QStringLiteral("timer"), QStringLiteral("timer")},
    };
    return map;
}

} // namespace

QString material(const QString& symbol)
{
    return table().value(symbol, QStringLiteral("help_outline"));
}

QStringList symbols()
{
    QStringList list = table().keys();
    list.sort();
    return list;
}

} // namespace Icons
