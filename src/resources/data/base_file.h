#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/task.h"
#include "resources/base/error_data.h"
#include "resources/data/file_content.h"

namespace noxa {

/// A patch data file whose content is the object's own state. Main thread only.
///
/// One that is held by a `std::shared_ptr` keeps itself alive while it loads; any other must outlive the task.
class GP_BaseFile : public FileContent, public std::enable_shared_from_this<GP_BaseFile> {
public:
    static void Describe(TypeBuilder<GP_BaseFile>& type);

    EnumDataType DataType() const override { return EnumDataType::String; }
    /// The text form is the object itself, as JSON.
    bool LoadFromString(std::string_view text) override;
    std::string SaveToString() override;

    /// Loads the cache file if there is one, however stale; else the package's file, else the URL, either of which is
    /// copied to the cache on the way. Empty paths do not apply. Every failure is in the result, and auto-save is on
    /// at the cache path afterwards, whatever the outcome.
    Task<GP_ErrorData> LoadAsync(std::string localPath, std::string cachePath, std::string remoteUri = {});
    /// Loads from the first mirror that has the file in a form that parses, and writes nothing. No mirrors is a
    /// success that loads nothing; a mirror whose answer cannot be parsed counts as one that failed.
    Task<GP_ErrorData> DownloadAsync(std::vector<std::string> baseUrls, std::string ralePath,
                                     std::string cachePath = {});

protected:
    /// Runs for each mirror's answer before it is parsed; throwing refuses it, and the next mirror is asked.
    virtual Task<> CheckDownload(std::string /*url*/, Bytes /*content*/) { co_return; }
    /// Runs once the answer that `CheckDownload` let through has been parsed.
    virtual void AcceptDownload() {}

    /// This class's part of the text form.
    Json::Members BaseMembers() const;
    void ReadBaseMembers(const Json& object);
};

/// The base of the data files that are JSON.
class GP_JsonFile : public GP_BaseFile {
public:
    static void Describe(TypeBuilder<GP_JsonFile>& type);
};

}  // namespace noxa
