/*
 * Starts the helper programs of the tests through setpriv, so that they do not outlive a crashed
 * test. Run and Output wait for a program to end, while PythonServer keeps one running and takes
 * its port from the first line it prints.
 */
#include "support/programs.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "support/loopback.h"

namespace noxa::test {

// Unset, unreadable, zero and negative values all become 1.
const int kSlowdown = [] {
    const char* slowdown = getenv("NOXA_TEST_SLOWDOWN");
    return std::max(1, text::ParseInt(slowdown ? slowdown : "").value_or(1));
}();
// Has to stay below kSlowdown, since globals of one file are initialised in order. A slowdown of
// 10 gives 50 minutes.
const std::chrono::minutes kProgramTimeout = std::chrono::minutes(5) * kSlowdown;

ProgramCall Supervised(std::vector<std::string> command) {
    // "ls -l" becomes "setpriv --pdeathsig TERM -- ls -l"; the "--" keeps setpriv from reading the
    // command's options as its own.
    command.insert(command.begin(), {"--pdeathsig", "TERM", "--"});
    return {"setpriv", std::move(command)};
}

ProgramResult Run(std::vector<std::string> command, std::string folder) {
    ProgramCall call = Supervised(std::move(command));
    call.folder = std::move(folder);
    return RunProgram(call, kProgramTimeout);
}

std::string Output(std::vector<std::string> command, std::string folder) {
    const ProgramResult result = Run(command, std::move(folder));
    if (result.status != 0) throw Error(Format("{0} ended with {1}: {2}", command.at(0), result.status, result.errors));
    return result.output;
}

// The comma expression puts the interpreter in front before Supervised copies the command, so
// command[1] below is the script. No line, or one that is not a number, gives port 0 and throws.
PythonServer::PythonServer(std::vector<std::string> command)
    : m_Process((command.insert(command.begin(), "/usr/bin/python3"), Supervised(command))),
      m_Port(text::ParseInt(m_Process.ReadLine(kProgramTimeout).value_or("")).value_or(0)) {
    if (m_Port == 0) throw Error(command[1] + " did not start: " + m_Process.Wait(kProgramTimeout).errors);
}

std::string UnusedUrl() {
    // Bound but never listening, so connections are refused; being static, it keeps the port from
    // being given to anyone else.
    static const LoopbackSocket reserved = LoopbackSocket::Bound();
    return Format("http://127.0.0.1:{0}/", reserved.Port());
}

}  // namespace noxa::test
