/*
 * Keeps one table row for each error code and answers from it what the code is called in a reply,
 * how it reads in Thai and whether it is transient. Finding a row by code is plain indexing;
 * finding a code by name scans the rows. Both need the enumeration to run without gaps from 0 to
 * count - 1, in the order of the rows.
 */
#include "web/ApiCode.h"

namespace {

// Rows with three values leave thaiWithoutPlugin null, which means one wording serves both kinds
// of build.
struct CodeRow {
    const char* raw;
    const char* thai; // UTF-8
    bool transient;
    const char* thaiWithoutPlugin = nullptr; // UTF-8; where a build without the plug-in words it otherwise
};

// Indexed by the enumeration's value.
constexpr CodeRow kRows[ApiCodes::count] = {
    {"unauthorized", "รหัสไม่ถูกต้องหรือถูกเปลี่ยนแล้ว — ขอรหัสใหม่จากแอดมิน", false},
    {"too_many", "ลองผิดหลายครั้ง รอ 10 นาที", false},
    {"forbidden", "ไม่มีสิทธิ์", false},
    {"studio_paused", "สตูดิโอถูกพักใช้งาน ติดต่อแอดมิน", false},
    {"studio_closing", "สตูดิโอกำลังปิดใช้งาน สร้างงานใหม่ไม่ได้ ติดต่อแอดมิน", false},
    {"studio_blocked", "สตูดิโอถูกบล็อก ติดต่อแอดมิน", false},
    {"studio_suspended", "สตูดิโอถูกระงับใช้งาน ติดต่อแอดมิน", false},
    {"not_found", "ไม่พบข้อมูลนี้ (อาจถูกลบไปแล้ว)", false},
    {"method_not_allowed", "เว็บยังไม่รองรับคำสั่งนี้ — รอแอดมินอัปเดตเว็บ", false},
    {"conflict", "ลองใหม่อีกครั้ง", false},
    {"in_trash", "งานชื่อนี้อยู่ในถังขยะ — กู้คืนในหลังบ้าน หรือใช้ชื่องานใหม่", false},
    {"in_use", "ชื่อนี้ยังมีงานใช้อยู่", false},
    {"deleted_file", "ไฟล์นี้ถูกลบไว้", false},
    {"no_full", "ยังไม่มีรูปเต็มของไฟล์นี้ — ส่งรูปเต็มก่อนรูปย่อ", false},
    {"closed", "งานนี้ถึงวันลบแล้ว ส่งรูปเพิ่มไม่ได้", false},
    {"sweep_started", "ลองใหม่อีกครั้ง", false},
    {"bad_request", "ไฟล์ยังเขียนไม่เสร็จ — ลองใหม่รอบหน้า", false},
    {"bad_folder", "ชื่อโฟลเดอร์ \"<f>\" ใช้ไม่ได้ (ยาวเกิน 60 ตัวอักษร หรือมีตัวอักษรต้องห้าม) — เปลี่ยนชื่อ Session ใน Lightroom", false,
     "ชื่อโฟลเดอร์ \"<f>\" ใช้ไม่ได้ (ยาวเกิน 60 ตัวอักษร หรือมีตัวอักษรต้องห้าม) — เปลี่ยนชื่องานในหน้า โหมด FTP หรือชื่อโฟลเดอร์ที่ export ลง"},
    {"bad_name", "ชื่อไฟล์ใช้ไม่ได้", false},
    {"not_jpeg", "ไฟล์ไม่ใช่ JPEG", false},
    {"bad_md5", "ไฟล์ส่งมาไม่ครบ ลองใหม่", false},
    {"bad_version", "รูปแบบเวอร์ชันไม่ถูกต้อง", false},
    {"retention_limit", "เลื่อนวันลบเกินจำนวนวันเก็บของสตูดิโอไม่ได้ — ติดต่อแอดมินถ้าต้องเก็บนานกว่านี้", false},
    {"length_required", "ไม่ได้บอกขนาดไฟล์", false},
    {"too_large", "ไฟล์ใหญ่เกิน <limitMB> MB — ปิด \"ต้นฉบับ ไม่ย่อ\" ในปลั๊กอิน (ใช้ 2048)", false,
     "ไฟล์ใหญ่เกิน <limitMB> MB — ย่อรูปตอน export จากโปรแกรมแต่งรูป (ด้านยาว 2048)"},
    {"quota_jobs", "งานที่เปิดอยู่ครบโควตาแล้ว ลบงานเก่าก่อน", false},
    {"quota_bytes", "พื้นที่ของสตูดิโอเต็ม", false},
    {"server_error", "เว็บขัดข้องชั่วคราว — แอพลองใหม่เอง", true},
    {"device_limit", "รหัสนี้ใช้ครบ <max> เครื่องแล้ว · ให้แอดมินเพิกถอนเครื่องเก่าก่อน", false},
    {"device_revoked", "เครื่องนี้ถูกเพิกถอนสิทธิ์ · ติดต่อแอดมิน", false},
    {"device_required", "เว็บไม่เห็นเลขเครื่องนี้ — กด ส่งรายงานให้แอดมิน", false},
    {"terms_required", "ข้อตกลงมีฉบับใหม่ — อ่านและกดยอมรับก่อน แอพถึงจะส่งรูปได้", false},
    {"captive", "ติด Wi-Fi โรงแรม เปิดเบราว์เซอร์ล็อกอินใหม่", true},
    {"offline", "ต่ออินเทอร์เน็ตไม่ได้ — รูปรอในเครื่อง", true},
    {"timeout", "เน็ตช้า ส่งไม่ทัน — ลองใหม่", true},
    {"unexpected", "เว็บตอบกลับไม่ถูกแบบ — ลองใหม่", true},
};

// There is no range check, so the value must be a declared code. A new code needs its row at the
// same position, or the codes after it get their neighbours' texts. The compiler rejects a surplus
// row, but a lacking one leaves null pointers in the last entry.
const CodeRow& row(ApiCode code)
{
    return kRows[static_cast<int>(code)];
}

} // namespace

namespace ApiCodes {

const std::array<ApiCode, count>& allCases()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until the program ends.
    static const std::array<ApiCode, count> all = [] {
        std::array<ApiCode, count> a{};
        for (int i = 0; i < count; ++i)
            a[i] = static_cast<ApiCode>(i);
        return a;
    }();
    return all;
}

QString rawValue(ApiCode code)
{
    return QString::fromLatin1(row(code).raw);
}

// The match is exact and case-sensitive: "too_many" gives the second code, while "Too_Many" or a
// name the table lacks gives nothing, which leaves the fallback to the caller.
std::optional<ApiCode> fromRaw(const QString& text)
{
    for (ApiCode code : allCases()) {
        if (text == QLatin1String(row(code).raw))
            return code;
    }
    return std::nullopt;
}

// Placeholders in angle brackets, such as the one for limitMB, come back as written; no values are
// filled in here.
QString thai(ApiCode code, bool pluginCarried)
{
    const CodeRow& r = row(code);
    // The second wording needs both a build without the plug-in and a row that has one. For such a
    // build bad_folder gives its second text, while not_jpeg keeps its usual one.
    return QString::fromUtf8(!pluginCarried && r.thaiWithoutPlugin ? r.thaiWithoutPlugin : r.thai);
}

// True for server_error, captive, offline, timeout and unexpected, false for the other codes. The
// flag does not follow from the message: conflict asks the user to try again and is still false.
bool transient(ApiCode code)
{
    return row(code).transient;
}

} // namespace ApiCodes
