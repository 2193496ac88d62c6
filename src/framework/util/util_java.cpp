#include "engine/core/text.h"
#include "engine/gfx/resources/sprite.h"
#include "engine/gfx/resources/texture.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "framework/util/util.h"

namespace noxa {
namespace {

/// A script gives the arguments one by one, or as one table.
std::vector<Value> Spread(Varargs args) {
    const auto* table = args.size() == 1 ? args.front().Peek<std::shared_ptr<ScriptObject>>() : nullptr;
    return table && (*table)->IsTable() ? (*table)->Elements() : std::vector(args.begin(), args.end());
}

template <auto call, auto result>
auto CallFromScript(JavaObject& target, std::string_view method, Varargs args) {
    JavaArgs converted;
    for (const Value& argument : Spread(args)) converted.push_back(JavaValue::FromScript(argument));
    return ((target.*call)(method, converted).*result)();
}

template <auto result>
void DescribeCalls(TypeBuilder<Util>& type, const std::string& resultName) {
    type.Static("CallJavaObjMethod_Return" + resultName, &CallFromScript<&JavaObject::Call, result>, Scripted)
        .Static("CallJavaObjStaticMethod_Return" + resultName, &CallFromScript<&JavaObject::CallStatic, result>,
                Scripted);
}

JavaValue Typed(const std::string& typeName, const Value& value) {
    const auto parsed = [&](auto parse) {
        const auto number = parse(value.ToString());
        if (!number) throw Error(Format("\"{0}\" is not a Java {1}", value.ToString(), typeName));
        return JavaValue(*number);
    };
    if (typeName == "int") return parsed(text::ParseInt);
    if (typeName == "float") return parsed(text::ParseFloat);
    if (typeName == "double") return parsed(text::ParseDouble);
    if (typeName == "string") return value.ToString();
    return JavaValue::FromScript(value);
}

/// Lua has one type of number and a Java method is chosen by exact types, so here each value follows its type's name.
void CallWithTypedPairs(JavaObject& target, std::string_view method, bool isStatic, int paramNum, Varargs objects) {
    const std::vector<Value> pairs = Spread(objects);
    if (paramNum < 0 || pairs.size() / 2 < static_cast<size_t>(paramNum)) {
        throw Error(Format("{0} needs a type and a value for each of its {1} arguments", method, paramNum));
    }
    JavaArgs args;
    for (int i = 0; i < paramNum; ++i) args.push_back(Typed(pairs[2 * i].ToString(), pairs[2 * i + 1]));
    isStatic ? target.CallStatic(method, args) : target.Call(method, args);
}

std::string PicturesFolder() {
    const JavaRef environment = Java::Class("android.os.Environment");
    const JavaValue folder =
        environment->CallStatic("getExternalStoragePublicDirectory", {environment->GetStatic("DIRECTORY_DCIM")});
    return folder->Call("getAbsolutePath").AsString().value();
}

void AnnounceToMediaScanner(const std::string& path) {
    const JavaRef intent = Java::New("android.content.Intent", {"ACTION_MEDIA_SCANNER_SCAN_FILE"});
    intent->Call("setData", {Java::Class("android.net.Uri")->CallStatic("parse", {"file://" + path})});
    Java::CurrentActivity()->Call("sendBroadcast", {intent});
}

}  // namespace

void Util::DescribeJava(TypeBuilder<Util>& type) {
    type.Static("GetAndroidActivity", &GetAndroidActivity, Scripted)
        .Static("GetAndroidAppContext", &GetAndroidAppContext, Scripted)
        .Static(
            "AndroidFileReadClass", [] { return Java::Class(kFileReadPlugin); }, Scripted)
        .Static(
            "ChooseImage", [] { Java::Class(kFileReadPlugin)->CallStatic("PickImage"); }, Scripted)
        .Static("SaveSpriteToAlbum", &SaveSpriteToAlbum, Scripted)
        .Static("CallJavaObjMethod_SpecielType", &CallWithTypedPairs, Scripted)
        .Static("CallJavaObjMethod_ReturnObj", &CallFromScript<&JavaObject::Call, &JavaValue::AsObject>, Scripted);
    DescribeCalls<&JavaValue::AsString>(type, "String");
    DescribeCalls<&JavaValue::AsInt>(type, "Int");
    DescribeCalls<&JavaValue::AsFloat>(type, "Float");
    DescribeCalls<&JavaValue::AsBool>(type, "Bool");
}

JavaRef Util::GetAndroidActivity() {
    return Java::CurrentActivity();
}

JavaRef Util::GetAndroidAppContext() {
    return GetAndroidActivity()->Call("getApplicationContext").AsObject();
}

std::string Util::SaveSpriteToAlbum(const Sprite& sprite, const std::string& fileName) {
    const auto* texture = sprite.texture.As<Texture2D>();
    if (!texture) throw Error("The sprite has no picture that could be saved");
    const Bytes picture = texture->EncodeToPng();
    const std::string name = fileName + ".png";

    std::string path;
    try {
        path = JoinPath(PicturesFolder(), name);
        WriteFileAtomically(path, picture);
    } catch (const std::exception& error) {
        LogError(ErrorText::Of(error).ToString());
        path = Environment::Get().DataFolder() + "/" + name;
        WriteFileAtomically(path, picture);
    }
    AnnounceToMediaScanner(path);
    return path;
}

}  // namespace noxa
