/*
 * Strips link markup and picture tokens from the raw string, lays out the rest, and draws
 * underlines and places child images from the finished vertices. SetVerticesDirty does the parsing
 * and records vertex ranges. OnPopulateMesh turns these ranges into click boxes, underline bars
 * and picture places. Update later moves the images to the places that the mesh pass stored, and
 * OnPointerClick tests against the boxes of the latest mesh.
 */
#include "ui/text/links/ui_text_extend.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/os/regex.h"
#include "framework/util/util.h"
#include "ui/sprites/ui_frame_image.h"
#include "ui/text/effects/ui_vertex_util.h"
#include "ui/text/links/link_click.h"
#include "ui/text/solid_glyph.h"

namespace noxa {

namespace {

constexpr size_t kPerCharacter = UIVertexUtil::kStreamVerticesPerQuad;
constexpr float kUnderlineThickness = 2;
constexpr float kImageMargin = 4;
constexpr float kNarrowSpacing = 1.1f, kWideSpacing = 1.5f;
constexpr float kWideSpacingExtraHeight = 12;

}  // namespace

void UITextExtend::Describe(TypeBuilder<UITextExtend>& type) {
    type.Field("_underlineOffset", &UITextExtend::m_UnderlineOffset, Stored)
        .Field("m_OnHrefClick", &UITextExtend::onHrefClick, Stored);
}

void UITextExtend::OnCreate() {
    Text::OnCreate();
    onHrefClick.Connect([](const std::string& target) { Util::CallMethod("HyperlinkManager", "OnLinkClick", target); });
}

void UITextExtend::SetVerticesDirty() {
    if (Owner().IsTemplate()) return;
    m_UnderlineUV = SolidGlyphUv(GetFont());
    // Links must be parsed before pictures, since tokens are searched in the link-free string and
    // both ranges have to index the same text. "<href=a>&5</href>" gives the link and the picture
    // the same range, 0 to 12.
    m_OutputText = ParseHrefs(GetText());
    UpdateQuadImage();
    // A change comes back here once, and then finds the spacing as it should be.
    SetLineSpacing(m_ImageList.size() > 1 ? kWideSpacing : kNarrowSpacing);
    Text::SetVerticesDirty();
}

float UITextExtend::PreferredHeight() const {
    // The spacing tells whether there are two pictures or more, as SetVerticesDirty chooses it by
    // that count; such a text gets 12 more height.
    return PreferredHeightOf(m_OutputText) + (LineSpacing() > kNarrowSpacing ? kWideSpacingExtraHeight : 0);
}

// Returns the text with each complete link cut down to its shown part, and refills the link list
// on the way. An opening tag that is never closed ends the search, so it stays in the text as it
// was written.
std::string UITextExtend::ParseHrefs(const std::string& raw) {
    // "<href=target>shown</href>". The verbs keep a text full of unclosed links from being searched over and over.
    static const Regex kLink(R"(<href=([^>\s]++)(*SKIP)>(?:(.*?)</href>|(*COMMIT)(*FAIL)))",
                             {.dotMatchesLineEnd = true});

    m_HrefInfos.clear();
    // Counts the markup cut so far, to turn an index in the raw text into one in the output. In
    // "ab<href=x>cd</href>e<href=y>f</href>" the first link cuts 15 characters, so the second, at
    // raw index 20, starts at output character 5 and covers vertices 30 to 36.
    size_t removed = 0;
    return kLink.Replace(raw, [&](const RegexMatch& link) {
        const RegexGroup& shown = link.groups[2];
        const size_t first = link.index - removed;
        m_HrefInfos.push_back(
            {first * kPerCharacter, (first + shown.length) * kPerCharacter, link.groups[1].value, {}});
        removed += link.length - shown.length;
        return shown.value;
    });
}

void UITextExtend::UpdateQuadImage() {
    static const Regex kToken(R"(&(\d+))");

    m_ImageList.clear();
    // Entries that no longer hold an image go first, because PoolImage dereferences what it finds
    // at an index.
    std::erase_if(m_ImagesPool, [](const auto& image) { return !image; });
    m_OutputText = kToken.Replace(m_OutputText, [&](const RegexMatch& token) {
        // The list's size before the push is this picture's number, which keeps entry i of the
        // list and entry i of the pool together.
        UIFrameImage& image = PoolImage(m_ImageList.size());
        image.SetSpriteId("faces_" + token.groups[1].value);
        image.SetEnabled(true);
        image.SetRaycastTarget(false);
        image.SetColumn(1);
        m_ImageList.push_back(
            {.startIndex = token.index * kPerCharacter, .endIndex = (token.index + token.length) * kPerCharacter});
        // The string keeps its length, "&12" becoming "###", so the link ranges recorded earlier
        // remain right.
        return std::string(token.length, '#');
    });
    // Surplus images are only disabled, and serve again when the text has more pictures.
    for (size_t i = m_ImageList.size(); i < m_ImagesPool.size(); ++i) m_ImagesPool[i]->SetEnabled(false);
}

UIFrameImage& UITextExtend::PoolImage(size_t index) {
    if (m_ImagesPool.empty()) {
        // A clone, or a text from content, may have brought its images along.
        for (UIFrameImage* image : Owner().GetComponentsInChildren<UIFrameImage>()) m_ImagesPool.emplace_back(image);
    }
    // Adding one image is enough: the indexes are asked for in order from 0, so an index is at
    // most the pool's size.
    if (index >= m_ImagesPool.size()) {
        auto& image =
            RectTransform::Create(ToText(index + 1), &GetRectTransform()).Owner().AddComponent<UIFrameImage>();
        image.SetPreserveAspect(true);
        m_ImagesPool.emplace_back(image);
    }
    return *m_ImagesPool[index];
}

void UITextExtend::OnPopulateMesh(VertexBuilder& mesh) {
    // A copy: a glyph that makes the font's texture grow has the output text worked out again.
    PopulateMeshWith(std::string(m_OutputText), mesh);
    UIVertexUtil::EditStream(mesh, [this](std::vector<UiVertex>& stream) {
        // Taken before any underline is added, so that link ranges and picture tokens are clipped
        // to the glyphs and never reach into the bars.
        const size_t textVertices = stream.size();
        // Links go before pictures. The picture pass collapses the token's vertices to one point,
        // and a link around a picture would then get a box without its area.
        for (HrefInfo& link : m_HrefInfos) OnPopulateHrefMesh(link, stream, textVertices);
        for (ImageInfo& image : m_ImageList) OnProcessImageMesh(image, std::span(stream).first(textVertices));
    });
}

void UITextExtend::OnPopulateHrefMesh(HrefInfo& link, std::vector<UiVertex>& stream, size_t textVertices) const {
    link.boxes.clear();
    const auto lineOf = [this](size_t vertex) { return GetLayout().LineOf(static_cast<int>(vertex / kPerCharacter)); };
    const size_t end = std::min(link.endIndex, textVertices);
    // The vertex in the middle of the link is the model for its bars. If the mesh ends before it,
    // the link keeps its boxes but gets no underline.
    const size_t middle = (link.startIndex + link.endIndex) / 2;

    // Each turn covers the characters of one line. A link from 12 to 48 that wraps after its third
    // character gives the stretches 12 to 30 and 30 to 48.
    for (size_t first = link.startIndex, next = first; first < end; first = next) {
        while (next < end && lineOf(next) == lineOf(first)) next += kPerCharacter;
        // The span is made anew on each turn, since adding a bar can reallocate the stream.
        const Rect box = link.boxes.emplace_back(UIVertexUtil::AreaOf(std::span(stream).subspan(first, next - first)));
        if (middle >= textVertices) continue;
        const Rect bar{box.x, box.y + m_UnderlineOffset, box.width, kUnderlineThickness};
        UIVertexUtil::AddBarToStream(bar, stream[middle], m_UnderlineUV, stream);
    }
}

void UITextExtend::OnProcessImageMesh(ImageInfo& image, std::span<UiVertex> textVertices) {
    image.dirty = true;
    // A token that starts beyond the mesh has no glyph to measure; Update then deactivates its
    // image.
    image.active = image.startIndex < textVertices.size();
    if (!image.active) return;

    const auto token = textVertices.first(std::min(image.endIndex, textVertices.size())).subspan(image.startIndex);
    const Rect first = UIVertexUtil::AreaOf(token.first(kPerCharacter));
    const float length = static_cast<float>((image.endIndex - image.startIndex) / kPerCharacter);
    // Only the first glyph is measured, as all of them are '#'. For three glyphs 10 wide, the
    // centre lies 10 - 4 = 6 to the right of the first glyph's centre, and the size is 30 - 4 =
    // 26.
    image.pos = first.Center() + Vector2(first.width * (length - 1) / 2 - kImageMargin, 0);
    image.size = Vector2(first.width * length - kImageMargin);
    // With all its vertices equal the placeholder has no area, so no '#' shows, while the layout
    // has already kept its room.
    std::ranges::fill(token, UiVertex(token.front()));
}

void UITextExtend::Update() {
    // The first entry's flag stands for all, because one mesh pass marks every picture.
    if (m_ImageList.empty() || !m_ImageList.front().dirty) return;
    // The entries stay, for a rebuild that comes without `SetVerticesDirty`.
    for (size_t i = 0; i < m_ImageList.size(); ++i) {
        m_ImageList[i].dirty = false;
        const ImageInfo place = m_ImageList[i];
        UIFrameImage* image = m_ImagesPool[i].Get();
        if (!image) continue;
        RectTransform& rect = image->GetRectTransform();
        // The place is in the text's local space, whose origin is its pivot.
        rect.SetAnchors(GetRectTransform().Pivot(), GetRectTransform().Pivot());
        rect.SetAnchoredPosition(place.pos);
        rect.SetSizeDelta(place.size);
        image->Owner().SetActive(place.active);
    }
}

void UITextExtend::OnPointerClick(PointerEventData& event) {
    const HrefInfo* link = LinkUnder(event, GetRectTransform(), m_HrefInfos, &HrefInfo::boxes);
    if (!link) return;
    Log::Error("HrefInfo Click");
    onHrefClick.Fire(link->name);
    event.button = MouseButton::Middle;
}

}  // namespace noxa
