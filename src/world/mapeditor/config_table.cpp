/*
 * Loads and saves tables whose rows are found by the text of their key cells. A load cuts the file
 * into cells, makes the rows, and then has each read its typed properties; a save stores the
 * properties into the cells and joins those into lines. A file is written from `SourceWords`, so
 * an edited property reaches it only through `SaveProperties`. Exceptions thrown while the file is
 * read or written become the table's `Error`.
 */
#include "world/mapeditor/config_table.h"

#include <algorithm>

#include "engine/core/text.h"
#include "engine/os/encoding.h"
#include "engine/os/files.h"
#include "world/mapeditor/editor_texts.h"

namespace noxa {
namespace {

constexpr const char* kEmptyCell = R"("")";

/// This is not a split at tabs. A cell keeps its quotes, and without them ends at its first space. The tab of an empty
/// cell becomes the start of the next word, which is how such a line is saved as it was.
std::vector<std::string> WordsOf(const std::string& line) {
    // The pattern wants a tab or line feed before a word, and a tab, line feed or space after it,
    // hence the tabs added at both ends of the line. For "a", two tabs and "b" the words are "a"
    // and a tab with "b"; joined by a tab they give the same line again.
    static const Regex word(R"((?<=[\n\t])(".*?"|.+?)(?=[\n\t ]))");
    std::vector<std::string> words;
    for (const RegexMatch& match : word.Matches("\t" + line + "\t")) {
        words.push_back(match.value == R"("""""")" ? kEmptyCell : match.value);
    }
    return words;
}

std::vector<std::string> MatchedCells(const ME_ConfigTemplate& layout, const std::string& script) {
    std::vector<std::string> cells;
    for (const ME_ConfigTemplateItem& item : layout) {
        // A pattern that finds nothing still adds an empty cell, so the cells after it keep their
        // positions. Items without a pattern add none.
        if (item.Regex) cells.push_back(item.Regex->Match(script).value_or(RegexMatch()).value);
    }
    return cells;
}

[[noreturn]] void ThrowUnknownExtension() {
    throw Error(ME_L10N::Tr("UnsuppertConfigExtension"));
}

}  // namespace

std::string ME_SingleConfigItem::GetKey() {
    if (Template->KeyIndexes.empty()) return "Content";
    // An edited key cell must be in `SourceWords` before the key is built from it. While a table
    // loads, the row has no properties yet and nothing changes here. Key cells "3" and "7" give
    // "3_7".
    SaveProperties();
    std::vector<std::string> parts;
    for (const int index : Template->KeyIndexes) {
        if (index < 0 || index >= std::ssize(SourceWords)) throw noxa::Error(Format("Line {0} has no key cell {1}", LineIndex, index));
        parts.push_back(SourceWords[index]);
    }
    return text::Join(parts, "_");
}

bool ME_SingleConfigItem::LoadProperties() {
    Error.clear();
    Properties.clear();
    for (const ME_ConfigTemplateItem& item : *Template) {
        ME_SingleConfigProperty& property = Properties[item.Name];
        // `Init` starts from an empty property, so of two items with the same name the later one's
        // values remain.
        property.Init(Template->FileName(), item, SourceWords);
        if (!property.Error.empty()) Error += property.Error + "\n";
    }
    return Error.empty();
}

void ME_SingleConfigItem::SaveProperties() {
    for (const ME_ConfigTemplateItem& item : *Template) {
        if (const auto found = Properties.find(item.Name); found != Properties.end()) found->second.Store(SourceWords);
    }
}

bool ME_ConfigTable::LoadFile(std::string_view path) {
    if (!ME_ConfigBase::LoadFile(path) || !HasSoundTemplate()) return false;
    Items.clear();
    Error.clear();
    HeaderStr.clear();
    if (!Attempt("FailedLoadConfig", [this] { ReadRows(); })) return false;

    // `LoadProperties` clears `Error`, so the messages about repeated keys are set aside and put
    // back in front.
    const std::string duplicates = Error;
    LoadProperties();
    Error.insert(0, duplicates);
    return true;
}

void ME_ConfigTable::ReadRows() {
    const ME_ConfigTemplate& layout = *GetTemplate();
    if (layout.Extension == "lua") return AddRow(0, MatchedCells(layout, ReadTextFile(FullPath)));
    if (layout.Extension != "txt") ThrowUnknownExtension();

    for (int index = 0; const std::string& line : text::Lines(DecodeFileText(ReadFile(FullPath), Encoding::Gb2312))) {
        if (index < layout.HeaderLine) {
            if (!line.empty()) HeaderStr += line + "\n";
        } else if (!line.empty()) {
            AddRow(index, WordsOf(line));
        }
        ++index;
    }
}

void ME_ConfigTable::AddRow(int line, std::vector<std::string> cells) {
    const std::shared_ptr<ME_SingleConfigItem> row = MakeRow();
    row->Template = GetTemplate();
    row->LineIndex = line;
    row->SourceWords = std::move(cells);
    const std::string key = row->GetKey();
    // `emplace` leaves the row that came first in place.
    if (!Items.emplace(key, row).second) Error += ME_L10N::SetError("SameKeyInLoading", FullPath, line, key) + "\n";
}

bool ME_ConfigTable::SaveFile(std::string_view path) {
    if (!ME_ConfigBase::SaveFile(path) || !HasSoundTemplate()) return false;
    if (GetTemplate()->Extension == "lua") {
        Error = ME_L10N::SetError("UnsuppertSaveLuaConfig", FullPath);
        return false;
    }
    return Attempt("FailedSaveConfig", [this] {
        if (GetTemplate()->Extension != "txt") ThrowUnknownExtension();
        // The text is built and encoded before the write starts, so a failure in either leaves the
        // file untouched.
        WriteFileAtomically(FullPath, EncodeText(TableText(), Encoding::Gb2312));
    });
}

std::string ME_ConfigTable::TableText() {
    SaveProperties();
    // Blank header lines were dropped in the load. With a `HeaderLine` of 3 and two lines kept,
    // one line feed is added after them.
    std::string table = HeaderStr;
    // With a short header the next load would take the first rows for the rest of it.
    for (auto lines = std::ranges::count(table, '\n'); lines < GetTemplate()->HeaderLine && !Items.empty(); ++lines) table += '\n';
    for (const auto& [key, row] : Items) {
        // The quotes for empty cells go into a copy, so the row keeps its cells as they are.
        // Without quotes, the next load would join an empty cell to the word after it.
        std::vector<std::string> cells = row->SourceWords;
        std::ranges::replace(cells, "", kEmptyCell);
        table += text::Join(cells, "\t") + "\n";
    }
    return table;
}

bool ME_ConfigTable::LoadProperties() {
    Error.clear();
    for (const auto& [key, row] : Items) {
        if (!row->LoadProperties()) Error += row->Error;
    }
    return Error.empty();
}

void ME_ConfigTable::SaveProperties() {
    for (const auto& [key, row] : Items) row->SaveProperties();
}

}  // namespace noxa
