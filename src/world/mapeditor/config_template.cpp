/*
 * Holds the file handling that templates and tables share, and the templates themselves, which are
 * stored as JSON by the fields that `Describe` lists. Loading a template ends with `Compile`,
 * which builds the regexes and the name lookup from those fields. Neither is stored, and a field
 * changed after the load does not update them.
 */
#include "world/mapeditor/config_template.h"

#include "engine/core/text.h"
#include "engine/os/files.h"
#include "engine/reflect/serializer.h"
#include "world/mapeditor/editor_texts.h"
#include "world/mapeditor/editor_util.h"

namespace noxa {

bool ME_ConfigBase::LoadFile(std::string_view path) {
    FullPath = ME_Util::FullPath(path);
    return FileExists(FullPath);
}

bool ME_ConfigBase::SaveFile(std::string_view path) {
    FullPath = ME_Util::FullPath(path);
    // An empty path is refused before any directory is made.
    return !path.empty() && Attempt("FailedSaveConfig", [&] { ME_Util::MakeSureParentDirectoryExisted(FullPath); });
}

std::string ME_ConfigBase::FileName() const {
    return ME_Util::PathName(FullPath);
}

bool ME_ConfigBase::Attempt(std::string_view failureKey, const std::function<void()>& work) {
    // Only exceptions derived from `std::exception` are turned into an error; others pass through.
    // On success `Error` is left alone, so clearing an old one is up to `work` or the caller.
    try {
        work();
        return true;
    } catch (const std::exception& failure) {
        Error = ME_L10N::SetError(failureKey, FullPath, failure.what());
        return false;
    }
}

void ME_ConfigTemplateItem::Describe(TypeBuilder<ME_ConfigTemplateItem>& type) {
    using Self = ME_ConfigTemplateItem;
    // `Regex` is not listed, because `Compile` makes it from `RegexStr`.
    type
        .Field("Indexes", &Self::Indexes, Stored)
        .Field("Name", &Self::Name, Stored)
        .Field("Type", &Self::Type, Stored)
        .Field("RegexStr", &Self::RegexStr, Stored);
}

void ME_ConfigTemplate::Describe(TypeBuilder<ME_ConfigTemplate>& type) {
    using Self = ME_ConfigTemplate;
    type
        .Field("FileNameRegex", &Self::FileNameRegex, Stored)
        .Field("HeaderLine", &Self::HeaderLine, Stored)
        .Field("KeyIndexes", &Self::KeyIndexes, Stored)
        .Field("Extension", &Self::Extension, Stored)
        .Field("CreateTemplate", &Self::CreateTemplate, Stored)
        .Field("Items", &Self::Items, Stored);
}

bool ME_ConfigTemplate::LoadFile(std::string_view path) {
    return ME_ConfigBase::LoadFile(path) && Attempt("FailedLoadTemplate", [this] {
        // Cleared before `Compile`, which may set it again for a repeated name. The load then
        // still answers true, but tables refuse to load or save with a template that has an error.
        Error.clear();
        OverwriteFromJson(Json::Parse(ReadTextFile(FullPath)), ViewOf(*this));
        Compile();
    });
}

bool ME_ConfigTemplate::SaveFile(std::string_view path) {
    return ME_ConfigBase::SaveFile(path) &&
           Attempt("FailedSaveTemplate", [this] { WriteFileAtomically(FullPath, ToJson(ViewOf(*this)).Dump(4)); });
}

void ME_ConfigTemplate::Compile() {
    // An empty pattern becomes no regex at all, rather than one that matches everywhere.
    const auto compiled = [](const std::string& pattern) { return pattern.empty() ? std::nullopt : std::optional(Regex(pattern)); };
    m_NameToIndex.clear();
    for (ME_ConfigTemplateItem& item : Items) {
        item.Regex = compiled(item.RegexStr);
        // The first item of a name keeps its place in the lookup. With several repeats, `Error`
        // names the last.
        if (!m_NameToIndex.emplace(item.Name, item.Indexes).second) {
            Error = ME_L10N::SetError("SameNameInTemplate", FullPath, item.Name);
        }
    }
    m_FileNamePattern = compiled(FileNameRegex);
}

std::vector<int> ME_ConfigTemplate::GetNameIndex(const std::string& name) const {
    const auto found = m_NameToIndex.find(name);
    return found == m_NameToIndex.end() ? std::vector<int>() : found->second;
}

int ME_ConfigTemplate::CompareFileNames(std::string_view x, std::string_view y) const {
    const auto numberIn = [this](std::string_view name) {
        const auto match = m_FileNamePattern ? m_FileNamePattern->Match(name) : std::nullopt;
        // Group 0 is the whole match, so the number is in group 1. With the pattern "map_(\d+)",
        // "map_10" comes after "map_9", while as texts it would come before.
        return match && match->groups.size() > 1 ? match->groups[1].value : "";
    };
    return CompareAsIntegers(numberIn(x), numberIn(y)).value_or(x.compare(y));
}

std::optional<int> CompareAsIntegers(std::string_view x, std::string_view y) {
    const std::optional<int> first = text::ParseInt(x), second = text::ParseInt(y);
    if (!first || !second) return std::nullopt;
    // Gives 1, 0 or -1: 10 against 9 is 1 - 0. Subtracting the numbers themselves could overflow,
    // as with a large positive and a large negative one.
    return (*first > *second) - (*first < *second);
}

}  // namespace noxa
