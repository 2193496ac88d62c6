/*
 * Puts exceptions into words. ErrorText::Of is the centre: given a pointer it rethrows to reach
 * the exception, then takes type, message and, for an Error, the origin. AggregateError uses it to
 * build its message from the errors it holds.
 */
#include "engine/core/error.h"

#include <cxxabi.h>

#include "engine/core/format.h"
#include "engine/core/text.h"

namespace noxa {
namespace {

std::string JoinMessages(const std::vector<std::exception_ptr>& errors) {
    std::string message = "One or more errors occurred.";
    for (const auto& error : errors) message += Format(" ({0})", ErrorText::Of(error).message);
    return message;
}

}  // namespace

std::string Error::Origin() const {
    const std::string_view file = m_Origin.file_name();
    // Without a slash, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole name.
    return Format("at {0} ({1}:{2})", m_Origin.function_name(), file.substr(file.rfind('/') + 1), m_Origin.line());
}

AggregateError::AggregateError(std::vector<std::exception_ptr> errors, std::source_location origin)
    : Error(JoinMessages(errors), origin), m_Errors(std::move(errors)) {}

ErrorText ErrorText::Of(const std::exception& error) {
    // The cast gives null for exceptions that are no Error, and their origin stays empty.
    const auto* own = dynamic_cast<const Error*>(&error);
    return {ReadableTypeName(typeid(error)), error.what(), own ? own->Origin() : std::string()};
}

ErrorText ErrorText::Of(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& known) {
        return Of(known);
    } catch (...) {
        return {"Error", "Unknown error", {}};
    }
}

std::string ErrorText::ToString() const {
    return type + ": " + message + (origin.empty() ? "" : "\n" + origin);
}

std::string ReadableTypeName(const std::type_info& type) {
    // The demangled name is allocated with malloc, hence free as the deleter. On failure it is
    // null and the raw name is used.
    const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                      std::free);
    std::string readable = name ? name.get() : type.name();
    // The longer scope goes first: removing "noxa::" before it would leave "test::" behind.
    for (const char* scope : {"noxa::test::", "noxa::", "(anonymous namespace)::"}) {
        readable = text::Replace(readable, scope, "");
    }
    return readable;
}

}  // namespace noxa
