#include "platform/bridge/native_messages.h"

#include "engine/core/json.h"
#include "engine/math/scalar.h"
#include "engine/reflect/type_builder.h"

namespace noxa {

void Describe(TypeBuilder<MsgCMD>& type) {
    using enum MsgCMD;
    type.Constant("APP_BEGIN", APP_BEGIN)
        .Constant("APP_GET_SDK_VERSION", APP_GET_SDK_VERSION)
        .Constant("APP_REQUEST_USER_PERMISSIONS", APP_REQUEST_USER_PERMISSIONS)
        .Constant("APP_ON_REQUEST_USER_PERMISSIONS", APP_ON_REQUEST_USER_PERMISSIONS)
        .Constant("APP_GET_AVAILABLE_STORAGE_BYTE", APP_GET_AVAILABLE_STORAGE_BYTE)
        .Constant("APP_GET_UDID", APP_GET_UDID)
        .Constant("APP_GET_NOTCH_HEIGHT", APP_GET_NOTCH_HEIGHT)
        .Constant("APP_ON_BACKPRESSED", APP_ON_BACKPRESSED)
        .Constant("APP_END", APP_END)
        .Constant("SDK_CMD_BEGIN", SDK_CMD_BEGIN)
        .Constant("SDK_LOGIN", SDK_LOGIN)
        .Constant("SDK_AFTER_LOGIN", SDK_AFTER_LOGIN)
        .Constant("SDK_LOGOUT", SDK_LOGOUT)
        .Constant("SDK_SWITCH", SDK_SWITCH)
        .Constant("SDK_REAL_NAME", SDK_REAL_NAME)
        .Constant("SDK_SUBMIT", SDK_SUBMIT)
        .Constant("SDK_BOTTOM_SUBMIT", SDK_BOTTOM_SUBMIT)
        .Constant("SDK_GET_NAME", SDK_GET_NAME)
        .Constant("SDK_ON_LOGIN", SDK_ON_LOGIN)
        .Constant("SDK_EXIT", SDK_EXIT)
        .Constant("SDK_ON_LOGOUT", SDK_ON_LOGOUT)
        .Constant("SDK_ON_EXIT", SDK_ON_EXIT)
        .Constant("SDK_CMD_END", SDK_CMD_END);
}

void JsonKey::Describe(TypeBuilder<JsonKey>& type) {
    type.Constant("BASE_PLUGINS", "BasePlugins")
        .Constant("APP_CMD", "Cmd")
        .Constant("APP_PARAM0", "Param0")
        .Constant("APP_PARAM1", "Param1")
        .Constant("APP_PARAM2", "Param2")
        .Constant("APP_PARAM3", "Param3")
        .Constant("APP_PARAM4", "Param4")
        .Constant("APP_PARAM5", "Param5")
        .Constant("APP_SUBMIT_TYPE", "AppSubmitType")
        .Constant("APP_SERVER_REGION_ID", "AppServerRegionID")
        .Constant("APP_SERVER_ID", "AppServerID")
        .Constant("APP_SERVER_NAME", "AppServerName")
        .Constant("APP_NET_IP", "AppNetIP")
        .Constant("APP_RES_VERSION", "AppResVersion")
        .Constant("APP_USER_ID", "AppUserID")
        .Constant("APP_USER_UIN", "AppUserUIN")
        .Constant("APP_USER_NAME", "AppUserName")
        .Constant("APP_USER_VIP", "AppUserVIP")
        .Constant("APP_USER_LEVEL", "AppUserLevel")
        .Constant("APP_USER_POWER", "AppUserPower")
        .Constant("APP_USER_ROLE_UIN", "AppUserRoleUIN")
        .Constant("APP_USER_ACCOUNT_ID", "AppUserAccountID")
        .Constant("APP_USER_GENDER", "AppRoleGender")
        .Constant("APP_USER_PROFESSION_ID", "AppProfessionID")
        .Constant("APP_USER_PROFESSION_NAME", "AppProfessionName")
        .Constant("APP_USER_PARTY_ID", "AppRolePartyID")
        .Constant("APP_USER_PARTY_NAME", "AppRolePartyName")
        .Constant("APP_USER_PARTY_POSITION_ID", "AppRolePartyPosID")
        .Constant("APP_USER_PARTY_POSITION_NAME", "AppRolePartyPosName")
        .Constant("APP_USER_BALANCE1_NAME", "AppRoleBalanceName")
        .Constant("APP_USER_BALANCE1_NUM", "AppRoleBalanceNum")
        .Constant("APP_USER_CREATE_TIME", "AppUserCreateTime")
        .Constant("PLAT_LOGIN_TYPE", "type")
        .Constant("PLAT_LOGIN_SUBTYPE", "sdksub")
        .Constant("PLAT_LOGIN_TOKEN", "token")
        .Constant("SDK_USER_TYPE", "SdkUserType")
        .Constant("SDK_USER_INFO", "SdkUserInfo")
        .Constant("SDK_USER_ID", "SdkUserID")
        .Constant("SDK_USER_NAME", "SdkUserName")
        .Constant("SDK_USER_AVATAR", "SdkUserAvatar")
        .Constant("SDK_USER_SEX", "SdkUserSex")
        .Constant("SDK_USER_AREA", "SdkUserArea")
        .Constant("SDK_USER_NICK", "SdkUserNick")
        .Constant("SDK_USER_REAL_NAME", "SdkUserRealName")
        .Constant("SDK_USER_ACCESS_TOKEN", "SdkAccessToken")
        .Constant("SDK_USER_PLAT_LOGIN_JSON", "SdkUserPlatLoginJson")
        .Constant("SDK_LOGIN_EXTRA_PARAM1", "SdkLoginExtraParam1")
        .Constant("SDK_LOGIN_EXTRA_PARAM2", "SdkLoginExtraParam2");
}

void SubmitType::Describe(TypeBuilder<SubmitType>& type) {
    type.Constant("ENTER_GAME", 0)
        .Constant("CREATE_ROLE", 1)
        .Constant("LEVEL_UP", 2)
        .Constant("LOGOUT", 3)
        .Constant("VIP_LVL", 4)
        .Constant("POWER_CHANGE", 6);
}

void NativeCmd::Describe(TypeBuilder<NativeCmd>& type) {
    type.Constructor<>().Field("Cmd", &NativeCmd::Cmd, Stored | Scripted);
}

void NativeDatas::Describe(TypeBuilder<NativeDatas>& type) {
    type.Constructor<>()
        .Field("Param0", &NativeDatas::Param0, Stored | Scripted)
        .Field("Param1", &NativeDatas::Param1, Stored | Scripted)
        .Field("Param2", &NativeDatas::Param2, Stored | Scripted)
        .Field("Param3", &NativeDatas::Param3, Stored | Scripted)
        .Field("Param4", &NativeDatas::Param4, Stored | Scripted);
}

NativeDatas NativeDatas::Parse(std::string_view json) {
    const Json message = Json::Parse(json);
    if (!message.IsObject()) throw Error("A message of the native layer must be a JSON object");

    NativeDatas record;
    if (message["Cmd"].IsNumber()) record.Cmd = TruncateToInt(message["Cmd"].AsNumber());
    const std::array parameters{&record.Param0, &record.Param1, &record.Param2, &record.Param3, &record.Param4};
    for (size_t i = 0; i < parameters.size(); ++i) {
        const Json& value = message["Param" + std::to_string(i)];
        if (value.IsString()) *parameters[i] = value.AsString();
    }
    return record;
}

void RequestUserPermissionsArgs::Describe(TypeBuilder<RequestUserPermissionsArgs>& type) {
    using Self = RequestUserPermissionsArgs;
    type.Constructor<>()
        .Field("Param0", &Self::Param0, Stored | Scripted)
        .Field("Param1", &Self::Param1, Stored | Scripted)
        .Field("Param2", &Self::Param2, Stored | Scripted);
}

}  // namespace noxa
