#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "resources/base/message_code.h"

namespace noxa {

class GP_FileListHandle;
class GP_Launcher;
class UpdateAttempt;

/// The launcher's view of the operating system, and the two updates that depend on it: that of the resources and that
/// of the application. This class serves where no variant does. Main thread only.
///
/// A request to quit returns, so whatever follows one runs on while the application closes.
class GP_Platform : public std::enable_shared_from_this<GP_Platform> {
public:
    /// The variant for the platform that the client behaves as, made on first use.
    static GP_Platform& Instance();

    virtual ~GP_Platform() = default;

    /// Cancels a resource update that is under way.
    void Uninitialize();

    /// Ends when the data folder holds the server's version. Every failure asks the player whether to try again.
    Task<> UpdateResAsync();
    /// Takes the resource versions and mirrors from the launcher, and answers whether there is a mirror.
    virtual bool CanUpdateRes(GP_Launcher& launcher);
    virtual Task<> CorUpdateRes(GP_Launcher& launcher);
    /// The bytes that the resource update would fetch. Call `CanUpdateRes` first.
    Task<int64_t> GetDownloadSize();

    /// Sends the player to the store or the browser, or fetches and installs the new application.
    Task<> UpdateAppAsync();
    /// Takes the application versions and mirrors from the launcher, and answers whether there is a mirror or a store.
    virtual bool CanUpdateApp(GP_Launcher& launcher);
    bool CanUpdateAppFromMarket(GP_Launcher& launcher) const;
    /// The store route, else the browser route, else nothing.
    virtual Task<> CorUpdateApp(GP_Launcher& launcher);
    std::vector<std::string> GetAppDownloadUri() const { return BaseURLs; }
    /// Fails without a mirror, and for a first mirror whose address does not end in a file name.
    Task<> DownloadAndInstall();

    /// Waits for a network, and asks before using the carrier's.
    virtual Task<> CheckNetStateBeforeUpdate();
    /// Asks whether to try again: a yes ends a second later, a no quits.
    Task<> DisplayUpdateFailedInfo(GP_CODE code);

    virtual bool HaveOtherRunningInstance() { return false; }
    virtual int GetRunningProgramCount(const std::string& /*programPath*/) { return 0; }
    virtual void KillAllRunningPrograms(const std::string& /*programPath*/) {}
    virtual void JumpToTheMarket(const std::string& /*appPkg*/, const std::string& /*market*/) {}
    virtual void RestartApplication() {}
    virtual void QuitApplication();
    /// Hands a package to the system's installer. One that turns out to be bad is deleted, and then fetched again.
    virtual bool Install(const std::string& /*path*/) { return true; }
    /// In bytes; -1 where there is no telling.
    virtual int64_t GetAvailableStorgeSpace() { return -1; }
    virtual std::string PackageExtension() const { return {}; }

    /// Of the update that was last asked about.
    std::string OldVersion;
    std::string NewVersion;
    std::vector<std::string> BaseURLs;
    bool Destroyed = false;

private:
    using FileList = std::shared_ptr<GP_FileListHandle>;

    Task<FileList> LoadServerFileList();
    Task<FileList> LoadLocalFileList(GP_Launcher& launcher);
    Task<> BeginUpdateRes(FileList serverList, FileList localList);

    std::string FirstAppMirror() const;
    std::string PackagePath() const;
    Task<> DownloadPackage(std::string path);

    std::shared_ptr<UpdateAttempt> m_Attempt;
};

}  // namespace noxa
