/*
 * Runs real child programs to check arguments, captured output and clean-up, then looks at this
 * process's own names and memory. The last test uses ProcessServices, whose list of processes and
 * signed contents is filled by the test itself.
 */
#include <signal.h>

#include "engine/os/child_process.h"
#include "engine/os/process_services.h"
#include "engine/os/this_process.h"
#include "support/engine_test.h"

namespace noxa {
namespace {

using namespace testing;
using ProcessTest = test::EngineTest;

TEST_F(ProcessTest, NoShellSeesTheArguments) {
    // printf repeats its format for each further argument, so the brackets show where every
    // argument begins and ends. A shell would have expanded $HOME and *.
    EXPECT_EQ(RunProgram({"printf", SplitArguments(R"([%s] $HOME "a b;ls" *)")}).output, "[$HOME][a b;ls][*]");
    for (const char* missing : {"no-such-program", "/no-such-folder/program", "./no-such-program"}) {
        EXPECT_THAT([&] { RunProgram({missing}); }, ThrowsMessage<Error>(HasSubstr(missing)));
    }
}

TEST_F(ProcessTest, CapturesBothStreamsHoweverLong) {
    // 300,000 bytes exceed what a Linux pipe normally holds, so reading one stream to its end
    // before the other could block both sides forever. The ls prints nothing because the package
    // folder is empty.
    const ProgramResult result = RunProgram(
        {"sh", {"-c", "head -c 300000 /dev/zero >&2; echo $HOME; ls; exit 3"}, package.Path(), {"HOME=there"}});
    EXPECT_EQ(result.status, 3);
    EXPECT_EQ(result.output, "there\n");
    EXPECT_EQ(result.errors.size(), 300000u);
}

TEST_F(ProcessTest, AProgramThatHangsIsGivenUpAndKilled) {
    int id = 0;
    {
        // With exec, sleep takes over the shell's process id, so killing the child reaches the
        // sleeping program itself.
        ChildProcess child({"sh", {"-c", "echo ready; exec sleep 1000"}});
        id = child.Id();
        EXPECT_EQ(child.ReadLine(), "ready");
        EXPECT_THROW(child.Wait(std::chrono::milliseconds(20)), Error);
    }
    // Signal 0 merely asks whether the id exists. An unreaped child would still count, so the
    // destructor has to kill and also wait.
    EXPECT_NE(kill(id, 0), 0);
}

TEST_F(ProcessTest, KnowsItsThreadsAndMemory) {
    std::jthread([] {
        this_process::SetThreadName("A name of more than fifteen bytes");
        // Linux itself keeps just 15 bytes of a thread name, so the full one must be stored
        // elsewhere.
        EXPECT_EQ(this_process::ThreadName(), "A name of more than fifteen bytes");
        EXPECT_NE(this_process::ThreadId(), this_process::Id());
    }).join();
    EXPECT_EQ(this_process::ThreadName(), "");
    EXPECT_GT(this_process::ResidentBytes(), 1 << 20);
}

TEST_F(ProcessTest, SplitsAndQuotesArgumentText) {
    // A backslash is literal unless it leads up to a quote, an empty pair of quotes is an
    // argument, and quotes inside a word do not split it.
    EXPECT_THAT(SplitArguments(R"( a\b  "" c\"d "e\\" f"g h"i )"), ElementsAre(R"(a\b)", "", "c\"d", "e\\", "fg hi"));
    for (const char* argument : {"", "a b", R"(C:\dir\)", R"(say \"hi" \\)"}) {
        // The added word reveals a trailing backslash that swallows the closing quote.
        EXPECT_THAT(SplitArguments(QuoteArgument(argument) + " next"), ElementsAre(argument, "next"));
    }
}

TEST_F(ProcessTest, TheStandInEndsOnlyItsOwnAndTrustsOnlySignedContent) {
    ProcessServices& services = ProcessServices::Get();
    const ProcessInfo self = ProcessInfo::Current();
    services.AddProcess({1, self.name, self.executable});
    services.AddProcess({2, "other", "/other"});
    EXPECT_THAT(services.Named(self.name), SizeIs(2));
    services.Terminate(1);
    EXPECT_THAT(services.Named(self.name), ElementsAre(self));
    EXPECT_THROW(services.Terminate(1), Error);

    services.Sign(home.Write("built.exe", "installer"));
    // The signature belongs to the content, so an identical copy under another name passes.
    EXPECT_TRUE(services.VerifySignature(home.Write("download.exe", "installer")));
    EXPECT_FALSE(services.VerifySignature(home.Write("download.exe", "tampered")));
}

}  // namespace
}  // namespace noxa
