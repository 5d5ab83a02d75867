#include "cameras/StandInWords.h"

const StandInWords& StandInWords::of(StandInReason reason)
{
    // Filled by position: refusal, title, fix, hint. All four are QString, so swapped texts would
    // still compile.
    static const StandInWords locked{
        QStringLiteral("ที่เก็บรหัสผ่านของเครื่องนี้ล็อกอยู่ — กล้องจึงยังล็อกอินไม่ได้"),
        QStringLiteral("กล้องล็อกอินไม่ได้จนกว่าจะปลดล็อกที่เก็บรหัสผ่าน"),
        QStringLiteral("ปลดล็อกที่เก็บรหัสผ่าน (ปกติใช้รหัสผ่านเข้าเครื่อง) แล้วรหัสเดิมของกล้องจะกลับมาเอง — "
                       "ไม่ต้องแก้รหัสในกล้อง"),
        QStringLiteral("ที่เก็บรหัสผ่านล็อกอยู่ · รหัสนี้ชั่วคราว อย่ากรอกในกล้อง — ปลดล็อกแล้วรหัสของกล้องจะกลับมาเอง"),
    };
    static const StandInWords outOfReach{
        QStringLiteral("ติดต่อที่เก็บรหัสผ่านของเครื่องนี้ไม่ได้ — กล้องจึงยังล็อกอินไม่ได้"),
        QStringLiteral("กล้องล็อกอินไม่ได้จนกว่าที่เก็บรหัสผ่านจะกลับมาทำงาน"),
        QStringLiteral("ที่เก็บรหัสผ่านกลับมาทำงานเมื่อไร รหัสเดิมของกล้องจะกลับมาเอง — ไม่ต้องแก้รหัสในกล้อง"),
        QStringLiteral("ติดต่อที่เก็บรหัสผ่านไม่ได้ · รหัสนี้ชั่วคราว อย่ากรอกในกล้อง — "
                       "ที่เก็บรหัสผ่านกลับมาแล้วรหัสของกล้องจะกลับมาเอง"),
    };
    static const StandInWords silent{
        QStringLiteral("ที่เก็บรหัสผ่านของเครื่องนี้ไม่ตอบ — กล้องจึงยังล็อกอินไม่ได้"),
        QStringLiteral("กล้องล็อกอินไม่ได้จนกว่าที่เก็บรหัสผ่านจะตอบ"),
        QStringLiteral("ที่เก็บรหัสผ่านตอบเมื่อไร รหัสเดิมของกล้องจะกลับมาเอง — ไม่ต้องแก้รหัสในกล้อง"),
        QStringLiteral("ที่เก็บรหัสผ่านไม่ตอบ · รหัสนี้ชั่วคราว อย่ากรอกในกล้อง — ที่เก็บรหัสผ่านตอบแล้วรหัสของกล้องจะกลับมาเอง"),
    };
    // Without a default branch, the compiler can warn when a new reason has no case here.
    switch (reason) {
    case StandInReason::locked: return locked;
    case StandInReason::unreachable: return outOfReach;
    case StandInReason::noAnswer: return silent;
    }
    // Reached only by a value outside the three cases; a reference must be returned even then.
    return locked;
}
