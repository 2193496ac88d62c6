/*
 * Stores error codes with their text arguments, and composes exception messages that name the
 * place of origin. The virtual `SetError` decides about logging: copying from another record goes
 * through it, so a `GP_ErrorData` logs the copied error too, while calls qualified with
 * `GP_IErrorData` only store.
 */
#include "resources/base/error_data.h"

#include "engine/core/format.h"
#include "engine/core/text.h"
#include "resources/base/patcher_log.h"
#include "resources/data/localization.h"

namespace noxa {
namespace {

std::string_view NameOf(eNoxaClientError error) {
    switch (error) {
        case eNoxaClientError::InvalidParams: return "InvalidParams";
        case eNoxaClientError::PackageFileNotFound: return "PackageFileNotFound";
        case eNoxaClientError::ApplicationQuitting: return "ApplicationQuitting";
        default: return "Undefine";
    }
}

/// "void a::B::Run(int)" gives the type "a.B" and the method "Run".
std::pair<std::string, std::string> TypeAndMethod(std::string_view signature) {
    // A signature without a parenthesis is taken whole, and one without a space from its start,
    // since `npos + 1` is 0.
    const std::string_view head = signature.substr(0, signature.find('('));
    const std::string name = text::Replace(head.substr(head.rfind(' ') + 1), "::", ".");
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {"", name};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string MessageFor(eNoxaClientError error, const std::source_location& origin) {
    // A free function has an empty type, so "Run" appears as ".Run()".
    const auto [type, method] = TypeAndMethod(origin.function_name());
    const std::string line = origin.line() >= 1 ? std::to_string(origin.line()) : "unknown";
    return Format("Exception has throw by {0}.{1}(), line: {2}, error: {3}", type, method, line, NameOf(error));
}

}  // namespace

std::string GP_IErrorData::GetErrorStr() const { return GP_Localization::I18NFormat(m_ErrorCode, m_ErrorArgs); }

void GP_IErrorData::SetError(GP_CODE code, Arguments args) {
    m_ErrorCode = code;
    m_ErrorArgs = std::move(args);
}

GP_IErrorData& GP_IErrorData::SetError(const GP_IErrorData& other) {
    SetError(other.m_ErrorCode, other.m_ErrorArgs);
    return *this;
}

// The qualified call goes past any override, so clearing only resets the stored values.
void GP_IErrorData::ClearError() { GP_IErrorData::SetError(GP_CODE::Unknow, std::nullopt); }

void GP_ErrorData::SetError(GP_CODE code, Arguments args) {
    GP_IErrorData::SetError(code, std::move(args));
    // Stored before this, because the log receives the record itself. `Unknow` means no error and
    // is not logged.
    if (IsError()) GP_Debug::LogError(*this);
}

void GP_ErrorData::SetCommonError(std::string message) {
    SetError(GP_CODE::Inner_Common, std::vector{std::move(message)});
}

void GP_ErrorData::SetError(const std::exception& error) {
    GP_IErrorData::SetError(GP_CODE::Inner_Common, std::vector{ErrorText::Of(error).ToString()});
}

// The default `origin` is evaluated at the call, so it names the caller. It is passed on
// explicitly, as the constructor's own default would name `Create` instead.
NoxaClientException NoxaClientException::Create(eNoxaClientError error, std::exception_ptr inner,
                                                std::source_location origin) {
    return {MessageFor(error, origin), std::move(inner), origin};
}

NoxaClientException::NoxaClientException(eNoxaClientError error, std::source_location origin)
    : Error(MessageFor(error, origin), origin) {}

// Takes the message as it stands; `origin` goes only to the base class.
NoxaClientException::NoxaClientException(const std::string& message, std::exception_ptr inner,
                                         std::source_location origin)
    : Error(message, origin), m_Inner(std::move(inner)) {}

}  // namespace noxa
