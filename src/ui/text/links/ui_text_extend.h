#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/gui/text/text.h"
#include "engine/reflect/event.h"

namespace noxa {

class UIFrameImage;

/// A plain text with underlined links ("<href=target>shown</href>") and inline pictures: "&5" keeps its room in the
/// line, and a child image covers it with the sprite "faces_5".
class UITextExtend final : public Text, public PointerClickHandler, public PointerDownHandler, public PointerUpHandler {
public:
    /// Indexes count the vertices of the triangle list, six for each character of the output text.
    struct HrefInfo {
        size_t startIndex = 0;
        size_t endIndex = 0;
        std::string name;
        std::vector<Rect> boxes;  ///< One for each line, as of the latest mesh.
    };
    using HrefClickEvent = Event<std::string>;

    static void Describe(TypeBuilder<UITextExtend>& type);

    /// What is laid out: without link markup, and with a '#' for each character of a picture's token.
    const std::string& OutputText() const { return m_OutputText; }
    const std::vector<HrefInfo>& Links() const { return m_HrefInfos; }

    /// Also sets the line spacing, which is wider with two pictures or more.
    void SetVerticesDirty() override;
    float PreferredWidth() const override { return PreferredWidthOf(m_OutputText); }
    float PreferredHeight() const override;

    /// After a link's event the pointer's button is the middle one, so that other handlers let the click pass.
    void OnPointerClick(PointerEventData& event) override;
    /// Handled only so that the text is what gets pressed.
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override {}

    /// With the link's target. The scripts' `HyperlinkManager.OnLinkClick` listens from the start.
    HrefClickEvent onHrefClick;

private:
    struct ImageInfo {
        size_t startIndex = 0;
        size_t endIndex = 0;
        bool active = true;
        Vector2 pos;
        Vector2 size;
        bool dirty = false;  // The mesh pass has placed it, and its image has yet to follow.
    };

    void OnCreate() override;
    void Update() override;
    void OnPopulateMesh(VertexBuilder& mesh) override;

    std::string ParseHrefs(const std::string& raw);
    void UpdateQuadImage();
    UIFrameImage& PoolImage(size_t index);
    void OnPopulateHrefMesh(HrefInfo& link, std::vector<UiVertex>& stream, size_t textVertices) const;
    static void OnProcessImageMesh(ImageInfo& image, std::span<UiVertex> textVertices);

    float m_UnderlineOffset = -2;
    Vector2 m_UnderlineUV;
    std::string m_OutputText;
    std::vector<HrefInfo> m_HrefInfos;
    std::vector<ImageInfo> m_ImageList;
    std::vector<Ref<UIFrameImage>> m_ImagesPool;  // Entry i shows picture i.
};

}  // namespace noxa
