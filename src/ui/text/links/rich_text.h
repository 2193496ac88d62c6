#pragma once

#include "engine/gui/events/handlers.h"
#include "engine/gui/graphics/graphic.h"
#include "ui/text/links/emoji_table.h"

namespace noxa {

class Regex;
class SdfText;

/// Gives the `SdfText` of its object animated emoji ("&12") and underlined links ("<href=command>shown</href>").
///
/// The text's shader tells the quads apart by their coordinates: an emoji has (-frame width, frame count) as its first
/// and its corner of the first frame as its second; an underline has (-1, -1) as both.
class RichText final : public MeshModifier,
                       public PointerClickHandler,
                       public PointerDownHandler,
                       public PointerUpHandler {
public:
    enum class EmojiSizeMode { FontSize, SpriteSize, CustomSize };

    /// Indexes count the characters of the final text, those of placeholder tags too.
    struct EmojiEntity {
        int _quadIndex = 0;
        int _emojiIndex = 0;
        EmojiConfig _emojiConfig;
    };
    struct HlinkEntity {
        int _beginQuadIndex = 0;
        int _endQuadIndex = 0;
        std::string _cmd;
        std::string _str;
        std::vector<Rect> _rectList;  ///< One for each line, as of the latest mesh.
    };
    /// Gets the command and the shown text.
    using HlinkClickCallback = Callback<std::string, std::string>;

    static void Describe(TypeBuilder<RichText>& type);

    /// With its markup. A malformed link pattern makes the setters throw `Error`, and the shown text stays.
    const std::string& GetText() const { return m_Text; }
    void SetText(std::string text) { Reprocess<&RichText::m_Text>(std::move(text)); }
    void SetEmojiSizeMode(EmojiSizeMode mode) { Reprocess<&RichText::m_EmojiSizeMode>(mode); }
    void SetCustomEmojiHeight(int height) { Reprocess<&RichText::m_CustomEmojiHeight>(height); }
    void SetEmojiOffset(Vector3 offset) { Reprocess<&RichText::m_EmojiOffset>(offset); }
    void SetUnderlineOffset(float offset) { Reprocess<&RichText::m_UnderlineOffset>(offset); }
    void SetUnderlineWeight(float weight) { Reprocess<&RichText::m_UnderlineWeight>(weight); }
    /// Group 1 is the emoji's number.
    void SetEmojiPattern(std::string pattern) { Reprocess<&RichText::m_EmojiPattern>(std::move(pattern)); }
    /// Group 1 is the command and group 2 the shown text.
    void SetHrefPattern(std::string pattern) { Reprocess<&RichText::m_HrefPattern>(std::move(pattern)); }
    /// Seconds a frame. It goes to the material, and so to all texts that share that.
    void SetEmojiFrameTime(float seconds);

    SdfText* UiText() const;
    Material* GetMaterial() const;
    int GetEmojiShownSize(const EmojiConfig& row) const;
    const std::vector<EmojiEntity>& Emojis() const { return m_EmojiList; }
    const std::vector<HlinkEntity>& Links() const { return m_HlinkList; }

    void ModifyMesh(VertexBuilder& mesh) override;
    /// After a link's callback the event's button is the middle one, so that other handlers let the click pass.
    void OnPointerClick(PointerEventData& event) override;
    /// Handled only so that the text is what gets pressed.
    void OnPointerDown(PointerEventData&) override {}
    void OnPointerUp(PointerEventData&) override {}

    /// By default it hands the link to the scripts' `HyperlinkManager.OnLinkClick`, as data.
    HlinkClickCallback hlinkClickCallback = &DefaultHlinkClickCallback;

private:
    static constexpr std::string_view kEmojiPattern = R"(&(\d+))";
    static constexpr std::string_view kHrefPattern = "<href=(.+?)>(.+?)</href>";

    static void DefaultHlinkClickCallback(std::string cmd, std::string str);

    template <auto Field, class T>
    void Reprocess(T value) {
        this->*Field = std::move(value);
        OnDirty();
    }

    void OnCreate() override;
    void OnDirty();
    std::string ProcessEmojis(const std::string& raw);
    std::string ProcessHrefs(const std::string& source, const Regex& pattern);
    void PlaceEmoji(const EmojiConfig& row, std::span<UiVertex> quad) const;
    void MeasureLink(HlinkEntity& link, VertexBuilder& mesh, int quadCount) const;
    void AddUnderLine(const Rect& area, Color32 color, VertexBuilder& mesh) const;

    std::string m_Text;
    EmojiSizeMode m_EmojiSizeMode = EmojiSizeMode::SpriteSize;
    int m_CustomEmojiHeight = 32;
    float m_EmojiFrameTime = 0.25f;
    Vector3 m_EmojiOffset;
    float m_UnderlineOffset = 0;
    float m_UnderlineWeight = 1;
    std::string m_EmojiPattern{kEmojiPattern};
    std::string m_HrefPattern{kHrefPattern};
    Ref<Material> m_Material;  // Stands in while there is no text component.
    std::vector<EmojiEntity> m_EmojiList;
    std::vector<HlinkEntity> m_HlinkList;
};

void Describe(TypeBuilder<RichText::EmojiSizeMode>& type);

}  // namespace noxa
