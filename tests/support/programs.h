#pragma once

#include <string>
#include <vector>

#include "engine/os/child_process.h"

namespace noxa::test {

/// Where every instruction is emulated or checked, NOXA_TEST_SLOWDOWN gives how many times as long anything that a
/// test waits for on the wall clock may take; 1 elsewhere.
extern const int kSlowdown;
/// How long a program may take before its test fails; generous, since the machine may be very busy.
extern const std::chrono::minutes kProgramTimeout;

/// A program and its arguments, set to be ended should the test crash.
ProgramCall Supervised(std::vector<std::string> command);

/// Runs a program to its end, in `folder` if that is given. Inside a test's body, write `test::Run`.
ProgramResult Run(std::vector<std::string> command, std::string folder = {});
/// The same for its output alone; throws with its errors unless its status is 0.
std::string Output(std::vector<std::string> command, std::string folder = {});

/// A Python script that serves on loopback and prints its port first. It runs for as long as this lives.
class PythonServer {
public:
    explicit PythonServer(std::vector<std::string> scriptAndArguments);

    int Port() const { return m_Port; }
    /// The next line that it prints, or none once it has ended or after some seconds of silence.
    std::optional<std::string> ReadLine() { return m_Process.ReadLine(kProgramTimeout); }

private:
    ChildProcess m_Process;
    int m_Port;
};

/// An HTTP address on loopback that refuses connections for as long as the process lives.
std::string UnusedUrl();

}  // namespace noxa::test
