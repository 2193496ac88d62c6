/*
 * Installs the compressed downloads, then brings the config database and the script package up to
 * date. Decoding sorts out the config and script files on the way, and both later steps work from
 * these lists and the lists of deletions. The heavy work runs in factory tasks, while a routine on
 * the launcher shows the progress. The decoding must be finished first, because the database and
 * the package read decoded files from the data folder.
 */
#include "engine/core/log.h"
#include "engine/core/scope_exit.h"
#include "engine/core/text.h"
#include "engine/core/waits.h"
#include "engine/os/files.h"
#include "framework/data/file_package.h"
#include "launcher/database/sqlite_helper.h"
#include "launcher/launcher.h"
#include "launcher/screen/launcher_ui.h"
#include "launcher/update/update_attempt.h"
#include "resources/base/patcher_log.h"
#include "resources/base/patcher_util.h"

namespace noxa {
namespace {

/// "l64/UI/Login.lua" is the entry "ui/login.lua".
std::string EntryId(const GP_FileListItem& script) { return text::ToLower(text::Substring(script.R, 4)); }

// The coroutine keeps `step` as a view, so the text must outlive it; the callers pass literals.
// The error is thrown on after logging, so the steps that follow do not run.
Task<> Logged(Task<> work, std::string_view step) {
    try {
        co_await work;
    } catch (const std::exception& error) {
        GP_Debug::LogError("[GP_Platform] {0}, Exception = {1}", step, ErrorText::Of(error).ToString());
        throw;
    }
}

}  // namespace

Task<> UpdateAttempt::UpdateLocalCache() {
    Files cfgList, luaList;
    co_await DoDecompressFiles(cfgList, luaList);
    // A failed decode does not throw but cancels the attempt, so this is where such a failure
    // stops the update.
    ThrowIfCancelled();
    co_await UpdateLocalDB(cfgList, luaList);
}

Task<> UpdateAttempt::DoDecompressFiles(Files& cfgList, Files& luaList) {
    GP_LauncherUI::ProgressData().Reset(GP_CODE::Outer_Decompress);
    const std::string luaFolder = GP_Util::LuaFolderName();
    std::vector<Task<>> decodes;
    for (const File& file : m_DownloadContent) {
        const GP_FileListItem& item = *file->Item();
        if (item.R.starts_with(GP_Util::ConfigFolderName)) {
            cfgList.push_back(file);
        } else if (item.R.starts_with(luaFolder)) {
            luaList.push_back(file);
        }
        // Applies to files of any folder, not just to the two kinds sorted above. Plain files are
        // not installed here.
        if (item.Compressed()) decodes.push_back(StartDecompressTask(file));
    }
    return WhenAll(std::move(decodes));
}

Task<> UpdateAttempt::StartDecompressTask(File file) {
    return m_Factory.StartNew([self = shared_from_this(), file] {
        try {
            file->Install();
        } catch (const std::exception& error) {
            // The cancel stands in for the exception, which ends here so that the other decodes
            // are still awaited.
            self->Cancel();
            GP_Debug::LogError("Decompress Exception, File: {0}, Error: {1}", file->Item()->R, ErrorText::Of(error).ToString());
        }
    });
}

Task<> UpdateAttempt::UpdateLocalDB(Files cfgList, Files luaList) {
    m_DecompressProgressY = static_cast<int>(cfgList.size() + luaList.size() + m_LuaDelList.size());
    // Config deletions are not part of the count, so they need a test of their own. Three config
    // files, five scripts and two deleted scripts give 10, whatever the number of config
    // deletions.
    if (m_DecompressProgressY == 0 && m_CfgDelList.empty()) co_return;

    GP_LauncherUI::ProgressData().Reset(GP_CODE::Outer_ReleaseRes);
    const Routine listener = GP_Launcher::Instance().StartRoutine(ProcessListener());
    // The listener loops without end and uses this attempt, so it has to be stopped when a step
    // throws as well.
    const ScopeExit stopListener([&] { listener.Stop(); });
    co_await UpdateConfigDB(cfgList);
    co_await UpdateLuaPackage(luaList);
    Log::Error("UpdateLocalDB success!");
}

Routine UpdateAttempt::ProcessListener() {
    while (true) {
        ReportProgress(m_DecompressProgressX, m_DecompressProgressY);
        co_await EndOfFrame();
    }
}

Task<> UpdateAttempt::UpdateConfigDB(Files cfgList) {
    const auto patch = [self = shared_from_this(), cfgList] {
        Items addList;
        for (const File& file : cfgList) {
            // The patcher reads from the data folder, which plain files otherwise reach only at the end.
            if (!file->Item()->Compressed()) file->Install();
            // By now the file is in the data folder either way: compressed ones were installed by
            // the decoding step.
            addList.push_back(file->Item());
        }
        const std::string& database = GP_Util::Cache().CfgDBFilePath;
        MakeParentFolders(database);
        GP_SqliteHelper::UpdateSqlite(database, addList, self->m_CfgDelList, [&](int) { ++self->m_DecompressProgressX; });
    };
    return Logged(m_Factory.StartNew(patch), "UpdateConfigDB");
}

Task<> UpdateAttempt::UpdateLuaPackage(Files luaList) {
    return Logged(m_Factory.StartNew([self = shared_from_this(), luaList] { self->WriteLuaPackage(luaList); }), "UpdateLuaPackage");
}

/// The package is changed in place, so a copy is patched and then takes its place.
void UpdateAttempt::WriteLuaPackage(const Files& luaList) {
    if (luaList.empty() && m_LuaDelList.empty()) return;
    const std::string& installed = GP_Util::Cache().LuaPackagePath;
    const std::string draft = DownloadedFile::DraftPath(GP_Util::LuaPackageName());
    // A draft left by an interrupted run would otherwise be patched further when there is no
    // installed package to copy over it.
    GP_Util::DeleteFile(draft);
    if (FileExists(installed)) GP_Util::CopyFile(installed, draft);

    FilePackage package(draft, FileAccess::ReadWrite);
    // Deletions come first because ids are in lower case: a deleted "l64/UI/Login.lua" and a new
    // "l64/ui/login.lua" share one entry, and the new content has to be written last.
    for (const auto& item : m_LuaDelList) {
        package.UpdateFile(EntryId(*item), {}, 0, 0, 0);
        ++m_DecompressProgressX;
    }
    for (const File& file : luaList) {
        const GP_FileListItem& item = *file->Item();
        // A compressed script was decoded into the data folder, whereas a plain one has not been
        // installed by this stage and is read from the cache.
        FilePackageUtil::UpdateFile(package, item.Compressed() ? file->AppliedPath() : file->CachePath(), EntryId(item));
        ++m_DecompressProgressX;
    }
    package.Close();

    MakeParentFolders(installed);
    // Comes after the package is closed. If a step before it throws, the installed package is
    // still the old one.
    std::filesystem::rename(draft, installed);
}

}  // namespace noxa
