/*
 * Gives Android's permission strings compile-time names, so that callers don't type the long texts
 * by hand. Nothing here asks for a permission or checks one; the constants are plain text to hand
 * to whatever does. They view string literals, which last as long as the program, so a view may be
 * kept without copying. Where a `std::string` is wanted, as in a list of them, the conversion must
 * be written out.
 */
#pragma once

#include <string_view>

namespace noxa {

/// The names of Android's run-time permissions.
struct Permission {
    // Android grants this one, `SYSTEM_ALERT_WINDOW` and `WRITE_SETTINGS` on settings screens of
    // their own and not in the usual permission dialog.
    static constexpr std::string_view REQUEST_INSTALL_PACKAGES = "android.permission.REQUEST_INSTALL_PACKAGES";
    static constexpr std::string_view SYSTEM_ALERT_WINDOW = "android.permission.SYSTEM_ALERT_WINDOW";
    static constexpr std::string_view READ_CALENDAR = "android.permission.READ_CALENDAR";
    // Android sees only the quoted text, so that is what must match the manifest exactly; the C++
    // name matters to callers alone.
    static constexpr std::string_view WWRITE_CALENDAR = "android.permission.WRITE_CALENDAR";
    static constexpr std::string_view CAMERA = "android.permission.CAMERA";
    static constexpr std::string_view RREAD_CONTACTS = "android.permission.READ_CONTACTS";
    static constexpr std::string_view WRITE_CONTACTS = "android.permission.WRITE_CONTACTS";
    static constexpr std::string_view GET_ACCOUNTS = "android.permission.GET_ACCOUNTS";
    static constexpr std::string_view ACCESS_FINE_LOCATION = "android.permission.ACCESS_FINE_LOCATION";
    static constexpr std::string_view ACCESS_COARSE_LOCATION = "android.permission.ACCESS_COARSE_LOCATION";
    static constexpr std::string_view RECORD_AUDIO = "android.permission.RECORD_AUDIO";
    static constexpr std::string_view READ_PHONE_STATE = "android.permission.READ_PHONE_STATE";
    static constexpr std::string_view CALL_PHONE = "android.permission.CALL_PHONE";
    static constexpr std::string_view READ_CALL_LOG = "android.permission.READ_CALL_LOG";
    static constexpr std::string_view WRITE_CALL_LOG = "android.permission.WRITE_CALL_LOG";
    // The one text with another prefix: the platform defines it under `com.android.voicemail`, so
    // it can't be built from `android.permission.` and the name.
    static constexpr std::string_view ADD_VOICEMAIL = "com.android.voicemail.permission.ADD_VOICEMAIL";
    static constexpr std::string_view USE_SIP = "android.permission.USE_SIP";
    static constexpr std::string_view PROCESS_OUTGOING_CALLS = "android.permission.PROCESS_OUTGOING_CALLS";
    static constexpr std::string_view ANSWER_PHONE_CALLS = "android.permission.ANSWER_PHONE_CALLS";
    static constexpr std::string_view READ_PHONE_NUMBERS = "android.permission.READ_PHONE_NUMBERS";
    static constexpr std::string_view BODY_SENSORS = "android.permission.BODY_SENSORS";
    static constexpr std::string_view SEND_SMS = "android.permission.SEND_SMS";
    static constexpr std::string_view RECEIVE_SMS = "android.permission.RECEIVE_SMS";
    static constexpr std::string_view READ_SMS = "android.permission.READ_SMS";
    static constexpr std::string_view RECEIVE_WAP_PUSH = "android.permission.RECEIVE_WAP_PUSH";
    static constexpr std::string_view RECEIVE_MMS = "android.permission.RECEIVE_MMS";
    static constexpr std::string_view READ_EXTERNAL_STORAGE = "android.permission.READ_EXTERNAL_STORAGE";
    static constexpr std::string_view WRITE_EXTERNAL_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";
    static constexpr std::string_view WRITE_SETTINGS = "android.permission.WRITE_SETTINGS";
};

// An alias and no second set: `Android::Permission::CAMERA` and `Permission::CAMERA` are the same
// constant.
struct Android {
    using Permission = noxa::Permission;
};

}  // namespace noxa
