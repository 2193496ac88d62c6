#include "resources/data/update_signature.h"

#include "engine/core/format.h"
#include "engine/core/signature.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "resources/base/error_data.h"
#include "resources/download/request.h"

namespace noxa {
namespace {

VerifyingKey InstalledKey() {
    const std::string path = JoinPath(Environment::Get().packageFolder, UpdateSignature::KeyFileName);
    if (!FileExists(path))
        throw Error(Format("The package has no {0}, so no update can be trusted", UpdateSignature::KeyFileName));
    return VerifyingKey::FromPem(ReadTextFile(path));
}

Task<Bytes> Fetch(std::string url) {
    const auto request = GP_Request::Create({}, {}, url);
    co_await request->RequestFile(/*ignoreCache=*/true, /*autoCacheFile=*/false);
    GP_ErrorData result;
    if (!result.SetError(*request)) throw Error(result.GetErrorStr());
    co_return request->GetBytes().value();
}

}  // namespace

void UpdateSignature::Check(ByteSpan content, ByteSpan signature, std::string_view what) {
    if (!InstalledKey().Verifies(content, signature)) {
        throw Error(Format("{0} is not signed by the publisher's key", what));
    }
}

Task<Bytes> UpdateSignature::CheckRemote(std::string url, Bytes content) {
    Bytes signature = co_await Fetch(url + Extension);
    Check(content, signature, url);
    co_return signature;
}

Task<UpdateSignature::Signed> UpdateSignature::FetchSigned(std::string url) {
    Signed fetched;
    fetched.content = co_await Fetch(url);
    fetched.signature = co_await CheckRemote(url, fetched.content);
    co_return fetched;
}

Bytes UpdateSignature::ReadSigned(const std::string& path) {
    Bytes content = ReadFile(path);
    Check(content, ReadFile(path + Extension), path);
    return content;
}

}  // namespace noxa
