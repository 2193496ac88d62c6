#pragma once

#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "resources/base/message_code.h"

namespace noxa {

/// Holds one error, or none: a code with the arguments of its launcher text.
class GP_IErrorData {
public:
    /// Without arguments, as opposed to with an empty list of them, the text is not formatted.
    using Arguments = std::optional<std::vector<std::string>>;

    virtual ~GP_IErrorData() = default;

    bool IsError() const { return m_ErrorCode != GP_CODE::Unknow; }
    /// True on success.
    explicit operator bool() const { return !IsError(); }

    GP_CODE ErrorCode() const { return m_ErrorCode; }
    void SetErrorCode(GP_CODE code) { m_ErrorCode = code; }
    const Arguments& ErrorArgs() const { return m_ErrorArgs; }
    void SetErrorArgs(Arguments args) { m_ErrorArgs = std::move(args); }
    /// The error in the launcher's language.
    std::string GetErrorStr() const;

    virtual void SetError(GP_CODE code, Arguments args);
    GP_IErrorData& SetError(const GP_IErrorData& other);
    void ClearError();

protected:
    GP_IErrorData() = default;
    GP_IErrorData(const GP_IErrorData&) = default;
    GP_IErrorData& operator=(const GP_IErrorData&) = default;

private:
    GP_CODE m_ErrorCode = GP_CODE::Unknow;
    Arguments m_ErrorArgs;
};

/// The outcome of a patcher operation. Setting an error, or taking one from another record, writes it to the
/// patcher log.
class GP_ErrorData : public GP_IErrorData {
public:
    using GP_IErrorData::SetError;
    void SetError(GP_CODE code, Arguments args) override;
    /// `Inner_Common` with a message.
    void SetCommonError(std::string message);
    /// `Inner_Common` with the exception's full text. This form is not logged.
    void SetError(const std::exception& error);
};

enum class eNoxaClientError : int32_t { Undefine, InvalidParams, PackageFileNotFound, ApplicationQuitting };

/// Aborts a step of the patcher. Its message names the function and the line that made it.
class NoxaClientException : public Error {
public:
    static NoxaClientException Create(eNoxaClientError error, std::exception_ptr inner,
                                      std::source_location origin = std::source_location::current());

    explicit NoxaClientException(eNoxaClientError error, std::source_location origin = std::source_location::current());
    NoxaClientException(const std::string& message, std::exception_ptr inner,
                        std::source_location origin = std::source_location::current());

    const std::exception_ptr& InnerException() const { return m_Inner; }

private:
    std::exception_ptr m_Inner;
};

}  // namespace noxa
