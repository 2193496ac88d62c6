/*
 * Runs the scripts' web requests as routines of the network manager. Simple requests go straight
 * to `StartFetch`, while a form is gathered over several calls in one shared `PendingPost` and
 * then sent by `BeginPost`. The order is therefore prepare, add, begin, and two forms cannot be
 * built side by side. File uploads have a routine of their own, with other rules for the
 * callback's arguments.
 */
#include "framework/network/script_requests.h"

#include "engine/os/files.h"
#include "engine/os/web/web_request.h"
#include "engine/scene/scene_object.h"
#include "framework/network/network_manager.h"

namespace noxa {
namespace {

/// The form that the scripts are building.
struct PendingPost {
    // Empty until a form is prepared, and again once it is sent.
    std::optional<WebForm> postData;
    std::optional<OrderedMap<std::string, std::string>> postHeader;
};

PendingPost& Pending() {
    return Service<PendingPost>();
}

// The request and callback are taken by value, so they live in the routine until it ends. Waiting
// for the next frame first means that even an immediate reply is not delivered in the frame of the
// call. The text is passed on after a failure too, beside the error.
Routine Fetch(WebRequest request, Function callback) {
    const Task<> sending = request.Send();
    co_await NextFrame();
    co_await sending;
    callback(request.Text(), request.Succeeded() ? Value() : Value(request.ErrorMessage()));
}

// Without a manager the request is dropped and the callback is not called.
void StartFetch(WebRequest request, Function callback) {
    if (auto* manager = NetworkManager::Instance()) manager->StartRoutine(Fetch(std::move(request), std::move(callback)));
}

void HttpGet(std::string url, Function callback) {
    StartFetch(WebRequest::Get(std::move(url)), std::move(callback));
}

// No body at all turns the call into a GET; an empty body is still posted.
void HttpPostData(std::string url, std::optional<std::string> body, Function callback) {
    StartFetch(body ? WebRequest::Post(url, *body) : WebRequest::Get(url), std::move(callback));
}

// Without a prepared form the field is silently ignored.
void AddPostString(std::string key, std::string value) {
    if (auto& form = Pending().postData) form->AddField(std::move(key), std::move(value));
}

void AddPostHeader(const std::string& key, std::string value) {
    auto& headers = Pending().postHeader;
    // The first value of a key stays and a second is refused. The same message is logged when no
    // headers have been prepared.
    if (!headers || !headers->try_emplace(key, std::move(value)).second) Log::Error("Already have same key: {0}", key);
}

void BeginPost(std::string url, Function callback, std::optional<std::string> contentType) {
    PendingPost& pending = Pending();
    if (!NetworkManager::Instance() || !pending.postData) {
        // Nothing to send is no failure of a request: the error is nil.
        callback("", Value());
        return;
    }
    // Taking the form out leaves none pending, so a second `BeginPost` without a new form ends in
    // the branch above.
    WebRequest request = WebRequest::Post(std::move(url), *std::exchange(pending.postData, std::nullopt));
    if (contentType) request.SetContentType(*contentType);
    // The headers are present whenever the form is, since both are set together; hence only the
    // form is checked.
    for (const auto& [name, value] : std::exchange(*pending.postHeader, {})) request.SetHeader(name, value);
    StartFetch(std::move(request), std::move(callback));
}

Routine DoPostFile(std::string url, std::string path, std::string name, std::string mimeType, Function callback) {
    std::optional<Bytes> content;
    try {
        content = ReadFile(path);
    } catch (const Error&) {
        callback("", "no file");
        co_return;
    }
    WebForm form;
    // `name` serves both as the form field and as the file name.
    form.AddFile(name, *content, name, mimeType);
    WebRequest request = WebRequest::Post(url, form);
    const Task<> sending = request.Send();
    co_await sending;
    callback(request.Succeeded() ? request.Text() : "", request.ErrorMessage());
}

void PostFile(std::string url, std::string path, std::string name, std::string mimeType, Function callback) {
    Ref<NetworkManager>(NetworkManager::Instance())->StartRoutine(DoPostFile(url, path, name, mimeType, std::move(callback)));
}

}  // namespace

// `PreparePost` assigns both halves of the pending form at once, discarding one that was not sent.
// `AddPostInt` adds its number as text, through `AddPostString`.
void DescribeScriptRequests(TypeBuilder<NetworkManager>& type) {
    type.Static("HttpGet", &HttpGet, Scripted)
        .Static("HttpPost", &HttpGet, Scripted)
        .Static("HttpPostData", &HttpPostData, Scripted)
        .Static("PreparePost", [] { Pending() = {WebForm(), OrderedMap<std::string, std::string>()}; }, Scripted)
        .Static("AddPostInt", [](std::string key, int value) { AddPostString(std::move(key), ToText(value)); }, Scripted)
        .Static("AddPostString", &AddPostString, Scripted)
        .Static("AddPostHeader", &AddPostHeader, Scripted)
        .Static("BeginPost", &BeginPost, Scripted)
        .Static("PostFile", &PostFile, Scripted)
        .Static("DoPostFile", &DoPostFile, Scripted);
}

}  // namespace noxa
