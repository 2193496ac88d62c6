/*
 * Reads the emoji rows from a text file and looks them up by number. GetEmojiConfig fills the kept
 * table on demand through LoadEmojiConfigs, which throws on a bad number or a duplicate instead of
 * returning part of a table.
 */
#include "ui/text/links/emoji_table.h"

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/service.h"
#include "engine/core/text.h"
#include "engine/os/files.h"
#include "engine/os/paths.h"
#include "framework/util/util.h"

namespace noxa {

namespace {

constexpr size_t kFieldCount = 7;

struct LoadedEmojis {
    // Empty until a load succeeds, which sets that state apart from a loaded table without rows.
    std::optional<std::unordered_map<int, EmojiConfig>> rows;
};

}  // namespace

EmojiConfig EmojiTable::GetEmojiConfig(int number) {
    auto& rows = Service<LoadedEmojis>().rows;
    if (!rows) rows = LoadEmojiConfigs();
    const auto found = rows->find(number);
    return found != rows->end() ? found->second : EmojiConfig();
}

std::unordered_map<int, EmojiConfig> EmojiTable::LoadEmojiConfigs() {
    std::unordered_map<int, EmojiConfig> rows;
    for (const std::string& line : text::Lines(ReadTextFile(JoinPath(Util::DataPath(), "faces.txt")))) {
        const std::vector<std::string> fields = text::Split(line, '|');
        if (fields.size() < kFieldCount) continue;

        // Passes a parsed number on or throws, so one bad field fails the whole load.
        const auto required = [&](auto number) {
            if (!number) throw Error(Format("faces.txt: a field of \"{0}\" is not a number", line));
            return *number;
        };
        const auto whole = [&](int field) { return required(text::ParseInt(fields[field])); };
        const auto decimal = [&](int field) { return required(text::ParseFloat(fields[field])); };
        // A negative frame height becomes 0, for which Aspect gives 0 too.
        const EmojiConfig row{decimal(1), decimal(2), decimal(3), std::max(decimal(4), 0.f), whole(5), whole(6)};
        // emplace leaves a row that is already there, and its false reveals the duplicate.
        if (!rows.emplace(whole(0), row).second) throw Error(Format("faces.txt: emoji {0} is listed twice", whole(0)));
    }
    return rows;
}

}  // namespace noxa
