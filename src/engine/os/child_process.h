#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace noxa {

/// A program to start. No shell sees it, so nothing in an argument is special.
struct ProgramCall {
    std::string program;  ///< A path, or a name to look up in PATH.
    std::vector<std::string> arguments;
    std::string folder;                    ///< Empty: the working folder.
    std::vector<std::string> environment;  ///< "NAME=value", on top of this process's.
};

struct ProgramResult {
    int status = 0;  ///< 128 plus the signal, if one ended it.
    std::string output;
    std::string errors;
};

/// A running program whose two output streams are captured and whose input is empty. It is killed if it still runs
/// when this is destroyed. One that writes much stalls until `ReadLine` or `Wait` takes its output.
class ChildProcess {
public:
    using Timeout = std::optional<std::chrono::milliseconds>;

    /// Throws `Error` if the program cannot be started.
    explicit ChildProcess(const ProgramCall& call);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int Id() const { return m_Id; }
    /// The next line of its output; none once that has ended. This and `Wait` throw `Error` when the time is up.
    std::optional<std::string> ReadLine(Timeout timeout = {});
    /// Blocks until it has ended. The result holds the output that `ReadLine` has not taken.
    ProgramResult Wait(Timeout timeout = {});
    /// Asks it to end.
    void Terminate();

private:
    class Pipe;
    using Deadline = std::optional<std::chrono::steady_clock::time_point>;

    /// Waits for more output on either stream.
    void Collect(Deadline deadline);
    void ThrowIfLate(Deadline deadline) const;
    /// Takes the status if it has ended, and answers whether it has.
    bool Reap(int waitOptions);

    std::string m_Program;
    std::unique_ptr<Pipe> m_Output;
    std::unique_ptr<Pipe> m_Errors;
    int m_Id = 0;
    std::optional<int> m_Status;
};

/// Runs a program to its end.
inline ProgramResult RunProgram(const ProgramCall& call, ChildProcess::Timeout timeout = {}) {
    return ChildProcess(call).Wait(timeout);
}

/// Splits one argument text by the rules of Windows: white space separates except between double quotes, and
/// backslashes escape only where a quote follows them.
std::vector<std::string> SplitArguments(std::string_view line);
/// The text that `SplitArguments` reads as this one argument.
std::string QuoteArgument(std::string_view argument);

}  // namespace noxa
