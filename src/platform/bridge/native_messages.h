#pragma once

#include <string>
#include <vector>

namespace noxa {

template <class T>
class TypeBuilder;

/// The commands of the native bridge. Those without a comment mean something only to the scripts and the native layer,
/// and the ones that begin and end a range are no commands.
enum class MsgCMD : int32_t {
    APP_BEGIN = 100000,
    APP_GET_SDK_VERSION = 100001,
    APP_REQUEST_USER_PERMISSIONS = 100002,  ///< The reply's "Param0" is "True", "False" or empty.
    APP_ON_REQUEST_USER_PERMISSIONS = 100003,
    APP_GET_AVAILABLE_STORAGE_BYTE = 100004,
    APP_GET_UDID = 100005,  ///< The reply's "Param0" is the device id.
    APP_GET_NOTCH_HEIGHT = 100006,
    APP_ON_BACKPRESSED = 100007,  ///< A notice from the native layer.
    APP_END = 200000,
    SDK_CMD_BEGIN = 20000,
    SDK_LOGIN = 20010,
    SDK_AFTER_LOGIN = 20020,
    SDK_LOGOUT = 20030,
    SDK_SWITCH = 20040,
    SDK_REAL_NAME = 20050,
    SDK_SUBMIT = 20060,         ///< Role data, with a `SubmitType`.
    SDK_BOTTOM_SUBMIT = 20061,  ///< An analytics record: its name and its JSON.
    SDK_GET_NAME = 20080,
    SDK_ON_LOGIN = 20090,
    SDK_EXIT = 20110,
    SDK_ON_LOGOUT = 20120,
    SDK_ON_EXIT = 20130,
    SDK_CMD_END = 30000,
};
void Describe(TypeBuilder<MsgCMD>& type);

/// The keys that the scripts and the native layer use in their messages, as constants for the scripts.
struct JsonKey {
    static void Describe(TypeBuilder<JsonKey>& type);
};

/// The kinds of role-data report, as constants for the scripts.
struct SubmitType {
    static void Describe(TypeBuilder<SubmitType>& type);
};

/// A message is one JSON object with every field of its record's actual type, "Cmd" first.
struct NativeCmd {
    static void Describe(TypeBuilder<NativeCmd>& type);
    virtual ~NativeCmd() = default;

    int32_t Cmd = 0;
};

struct NativeDatas final : NativeCmd {
    static void Describe(TypeBuilder<NativeDatas>& type);
    /// Throws `Error` unless the text is a JSON object. A parameter of another kind than text is left empty.
    static NativeDatas Parse(std::string_view json);

    std::string Param0, Param1, Param2, Param3, Param4;
};

struct RequestUserPermissionsArgs final : NativeCmd {
    static void Describe(TypeBuilder<RequestUserPermissionsArgs>& type);

    std::vector<std::string> Param0;  ///< The permissions.
    std::string Param1;               ///< Why they are wanted.
    std::string Param2;               ///< "True" to force the request.
};

}  // namespace noxa
