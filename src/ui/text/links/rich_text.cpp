/*
 * Turns marked-up text into text with placeholder tags, and later reworks the quads that the text
 * component made of it. When the text or a setting that shapes it changes, OnDirty runs
 * ProcessEmojis and then ProcessHrefs, which fill the emoji and link lists with positions in the
 * final text. ModifyMesh uses those positions to find the quads, puts the emoji in place, and
 * measures and underlines the links. The areas measured there are what OnPointerClick tests, so a
 * link takes clicks only after a mesh was built.
 */
#include "ui/text/links/rich_text.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/gfx/shading/material.h"
#include "engine/gui/text/sdf_text.h"
#include "engine/os/regex.h"
#include "framework/util/util.h"
#include "ui/text/links/link_click.h"

namespace noxa {

namespace {

constexpr const char* kFrameTime = "_FrameTime";

/// Finds what the default link pattern finds, in linear time: that one takes cubic time over a line of unclosed links,
/// which any player could type. A line on which one link does not close has none further on.
const Regex& DefaultLinks() {
    // The atomic group fixes the command at the first closing bracket after it. If no end tag
    // follows, the second branch takes the rest of the line, and the skip makes the search go on
    // behind that rather than at the next opening tag.
    static const Regex pattern("<href=(?:(?>(.+?)>)(.+?)</href>|.*+(*SKIP)(*FAIL))");
    return pattern;
}

}  // namespace

void Describe(TypeBuilder<RichText::EmojiSizeMode>& type) {
    using enum RichText::EmojiSizeMode;
    type.Constant("FontSize", FontSize).Constant("SpriteSize", SpriteSize).Constant("CustomSize", CustomSize);
}

void RichText::Describe(TypeBuilder<RichText>& type) {
    using Self = RichText;
    // The underscored entries reach the members directly, while the writable properties go through
    // setters that also apply the change.
    type.Field("_emojiSizeMode", &Self::m_EmojiSizeMode, Stored)
        .Field("_customEmojiHeight", &Self::m_CustomEmojiHeight, Stored)
        .Field("_emojiFrameTime", &Self::m_EmojiFrameTime, Stored)
        .Field("_emojiOffset", &Self::m_EmojiOffset, Stored)
        .Field("_underlineOffset", &Self::m_UnderlineOffset, Stored)
        .Field("_underlineWeight", &Self::m_UnderlineWeight, Stored)
        .Field("_emojiPattern", &Self::m_EmojiPattern, Stored)
        .Field("_hrefPattern", &Self::m_HrefPattern, Stored)
        .Field("_text", &Self::m_Text, Stored | Scripted)
        .Field("_material", &Self::m_Material, Stored)
        .Field("hlinkClickCallback", &Self::hlinkClickCallback, Scripted)
        .Property("text", &Self::GetText, &Self::SetText, Scripted)
        .Property(
            "emojiSizeMode", [](Self& self) { return self.m_EmojiSizeMode; }, &Self::SetEmojiSizeMode, Scripted)
        .Property(
            "customEmojiHeight", [](Self& self) { return self.m_CustomEmojiHeight; }, &Self::SetCustomEmojiHeight,
            Scripted)
        .Property(
            "emojiFrameTime", [](Self& self) { return self.m_EmojiFrameTime; }, &Self::SetEmojiFrameTime, Scripted)
        .Property(
            "emojiOffset", [](Self& self) { return self.m_EmojiOffset; }, &Self::SetEmojiOffset, Scripted)
        .Property(
            "underlineOffset", [](Self& self) { return self.m_UnderlineOffset; }, &Self::SetUnderlineOffset, Scripted)
        .Property(
            "underlineWeight", [](Self& self) { return self.m_UnderlineWeight; }, &Self::SetUnderlineWeight, Scripted)
        .Property(
            "emojiPattern", [](Self& self) { return self.m_EmojiPattern; }, &Self::SetEmojiPattern, Scripted)
        .Property(
            "hrefPattern", [](Self& self) { return self.m_HrefPattern; }, &Self::SetHrefPattern, Scripted)
        .Property("uiText", &Self::UiText, Scripted)
        .Property("material", &Self::GetMaterial, Scripted)
        .Static(
            "HlinkClickCallback", [](Function function) { return function; }, Scripted)
        .Method("OnPointerDown", &Self::OnPointerDown, Scripted)
        .Method("OnPointerUp", &Self::OnPointerUp, Scripted)
        .Method("OnPointerClick", &Self::OnPointerClick, Scripted);
}

void RichText::DefaultHlinkClickCallback(std::string cmd, std::string str) {
    Log::Info("DefaultHlinkClickCallback:cmd = {0}, str = {1}", cmd, str);
    Util::CallMethod("HyperlinkManager", "OnLinkClick", cmd, str);
}

void RichText::OnCreate() {
    Material* material = GetMaterial();
    // The member may have been filled without its setter, so the material is told here, if it has
    // the property.
    if (material && material->HasProperty(PropertyId(kFrameTime))) SetEmojiFrameTime(m_EmojiFrameTime);
    OnDirty();
}

void RichText::SetEmojiFrameTime(float seconds) {
    m_EmojiFrameTime = seconds;
    if (Material* material = GetMaterial()) material->SetFloat(PropertyId(kFrameTime), seconds);
}

SdfText* RichText::UiText() const {
    return Owner().GetComponent<SdfText>();
}

Material* RichText::GetMaterial() const {
    const SdfText* label = UiText();
    return label ? &label->GetMaterial() : m_Material.Get();
}

int RichText::GetEmojiShownSize(const EmojiConfig& row) const {
    switch (m_EmojiSizeMode) {
        case EmojiSizeMode::FontSize: return UiText() ? TruncateToInt(UiText()->FontSize()) : 1;
        case EmojiSizeMode::SpriteSize: return row._height;
        case EmojiSizeMode::CustomSize: return m_CustomEmojiHeight;
    }
    return 1;
}

void RichText::OnDirty() {
    // First, so that a malformed pattern leaves the lists describing what still shows.
    const Regex links = m_HrefPattern == kHrefPattern ? DefaultLinks() : Regex(m_HrefPattern);
    // Emoji come first: ProcessHrefs shifts the positions that ProcessEmojis has stored, as
    // removing link markup shortens the text.
    std::string shown = ProcessHrefs(ProcessEmojis(m_Text), links);
    if (SdfText* label = UiText()) label->SetText(std::move(shown));
    SetVerticesDirty();  // Two emoji of one size, or two commands, give the same text.
}

std::string RichText::ProcessEmojis(const std::string& raw) {
    static const Regex kDefault(kEmojiPattern);
    m_EmojiList.clear();
    std::string result;
    try {
        // done counts bytes of raw, length counts characters of result. After one two-byte
        // character, a token starts at byte 2, but its quad index is 1.
        size_t done = 0, length = 0;
        const auto append = [&](std::string_view piece) {
            result += piece;
            length += text::Length(piece);
        };
        for (const RegexMatch& token :
             (m_EmojiPattern == kEmojiPattern ? kDefault : Regex(m_EmojiPattern)).Matches(raw)) {
            append(std::string_view(raw).substr(done, token.byteOffset - done));
            done = token.byteOffset + token.value.size();

            const auto number = text::ParseInt(token.groups.at(1).value);
            if (!number) throw Error(Format("\"{0}\" is no emoji number", token.value));
            const EmojiConfig row = EmojiTable::GetEmojiConfig(*number);
            // Stored before the tag is appended, so the position is that of the tag's first
            // character.
            m_EmojiList.push_back({static_cast<int>(length), *number, row});
            append(Format("<quad size={0} width={1}/>", GetEmojiShownSize(row), row.Aspect()));
        }
        result.append(raw, done);
    } catch (const std::exception& error) {
        // After a bad token, the text before it and the emoji found so far are what is returned,
        // if the report comes back.
        Util::ReportFatalError("ProcessEmojis", ErrorText::Of(error).ToString());
    }
    return result;
}

// Drops the link markup and records where each shown text lands. From ab, a link that shows cd,
// and e it makes abcde with a link from 2 to 4, the end not included. Pieces are handled from left
// to right, so one pass over the emoji, which are in rising order, is enough.
std::string RichText::ProcessHrefs(const std::string& source, const Regex& pattern) {
    m_HlinkList.clear();
    const std::vector<EmojiEntity> emojis = std::exchange(m_EmojiList, {});
    auto emoji = emojis.begin();
    std::string result;
    int length = 0;

    // Copies a piece that began at character `from`. The emoji in it move along; those in markup before it are lost.
    const auto keep = [&](std::string_view piece, size_t from) {
        const int first = static_cast<int>(from), count = static_cast<int>(text::Length(piece));
        for (; emoji != emojis.end() && emoji->_quadIndex < first + count; ++emoji) {
            // If a piece began at 10 and lands at 2, its emoji move by 2 - 10 = -8, so one at 12
            // goes to 4.
            if (emoji->_quadIndex >= first) m_EmojiList.emplace_back(*emoji)._quadIndex += length - first;
        }
        result += piece;
        length += count;
    };

    size_t doneBytes = 0, doneCharacters = 0;
    for (const RegexMatch& link : pattern.Matches(source)) {
        // Group 0 is the whole match, so the two needed groups make three.
        if (link.groups.size() < 3) throw Error("A link pattern needs a group for the command and one for the text");
        const RegexGroup& shown = link.groups[2];
        keep(std::string_view(source).substr(doneBytes, link.byteOffset - doneBytes), doneCharacters);
        const int begin = length;
        keep(shown.value, shown.index);
        m_HlinkList.push_back({begin, length, link.groups[1].value, shown.value, {}});
        // Bytes cut the source and characters place the emoji, so both must step past the whole
        // link.
        doneBytes = link.byteOffset + link.value.size();
        doneCharacters = link.index + link.length;
    }
    keep(std::string_view(source).substr(doneBytes), doneCharacters);
    return result;
}

void RichText::ModifyMesh(VertexBuilder& mesh) {
    // A truncated text has fewer quads than characters, and its strokes and our underlines follow those.
    int quadCount = mesh.VertexCount() / 4;
    if (const SdfText* label = UiText()) quadCount = std::min<int>(quadCount, label->GetLayout().Characters().size());

    // The mesh's last quad is never an emoji's, and the emojis after it lie beyond the mesh too.
    for (const EmojiEntity& emoji : m_EmojiList) {
        if (emoji._quadIndex + 1 >= quadCount) break;
        PlaceEmoji(emoji._emojiConfig, mesh.Vertices().subspan(4 * emoji._quadIndex, 4));
    }
    // Done after the emoji, so that the areas take in the moved quads. quadCount stays as it was,
    // which keeps added underlines from being measured.
    for (HlinkEntity& link : m_HlinkList) MeasureLink(link, mesh, quadCount);
}

void RichText::PlaceEmoji(const EmojiConfig& row, std::span<UiVertex> quad) const {
    // In the order of a text quad's vertices: top left, top right, bottom right, bottom left. For
    // a frame at (0.5, 0.25) of 0.125 by 0.25, the top right gets (0.625, 0.5).
    static constexpr std::array<Vector2, 4> kCorners{{{0, 1}, {1, 1}, {1, 0}, {0, 0}}};
    for (size_t i = 0; i < quad.size(); ++i) {
        quad[i].color = Color32::From(Color::white);
        quad[i].uv0 = {-row._frameWidth, row._frames, 0, 0};
        quad[i].uv1 = {Vector2(row._xOffset, row._yOffset) + kCorners[i] * Vector2(row._frameWidth, row._frameHeight),
                       0, 0};
        quad[i].position += m_EmojiOffset;
    }
}

// Gathers the link's quads into one box a line. A quad whose right edge lies left of the box's
// right edge begins a new line: a box that reaches x 200 is closed by a quad ending at 20. Closing
// stores the area, draws its underline and empties the box.
void RichText::MeasureLink(HlinkEntity& link, VertexBuilder& mesh, int quadCount) const {
    link._rectList.clear();
    // Inside out, so the first quad sets both corners; max.x > min.x then tells a box with width
    // from an empty one.
    Vector2 min(kInfinity), max(-kInfinity);
    const auto close = [&](Color32 color) {
        AddUnderLine(link._rectList.emplace_back(Rect::MinMax(min, max)), color, mesh);
        min = Vector2(kInfinity);
        max = Vector2(-kInfinity);
    };

    Color32 lastColor;
    for (int i = link._beginQuadIndex; i < std::min(link._endQuadIndex, quadCount); ++i) {
        // Copies, because close appends to the mesh and may move its vertices while these are
        // still needed.
        const UiVertex topRight = mesh.At(4 * i + 1), bottomLeft = mesh.At(4 * i + 3);
        const bool beginsLine = max.x > min.x && topRight.position.x < max.x;
        if (beginsLine) close(topRight.color);
        max = glm::max(max, Vector2(topRight.position));
        min = glm::min(min, Vector2(bottomLeft.position));
        lastColor = bottomLeft.color;
    }
    // A link wholly beyond the mesh leaves the box empty and gets neither area nor underline.
    if (max.x > min.x) close(lastColor);
}

// The offset counts up from the area's bottom edge: with the edge at 10, offset -2 and weight 1,
// the bar spans 8 to 9. The area itself stays as it is, so the offset does not move what can be
// clicked.
void RichText::AddUnderLine(const Rect& area, Color32 color, VertexBuilder& mesh) const {
    constexpr Vector4 kMark(-1, -1, 0, 0);
    const auto corner = [&](float x, float y) {
        return UiVertex{.position = {x, y, 0}, .normal = {}, .tangent = {}, .color = color, .uv0 = kMark, .uv1 = kMark};
    };
    const float left = area.x, right = area.Max().x, low = area.y + m_UnderlineOffset, high = low + m_UnderlineWeight;
    mesh.AddQuad({corner(left, low), corner(right, low), corner(right, high), corner(left, high)});
}

void RichText::OnPointerClick(PointerEventData& event) {
    const HlinkEntity* link = LinkUnder(event, GetRectTransform(), m_HlinkList, &HlinkEntity::_rectList);
    if (!link || !hlinkClickCallback) return;
    // link is not used after this call, since a callback that sets the text refills m_HlinkList.
    hlinkClickCallback(link->_cmd, link->_str);
    event.button = MouseButton::Middle;
}

}  // namespace noxa
