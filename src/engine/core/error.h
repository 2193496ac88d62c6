#pragma once

#include <exception>
#include <source_location>
#include <stdexcept>
#include <string>
#include <vector>

namespace noxa {

/// The base of every error that the client raises; remembers where it was made.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::source_location origin = std::source_location::current())
        : std::runtime_error(message), m_Origin(origin) {}

    /// "at Function (file.cpp:12)".
    virtual std::string Origin() const;

private:
    std::source_location m_Origin;
};

/// Raised by work that was cancelled, and in whoever awaits it. Never logged as unobserved.
class Cancelled : public Error {
public:
    explicit Cancelled(std::source_location origin = std::source_location::current())
        : Error("The operation was cancelled", origin) {}
};

/// Several failures of work that ran side by side. Its message joins theirs.
class AggregateError : public Error {
public:
    explicit AggregateError(std::vector<std::exception_ptr> errors,
                            std::source_location origin = std::source_location::current());

    const std::vector<std::exception_ptr>& Errors() const { return m_Errors; }

private:
    std::vector<std::exception_ptr> m_Errors;
};

/// An exception in words, for logs and reports.
struct ErrorText {
    std::string type;  ///< The class name, without namespace.
    std::string message;
    std::string origin;  ///< Empty unless the exception is an `Error`.

    static ErrorText Of(const std::exception& error);
    static ErrorText Of(const std::exception_ptr& error);

    /// "Type: message", with the origin on a second line.
    std::string ToString() const;
};

/// A C++ type's name as it is written in source, without the project's namespace.
std::string ReadableTypeName(const std::type_info& type);

}  // namespace noxa
