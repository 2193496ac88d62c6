#include "engine/os/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <utility>

#include "engine/core/scope_exit.h"
#include "engine/os/system_error.h"

namespace noxa {

using Clock = std::chrono::steady_clock;

/// One output stream of the program, and what has come through it.
class ChildProcess::Pipe {
public:
    Pipe() {
        if (pipe2(m_Ends, O_CLOEXEC) != 0) ThrowSystemError("make", "a pipe");
    }
    ~Pipe() {
        Close(m_Ends[0]);
        Close(m_Ends[1]);
    }

    int Reader() const { return m_Ends[0]; }
    int Writer() const { return m_Ends[1]; }
    bool HasEnded() const { return Reader() < 0; }
    void CloseWriter() { Close(m_Ends[1]); }

    void Read() {
        char block[16384];
        const ssize_t count = TEMP_FAILURE_RETRY(read(Reader(), block, sizeof block));
        if (count > 0) {
            text.append(block, count);
        } else {
            Close(m_Ends[0]);
        }
    }

    std::string text;

private:
    static void Close(int& end) {
        if (end >= 0) close(std::exchange(end, -1));
    }

    int m_Ends[2];
};

namespace {

std::vector<char*> PointersTo(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
    std::vector<std::string> variables = overrides;
    for (char** inherited = environ; *inherited; ++inherited) {
        const std::string_view variable = *inherited;
        const std::string_view name = variable.substr(0, variable.find('=') + 1);
        if (std::ranges::none_of(overrides, [&](const std::string& given) { return given.starts_with(name); })) {
            variables.emplace_back(variable);
        }
    }
    return variables;
}

bool IsRunnable(const std::string& path) {
    struct stat facts {};
    return stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode) && access(path.c_str(), X_OK) == 0;
}

/// The file that will run, looked up here as the C library would. The library may report a program that cannot be
/// started only by the child's status 127, which a program may also end with, so one that is missing is told here.
std::string ProgramPath(const ProgramCall& call) {
    if (call.program.find('/') != std::string::npos) {
        const std::string path =
            call.program.starts_with('/') || call.folder.empty() ? call.program : call.folder + "/" + call.program;
        if (!IsRunnable(path)) ThrowSystemError("start", call.program, ENOENT);
        return call.program;
    }
    const char* variable = getenv("PATH");
    const std::string_view folders = variable ? variable : "/bin:/usr/bin";
    for (size_t start = 0; start <= folders.size();) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        const std::string_view folder = folders.substr(start, end - start);
        std::string path = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + call.program;
        if (!call.folder.empty() && !path.starts_with('/')) path = call.folder + "/" + path;
        if (IsRunnable(path)) return path;
        start = end + 1;
    }
    ThrowSystemError("start", call.program, ENOENT);
}

int Spawn(const ProgramCall& call, int output, int errors) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const ScopeExit release([&] { posix_spawn_file_actions_destroy(&actions); });
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
    if (!call.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, call.folder.c_str());

    std::vector<std::string> words = call.arguments;
    words.insert(words.begin(), call.program);
    std::vector<std::string> variables = EnvironmentWith(call.environment);
    pid_t id = 0;
    const std::string path = ProgramPath(call);
    const int failure =
        posix_spawn(&id, path.c_str(), &actions, nullptr, PointersTo(words).data(), PointersTo(variables).data());
    if (failure != 0) ThrowSystemError("start", call.program, failure);
    return id;
}

std::optional<Clock::time_point> DeadlineAfter(ChildProcess::Timeout timeout) {
    return timeout ? std::optional(Clock::now() + *timeout) : std::nullopt;
}

bool IsSeparator(char letter) {
    return letter == ' ' || letter == '\t';
}

}  // namespace

ChildProcess::ChildProcess(const ProgramCall& call)
    : m_Program(call.program), m_Output(std::make_unique<Pipe>()), m_Errors(std::make_unique<Pipe>()) {
    m_Id = Spawn(call, m_Output->Writer(), m_Errors->Writer());
    m_Output->CloseWriter();
    m_Errors->CloseWriter();
}

ChildProcess::~ChildProcess() {
    if (m_Status) return;
    kill(m_Id, SIGKILL);
    Reap(0);
}

std::optional<std::string> ChildProcess::ReadLine(Timeout timeout) {
    const Deadline deadline = DeadlineAfter(timeout);
    std::string& output = m_Output->text;
    while (output.find('\n') == std::string::npos && !m_Output->HasEnded()) Collect(deadline);
    if (output.empty()) return std::nullopt;
    std::string line = output.substr(0, output.find('\n'));
    output.erase(0, line.size() + 1);
    return line;
}

ProgramResult ChildProcess::Wait(Timeout timeout) {
    const Deadline deadline = DeadlineAfter(timeout);
    while (!m_Output->HasEnded() || !m_Errors->HasEnded()) Collect(deadline);
    while (!m_Status && !Reap(deadline ? WNOHANG : 0)) {
        ThrowIfLate(deadline);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {*m_Status, m_Output->text, m_Errors->text};
}

void ChildProcess::Terminate() {
    // Once it has been reaped, its id may be somebody else's.
    if (!m_Status) kill(m_Id, SIGTERM);
}

void ChildProcess::Collect(Deadline deadline) {
    ThrowIfLate(deadline);
    const auto wait = deadline ? std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count() : 0;
    pollfd streams[] = {{m_Output->Reader(), POLLIN, 0}, {m_Errors->Reader(), POLLIN, 0}};
    if (poll(streams, 2, deadline ? std::max(0, static_cast<int>(wait)) : -1) <= 0) return;
    if (streams[0].revents) m_Output->Read();
    if (streams[1].revents) m_Errors->Read();
}

void ChildProcess::ThrowIfLate(Deadline deadline) const {
    if (deadline && Clock::now() >= *deadline) {
        throw Error(Format("{0} took too long. It wrote:\n{1}{2}", m_Program, m_Output->text, m_Errors->text));
    }
}

bool ChildProcess::Reap(int waitOptions) {
    int status = 0;
    const int reaped = TEMP_FAILURE_RETRY(waitpid(m_Id, &status, waitOptions));
    if (reaped == 0) return false;
    m_Status = reaped < 0 ? -1 : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    return true;
}

std::vector<std::string> SplitArguments(std::string_view line) {
    std::vector<std::string> arguments;
    bool inArgument = false;
    bool quoted = false;
    size_t backslashes = 0;  // Those that came just before, which are already in the argument.
    for (const char letter : line) {
        if (!quoted && IsSeparator(letter)) {
            inArgument = false;
        } else {
            if (!std::exchange(inArgument, true)) arguments.emplace_back();
            std::string& argument = arguments.back();
            if (letter == '"') argument.resize(argument.size() - (backslashes + 1) / 2);
            if (letter == '"' && backslashes % 2 == 0) {
                quoted = !quoted;
            } else {
                argument += letter;
            }
        }
        backslashes = letter == '\\' ? backslashes + 1 : 0;
    }
    return arguments;
}

std::string QuoteArgument(std::string_view argument) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (const char letter : argument) {
        if (letter == '"') quoted.append(backslashes + 1, '\\');
        quoted += letter;
        backslashes = letter == '\\' ? backslashes + 1 : 0;
    }
    return quoted.append(backslashes, '\\') + '"';
}

}  // namespace noxa
