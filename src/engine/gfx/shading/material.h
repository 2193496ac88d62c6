#pragma once

#include "engine/gfx/shading/shader.h"

namespace noxa {

/// A shader with values for its properties. Without a shader it keeps its values and draws in magenta.
class Material final : public Asset {
public:
    static void Describe(TypeBuilder<Material>& type);

    /// Shared materials of the built-in shaders with their defaults: lit; blended with vertex colours; for canvases.
    static Material& Default();
    static Material& DefaultParticle();
    static Material& DefaultUI();

    /// It takes the shader's name.
    explicit Material(Shader* shader = nullptr);

    /// A new material with the same name and settings.
    Material& Copy() const;
    Asset& Clone() const override { return Copy(); }
    /// Takes all but the name and the shader.
    void CopyPropertiesFrom(const Material& other);

    Shader* GetShader() const { return m_Shader.Get(); }
    /// The values stay.
    void SetShader(Ref<Shader> shader) { m_Shader = std::move(shader); }
    /// Whether the shader declares it. Any other uniform can be set all the same.
    bool HasProperty(PropertyId id) const;

    void SetFloat(PropertyId id, float value) { m_Values.SetFloat(id, value); }
    void SetInt(PropertyId id, int value) { m_Values.SetInt(id, value); }
    void SetVector(PropertyId id, Vector4 value) { m_Values.SetVector(id, value); }
    void SetColor(PropertyId id, Color value) { m_Values.SetColor(id, value); }
    void SetMatrix(PropertyId id, const Matrix4& value) { m_Values.SetMatrix(id, value); }
    void SetVectorArray(PropertyId id, std::span<const Vector4> values) { m_Values.SetVectorArray(id, values); }
    void SetTexture(PropertyId id, Ref<Texture> texture) { m_Values.SetTexture(id, std::move(texture)); }

    /// Its own value, else the shader's default, else zero.
    float GetFloat(PropertyId id) const { return GetVector(id).x; }
    int GetInt(PropertyId id) const { return TruncateToInt(GetFloat(id)); }
    Vector4 GetVector(PropertyId id) const;
    Color GetColor(PropertyId id) const { return Color::FromVector(GetVector(id)); }
    Matrix4 GetMatrix(PropertyId id) const { return m_Values.GetMatrix(id); }
    Texture* GetTexture(PropertyId id) const { return m_Values.GetTexture(id); }
    const PropertyBlock& Values() const { return m_Values; }

    /// Shaders read a texture's scale and offset from the vector "<name>_ST".
    Vector2 GetTextureScale(PropertyId texture) const;
    Vector2 GetTextureOffset(PropertyId texture) const;
    void SetTextureScale(PropertyId texture, Vector2 scale);
    void SetTextureOffset(PropertyId texture, Vector2 offset);

    /// "_Color" and "_MainTex".
    Color MainColor() const { return GetColor(shader_ids::kColor); }
    void SetMainColor(Color color) { SetColor(shader_ids::kColor, color); }
    Texture* MainTexture() const { return GetTexture(shader_ids::kMainTex); }
    void SetMainTexture(Ref<Texture> texture) { SetTexture(shader_ids::kMainTex, std::move(texture)); }
    Vector2 MainTextureOffset() const { return GetTextureOffset(shader_ids::kMainTex); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(shader_ids::kMainTex, offset); }

    void EnableKeyword(PropertyId keyword) { m_Keywords.Set(keyword, true); }
    void DisableKeyword(PropertyId keyword) { m_Keywords.Set(keyword, false); }
    void SetKeyword(PropertyId keyword, bool enabled) { m_Keywords.Set(keyword, enabled); }
    bool IsKeywordEnabled(PropertyId keyword) const { return m_Keywords.Contains(keyword); }
    void ClearKeywords() { m_Keywords.Clear(); }
    const KeywordSet& Keywords() const { return m_Keywords; }

    /// Switches the passes of that name or tag.
    void SetPassEnabled(PropertyId pass, bool enabled) { m_DisabledPasses.Set(pass, !enabled); }
    bool IsPassEnabled(PropertyId pass) const { return !m_DisabledPasses.Contains(pass); }

    /// The shader's, unless one was set; -1 goes back to that.
    int RenderQueue() const;
    void SetRenderQueue(int queue) { m_Queue = Clamp(queue, -1, render_queue::kLast); }

    /// Whether the two give a draw the same shader, queue, keywords, passes and values, but for the values of
    /// `except`: a copy that differs only in those may share an instanced draw with its original.
    bool DrawsAlike(const Material& other, std::span<const InstancedValue> except) const;

    /// Whether a single handle is all that refers to it.
    bool HasOneHolder() const { return HolderCount() == 1; }

    /// Without it an instanced draw is made one instance at a time.
    bool enableInstancing = false;

    /// Asks for the memory that `RenderQueue` reads, for a loop that visits many materials.
    void Prefetch() const { __builtin_prefetch(&m_Shader); }

private:
    // What culling reads comes first.
    Ref<Shader> m_Shader;
    int m_Queue = -1;
    PropertyBlock m_Values;
    KeywordSet m_Keywords;
    KeywordSet m_DisabledPasses;
};

}  // namespace noxa
