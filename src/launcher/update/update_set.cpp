#include "launcher/update/update_set.h"

#include "engine/core/threads.h"
#include "resources/base/patcher_util.h"

namespace noxa {

UpdateSet UpdateSet::Between(const GP_FileListHandle& serverList, const GP_FileListHandle& localList) {
    struct Verdict {
        std::shared_ptr<GP_FileListItem> item;
        File file;
        bool download = false;
    };
    std::vector<Verdict> verdicts;
    for (const auto& [path, item] : serverList.Content) verdicts.push_back({.item = item});

    ParallelFor(verdicts.size(), [&](size_t index) {
        Verdict& verdict = verdicts[index];
        const auto localItem = localList.Find(verdict.item->R);
        if (!isFileNeedUpdate(*verdict.item, localItem.get())) return;
        verdict.file = std::make_shared<DownloadedFile>(verdict.item);
        verdict.download = isFileNeedDownload(*verdict.file, localItem.get());
    });

    UpdateSet set;
    for (const Verdict& verdict : verdicts) {
        if (verdict.file) set.files.push_back(verdict.file);
        if (!verdict.download) continue;
        set.downloads.push_back(verdict.file);
        set.downloadSize += verdict.item->L;
    }
    return set;
}

bool UpdateSet::isFileNeedUpdate(const GP_FileListItem& newItem, const GP_FileListItem* localItem) {
    if (!localItem) return true;
    return newItem.ForUpdate() && !newItem.SameContent(localItem) && !newItem.R.starts_with(GP_Util::LuaIngoreName());
}

bool UpdateSet::isFileNeedDownload(DownloadedFile& file, const GP_FileListItem* localItem) {
    if (file.CachePath().empty()) return false;
    return !localItem || localItem->V != file.Item()->V || !file.Verify();
}

}  // namespace noxa
