/*
 * Turns the symbol names used by the screens into glyphs of the icon font. A fixed hash maps each
 * name to a ligature, a word which that font draws as a single glyph; material() looks up one
 * name, symbols() lists the names, and icon() paints a glyph into a pixmap. What material()
 * returns is plain text, so it has to be drawn with a font from KitFont::icons(); an ordinary text
 * font would spell the word out. The hash is filled on first use and does not change afterwards,
 * so a lookup needs no set-up call.
 */
#include "ui/kit/Icons.h"

#include "ui/kit/KitFont.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

namespace Icons {

namespace {

// Hands out the one shared hash by reference, so a lookup copies none of it. Because the hash is
// local to the function, it is built at the first call and not during static initialisation, whose
// order across source files is not fixed. C++ guarantees that it is built once even when several
// threads make the first call together, and it is const from then on.
const QHash<QString, QString>& table()
{
    // The groups follow the places that use the symbols, but all entries share one set of keys.
    // QHash inserts the list in order and keeps one value per key, so a name listed twice takes
    // its last value: "arrow.down.circle" appears with "arrow_circle_down" and further down with
    // "download", and material() returns "download". Adding a name that is already listed higher
    // up therefore changes its glyph for every caller, so search the whole list before adding one.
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
        // First-run set-up.
        {QStringLiteral("safari"), QStringLiteral("explore")},
        {QStringLiteral("puzzlepiece.extension"), QStringLiteral("extension")},
        {QStringLiteral("arrow.right"), QStringLiteral("arrow_forward")},
        {QStringLiteral("exclamationmark.circle.fill"), QStringLiteral("error")},
        // The FTP page.
        {QStringLiteral("laptopcomputer"), QStringLiteral("laptop_mac")},
        {QStringLiteral("hourglass"), QStringLiteral("hourglass_empty")},
        {QStringLiteral("pause.fill"), QStringLiteral("pause")},
        {QStringLiteral("person.crop.circle.badge.xmark"), QStringLiteral("person_off")},
        {QStringLiteral("person.crop.circle.badge.checkmark"), QStringLiteral("how_to_reg")},
        {QStringLiteral("questionmark.circle"), QStringLiteral("help_outline")},
        {QStringLiteral("eye"), QStringLiteral("visibility")},
        {QStringLiteral("eye.slash"), QStringLiteral("visibility_off")},
        {QStringLiteral("iphone"), QStringLiteral("smartphone")},
        {QStringLiteral("iphone.slash"), QStringLiteral("mobile_off")},
        {QStringLiteral("arrow.up.left.and.arrow.down.right"), QStringLiteral("open_in_full")},
        {QStringLiteral("info.circle"), QStringLiteral("info")},
        {QStringLiteral("photo"), QStringLiteral("image")},
        {QStringLiteral("pencil"), QStringLiteral("edit")},
        {QStringLiteral("chevron.down"), QStringLiteral("expand_more")},
        {QStringLiteral("chevron.up"), QStringLiteral("expand_less")},
        {QStringLiteral("wifi.exclamationmark"), QStringLiteral("perm_scan_wifi")},
        {QStringLiteral("wifi"), QStringLiteral("wifi")},
        {QStringLiteral("bolt.horizontal"), QStringLiteral("flash_on")},
        {QStringLiteral("clock"), QStringLiteral("schedule")},
        {QStringLiteral("doc.text"), QStringLiteral("description")},
        {QStringLiteral("slider.horizontal.3"), QStringLiteral("tune")},
        {QStringLiteral("key"), QStringLiteral("vpn_key")},
        {QStringLiteral("lightbulb"), QStringLiteral("lightbulb_outline")},
        {QStringLiteral("checkmark.circle"), QStringLiteral("check_circle_outline")},
        {QStringLiteral("folder"), QStringLiteral("folder_open")},
        {QStringLiteral("arrow.down.circle"), QStringLiteral("arrow_circle_down")},
        {QStringLiteral("xmark.octagon"), QStringLiteral("cancel")},
        {QStringLiteral("exclamationmark.octagon"), QStringLiteral("report")},
        // Upgrade sheet.
        {QStringLiteral("person.2.badge.gearshape"), QStringLiteral("manage_accounts")},
        {QStringLiteral("key.fill"), QStringLiteral("vpn_key")},
        {QStringLiteral("clock.arrow.circlepath"), QStringLiteral("history")},
        // Studio notices, studio card and the pre-event check.
        {QStringLiteral("photo.fill"), QStringLiteral("image")},
        {QStringLiteral("arrow.down.circle.fill"), QStringLiteral("downloading")},
        {QStringLiteral("arrow.down.circle"), QStringLiteral("download")},
        {QStringLiteral("exclamationmark.octagon.fill"), QStringLiteral("report")},
        {QStringLiteral("doc.text.fill"), QStringLiteral("description")},
        {QStringLiteral("doc.text"), QStringLiteral("article")},
        {QStringLiteral("doc.on.doc.fill"), QStringLiteral("file_copy")},
        {QStringLiteral("laptopcomputer"), QStringLiteral("laptop")},
        {QStringLiteral("clock.fill"), QStringLiteral("schedule")},
        {QStringLiteral("nosign"), QStringLiteral("block")},
        {QStringLiteral("key"), QStringLiteral("key")},
        {QStringLiteral("wifi.exclamationmark"), QStringLiteral("signal_wifi_statusbar_connected_no_internet_4")},
        {QStringLiteral("externaldrive.fill"), QStringLiteral("storage")},
        {QStringLiteral("square.stack.3d.up.fill"), QStringLiteral("layers")},
        {QStringLiteral("puzzlepiece.extension.fill"), QStringLiteral("extension")},
        {QStringLiteral("arrow.clockwise.circle.fill"), QStringLiteral("change_circle")},
        {QStringLiteral("globe"), QStringLiteral("language")},
        {QStringLiteral("macwindow.on.rectangle"), QStringLiteral("filter_none")},
        {QStringLiteral("exclamationmark.circle"), QStringLiteral("error_outline")},
        {QStringLiteral("xmark.octagon.fill"), QStringLiteral("dangerous")},
        {QStringLiteral("info.circle.fill"), QStringLiteral("info")},
        {QStringLiteral("lightbulb"), QStringLiteral("lightbulb")},
        // Overview page.
        {QStringLiteral("calendar.badge.exclamationmark"), QStringLiteral("event_busy")},
        {QStringLiteral("trash.fill"), QStringLiteral("delete")},
        {QStringLiteral("xmark.octagon.fill"), QStringLiteral("report")},
        {QStringLiteral("qrcode"), QStringLiteral("qr_code")},
        {QStringLiteral("arrow.down.to.line"), QStringLiteral("vertical_align_bottom")},
        {QStringLiteral("photo"), QStringLiteral("photo")},
        {QStringLiteral("square.stack.3d.up"), QStringLiteral("layers")},
        {QStringLiteral("externaldrive"), QStringLiteral("storage")},
        {QStringLiteral("arrow.uturn.backward"), QStringLiteral("undo")},
        {QStringLiteral("cable.connector"), QStringLiteral("settings_input_hdmi")},
        {QStringLiteral("photo.stack"), QStringLiteral("burst_mode")},
        {QStringLiteral("square.and.arrow.down"), QStringLiteral("save_alt")},
        {QStringLiteral("cloud"), QStringLiteral("cloud")},
        {QStringLiteral("person.2"), QStringLiteral("group")},
        {QStringLiteral("ellipsis"), QStringLiteral("more_horiz")},
        {QStringLiteral("exclamationmark"), QStringLiteral("priority_high")},
        {QStringLiteral("timer"), QStringLiteral("timer")},
        // The manual's topics, route illustrations and controls.
        {QStringLiteral("sparkles"), QStringLiteral("auto_awesome")},
        {QStringLiteral("puzzlepiece"), QStringLiteral("extension")},
        {QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("sync")},
        {QStringLiteral("antenna.radiowaves.left.and.right"), QStringLiteral("settings_input_antenna")},
        {QStringLiteral("wrench.and.screwdriver"), QStringLiteral("build")},
        {QStringLiteral("circle.lefthalf.filled"), QStringLiteral("contrast")},
        {QStringLiteral("tv"), QStringLiteral("tv")},
        {QStringLiteral("heart"), QStringLiteral("favorite")},
        {QStringLiteral("trash"), QStringLiteral("delete")},
        {QStringLiteral("lifepreserver"), QStringLiteral("support")},
        {QStringLiteral("tray.and.arrow.down"), QStringLiteral("move_to_inbox")},
        {QStringLiteral("photo.on.rectangle"), QStringLiteral("image")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("search")},
        {QStringLiteral("chevron.left"), QStringLiteral("chevron_left")},
        {QStringLiteral("arrow.right.circle"), QStringLiteral("arrow_circle_right")},
    };
    return map;
}

} // namespace

// The name must match exactly, including case. An empty string is not a key and gets the fallback
// glyph too, so a caller that wants no icon has to test for that first, as KitButton::parts()
// does.
QString material(const QString& symbol)
{
    // The fallback is also the regular value of "questionmark.circle", so the result alone does
    // not tell an unknown name from that symbol.
    return table().value(symbol, QStringLiteral("help_outline"));
}

// Builds a new list at each call, which the caller may change freely. A name entered twice in the
// table appears once. The values are not unique ("photo.fill" and "photo.on.rectangle" both give
// "image"), so the list can be longer than the set of different glyphs.
QStringList symbols()
{
    QStringList list = table().keys();
    // QHash returns its keys in no fixed order, and that order can differ between runs; sorting
    // makes the list repeatable.
    list.sort();
    return list;
}

// The colour is painted into the pixels, so an icon does not follow a later change of look: the
// caller has to make a new one with the new colour. It does not follow the text size either,
// unlike the widgets that watch UIScale.
QIcon icon(const QString& symbol, const QColor& color)
{
    // QIcon scales a pixmap down for smaller requests but not up, so 32 × 32 is the largest this
    // icon gets.
    QPixmap pix(32, 32);
    // A new pixmap's contents are undefined until filled. Transparency lets the menu's own
    // background show round the glyph, and the fill has to come before a painter is opened on the
    // pixmap.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setFont(KitFont::icons(24, 1.0));
    p.setPen(color);
    // An unknown symbol still draws something here, the fallback glyph, so a menu entry is not
    // left with a blank icon.
    p.drawText(pix.rect(), Qt::AlignCenter, material(symbol));
    // Only one pixmap is supplied; Qt derives the disabled appearance from it.
    return QIcon(pix);
}

} // namespace Icons
