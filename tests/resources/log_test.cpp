/*
 * Checks the launcher's log file with its levels, asset records and upload, and also the error
 * record and the progress text. Log lines are queued by whichever thread writes them and reach the
 * file when a frame's update or the close flushes them, so the tests compare the file before and
 * after those calls. Time moves by hand through Step, which makes the recorded seconds and the
 * sampled speeds exact.
 */
#include "engine/os/settings.h"
#include "engine/os/this_process.h"
#include "engine/scene/scene.h"
#include "resources/base/loader_settings.h"
#include "resources/base/log_file.h"
#include "resources/base/mono_error_data.h"
#include "resources/base/progress_data.h"
#include "engine/os/files.h"
#include "engine/scene/scene_object.h"
#include "support/engine_test.h"
#include "support/ftp_server.h"

namespace noxa {
namespace {

using namespace testing;

class PatcherLog : public test::EngineTest {
protected:
    PatcherLog() {
        // Must be set before Initialize, which writes the file's header with this identifier in
        // it.
        Settings::Set("DeviceId", "device7");
        Await(GP_Debug::Initialize());
    }
    // Reads the file from disk, so lines that are still queued do not show.
    std::string Written() { return home.Read(folder + "Launcher.log"); }

    const std::string folder = Format("data/Logs/{0}/", this_process::Id());
};

TEST_F(PatcherLog, QueuesLinesFromAnyThreadUntilTheFramesFlushOrTheClose) {
    GP_Debug::LogWarning("braces {0} stay");
    int worker = 0;
    // The temporary thread is joined within this statement, so the line is queued and worker is
    // set before the next one reads them.
    std::jthread([&] { GP_Debug::Log("from {0}", worker = this_process::ThreadId()); }).join();
    EXPECT_EQ(Written(), "LogFileVersion: 1.0.0\nUniqueIdentifier: device7\n");
    EXPECT_TRUE(log.Contains("Launcher: braces {0} stay"));

    GP_Debug::Update();
    EXPECT_THAT(Written(), HasSubstr("[Main] W: braces {0} stay\r\n"));
    EXPECT_THAT(Written(), EndsWith(Format("[{0}] I: from {0}\r\n", worker)));

    GP_Debug::Log("last words");
    // Closing writes what is still queued. A line logged after it is dropped, so the file still
    // ends with the last words.
    GP_Debug::Uninitialize();
    GP_Debug::LogError("too late");
    EXPECT_THAT(Written(), EndsWith("I: last words\r\n"));
}

TEST_F(PatcherLog, LevelDigitsCountFromInfoUpwards) {
    GP_Debug::SetLogLevel("21");
    // Neither this word nor asking again for the Launcher log with another level undoes the digits
    // set before: the warning still reaches the file and stays out of the engine's log.
    GP_Debug::SetLogLevel("loud");
    EXPECT_EQ(GP_LogFile::Create("Launcher", 33), GP_Debug::LauncherLog());
    GP_Debug::LogWarning("warned");
    GP_Debug::LogError("failed");
    GP_Debug::Update();
    EXPECT_THAT(Written(), EndsWith("W: warned\r\n"));
    EXPECT_FALSE(log.Contains("warned"));
}

TEST_F(PatcherLog, RecordsAssetRequestsOnlyWhenAskedTo) {
    GP_Debug::RecordAssetBundles("off", "off");
    LoaderSettings::Get().RecordBundles = true;
    Scenes::Open("town", LoadSceneMode::Single);
    // Ten steps make 2.5 seconds, recorded as 2, and four more make 3.5, recorded as 4: halves go
    // to the even second. The request made before RecordBundles was set leaves no line.
    Step(10, 0.25);
    GP_Debug::RecordAssetBundles("ui", "a");
    Step(4, 0.25);
    GP_Debug::RecordAssetBundles("ui", "b");
    EXPECT_EQ(ReadTextFile(GP_Debug::AbRecordsPath()), "2\tui\ta\ttown\n4\tui\tb\ttown\n");
}

TEST_F(PatcherLog, UploadsFinishedLogsAndKeepsTheOneInUse) {
    const test::FtpServer server("secret");
    home.Write(folder + "Old.log", "old lines");
    const auto upload = [&] {
        const Routine routine = GP_Debug::StartUploadLogFiles(server.Url());
        routine.Start();
        StepUntil([&] { return !routine.IsRunning(); });
    };

    // No password is set yet, so the listing fails, and a log that was not sent must stay on disk.
    upload();
    EXPECT_TRUE(log.TakeError("GP_Util.FTP_ListDirectory Exception = "));
    EXPECT_TRUE(home.Has(folder + "Old.log"));

    Settings::Set("LogUploadPassword", "secret");
    upload();
    EXPECT_EQ(server.files.Read("device7/Old.log"), "old lines");
    EXPECT_FALSE(home.Has(folder + "Old.log"));
    EXPECT_TRUE(home.Has(folder + "Launcher.log"));
    EXPECT_FALSE(log.Contains("secret") || log.Contains("ZephVank"));
}

TEST_F(PatcherLog, AnErrorRecordLogsWhenSetOrCopiedButNotForAnException) {
    GP_ErrorData first;
    EXPECT_TRUE(first);
    first.SetError(Error("thrown"));
    EXPECT_FALSE(first);
    EXPECT_EQ(first.ErrorCode(), GP_CODE::Inner_Common);
    // Neither taking the exception nor handing the record to this component logs anything. Copying
    // it into another record below writes one line.
    SceneObject::Create().AddComponent<GP_MonoErrorData>().SetError(first);
    EXPECT_THAT(log.TakeErrors(), IsEmpty());

    GP_ErrorData().SetError(first);
    EXPECT_THAT(log.TakeErrors(), ElementsAre(StartsWith("Launcher: Error: thrown")));

    const NoxaClientException quitting(eNoxaClientError::ApplicationQuitting);
    // Has to stay directly below the exception, because the message names the line on which the
    // exception was made.
    const int line = __LINE__ - 1;
    EXPECT_THAT(quitting.what(), StartsWith("Exception has throw by noxa."));
    EXPECT_THAT(quitting.what(), EndsWith(Format("_Test.TestBody(), line: {0}, error: ApplicationQuitting", line)));
}

using Progress = test::EngineTest;

TEST_F(Progress, FollowsTheCountsEachFrameSamplesTheSpeedOnceASecondAndFormatsNumbersOrSizes) {
    GP_ProgressData progress;
    progress.ResetValue(0, 4096);
    // Mode 0 shows plain numbers. Mode 1, used below, shows sizes and puts both the amount and the
    // total into {0}.
    progress.ResetMessage("{0} of {1}", 0);
    progress.Update();
    progress.X = 1024;
    Step(3, 0.25);
    progress.Update();
    EXPECT_EQ(progress.Message, "1024 of 4096");

    progress.ResetMessage("{0} at {1}", 1);
    // Completes the first second after three quarters of one, so the speed is sampled now: 1024
    // bytes in one second, 1.00KB.
    Step(1, 0.25);
    progress.Update();
    EXPECT_EQ(progress.Message, "1.00KB/4.00KB at 1.00KB");
    progress.X = 2048;
    progress.Update();
    EXPECT_EQ(progress.Message, "2.00KB/4.00KB at 1.00KB") << "the speed waits for its second";

    progress.ResetMessage("{0} at {1}", 1);
    progress.X = 4096;
    progress.IncreaseValue();
    // The second sample covers about 3072 bytes. Averaged with the 1024 of the first second it
    // gives 2.00KB.
    Step(4, 0.25);
    progress.Update();
    EXPECT_EQ(progress.Message, "4.00KB/4.00KB at 2.00KB");

    // The speed is a mean over a limited number of samples, so after CacheCount seconds without
    // progress the older ones have dropped out and it is 0.
    for (int second = 0; second < GP_ProgressData::CacheCount; ++second) {
        Step(4, 0.25);
        progress.Update();
    }
    EXPECT_EQ(progress.Speed(), 0);
}

}  // namespace
}  // namespace noxa
