#include "engine/os/java/desktop_java.h"
#include "engine/os/java/platform_classes.h"

namespace noxa {

namespace {

constexpr std::string_view kUri = "android.net.Uri";

JavaRef MakeUri(const std::string& text) {
    return DesktopJava::Get().Require(kUri).Make({{"text", text}});
}

std::string PathOf(const JavaValue& file) {
    return file->Call("getAbsolutePath").AsString().value_or("");
}

/// An intent's setters answer with the intent, for chains of calls.
JavaRef With(JavaObject& intent, std::string_view field, JavaValue value) {
    intent.Set(field, std::move(value));
    return intent.shared_from_this();
}

JavaRef WithData(JavaObject& intent, const JavaValue& uri, JavaValue type) {
    intent.Set("type", std::move(type));
    return With(intent, "data", uri);
}

auto Getter(const char* field) {
    return [field](JavaObject& self) { return self.Get(field); };
}

auto TextSetter(const char* field) {
    return [field](JavaObject& self, const std::string& text) { return With(self, field, text); };
}

void DefineUri(DesktopJava& java) {
    java.Define(kUri)
        .Field("text")
        .Static("parse", MakeUri)
        .Static("fromFile", [](const JavaValue& file) { return MakeUri("file://" + PathOf(file)); })
        .Method("toString", Getter("text"));

    java.Define("android.support.v4.content.FileProvider")
        .Static("getUriForFile", [](const JavaValue& context, const std::string& authority, const JavaValue& file) {
            // The app declares one provider, named after itself.
            if (authority != context->Call("getPackageName").AsString().value_or("") + ".fileprovider") {
                throw JavaError("java.lang.IllegalArgumentException: No provider has the authority " + authority);
            }
            return MakeUri("content://" + authority + PathOf(file));
        });
}

void DefineIntent(DesktopJava& java) {
    java.Define("android.content.Intent")
        .Constant("ACTION_VIEW", "android.intent.action.VIEW")
        .Constant("ACTION_MEDIA_SCANNER_SCAN_FILE", "android.intent.action.MEDIA_SCANNER_SCAN_FILE")
        .Constant("FLAG_GRANT_READ_URI_PERMISSION", 0x1)
        .Constant("FLAG_GRANT_PERSISTABLE_URI_PERMISSION", 0x40)
        .Constant("FLAG_ACTIVITY_NEW_TASK", 0x10000000)
        .Field("action")
        .Field("data")
        .Field("type")
        .Field("package")
        .Field("flags", 0)
        .Constructor([](JavaObject&) {})
        .Constructor(TextSetter("action"))
        .Method("setAction", TextSetter("action"))
        .Method("setPackage", TextSetter("package"))
        .Method("setData", [](JavaObject& self, const JavaValue& uri) { return WithData(self, uri, nullptr); })
        .Method("setDataAndType",
                [](JavaObject& self, const JavaValue& uri, const std::string& type) { return WithData(self, uri, type); })
        .Method("setFlags", [](JavaObject& self, int32_t flags) { return With(self, "flags", flags); })
        .Method("addFlags",
                [](JavaObject& self, int32_t flags) { return With(self, "flags", self.Get("flags").AsInt() | flags); })
        .Method("getAction", Getter("action"))
        .Method("getPackage", Getter("package"))
        .Method("getData", Getter("data"))
        .Method("getType", Getter("type"))
        .Method("getFlags", Getter("flags"));
}

}  // namespace

void DefineIntentClasses(DesktopJava& java) {
    DefineUri(java);
    DefineIntent(java);
}

}  // namespace noxa
