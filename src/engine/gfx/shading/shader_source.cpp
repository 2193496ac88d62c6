/*
 * Turns the text of a shader into a ShaderSource. Parse goes through the lines: the directives it
 * knows set fields of the source or of the latest pass, and the other lines are gathered as GLSL
 * under the current section. At the next #pass or the end of the text, FinishPass joins the
 * sections into a vertex and a fragment stage, expanding includes and noting which names are
 * tested and defined. CollectKeywords must come after the last pass, as it takes the defined names
 * out of the tested ones. A parser serves one text, since Parse moves its source out.
 */
#include "engine/gfx/shading/shader_source.h"

#include <set>

#include "engine/core/error.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/gfx/shading/built_in_shaders.h"

namespace noxa {
namespace {

using Names = std::initializer_list<std::string_view>;
using StateSetter = void (*)(RenderState&, float);

// Each in the order of its enumeration.
const Names kBlendFactors{"Zero",
                          "One",
                          "DstColor",
                          "SrcColor",
                          "OneMinusDstColor",
                          "SrcAlpha",
                          "OneMinusSrcColor",
                          "DstAlpha",
                          "OneMinusDstAlpha",
                          "SrcAlphaSaturate",
                          "OneMinusSrcAlpha"};
const Names kBlendOps{"Add", "Subtract", "ReverseSubtract", "Min", "Max"};
const Names kComparisons{"Off", "Never", "Less", "Equal", "LessEqual", "Greater", "NotEqual", "GreaterEqual", "Always"};
const Names kCullModes{"Off", "Front", "Back"};
const Names kStencilOps{"Keep", "Zero", "Replace", "Increment", "Decrement", "Invert"};
const Names kSwitch{"Off", "On"};

/// A material may hold any number, and the device looks enumerations up in tables.
template <class T>
void Assign(T& place, float value, T last) {
    // Truncates, then clamps: for a CullMode 3.7 gives 2, the last, and -1 gives 0. For a bool the
    // last is true, so numbers from 1 up give true.
    place = static_cast<T>(Clamp(TruncateToInt(value), 0, static_cast<int>(last)));
}

// A plain function for each member, so that a binding can store its address and Parse can
// recognise the depth test by it.
template <auto kMember, auto kLast>
void SetState(RenderState& state, float value) {
    Assign(state.*kMember, value, kLast);
}

template <auto kMember, auto kLast>
void SetStencil(RenderState& state, float value) {
    Assign(state.stencil.*kMember, value, kLast);
}

/// A line that starts with "#", as words; a quoted text is one word.
struct Directive {
    // The words are views into the line, which must outlive the directive. Comments are cut off
    // first. A line without "#" gives no words and so an empty name, which Parse takes for GLSL.
    static Directive Of(std::string_view line) {
        Directive directive;
        line = text::Trim(line.substr(0, line.find("//")));
        if (!line.starts_with('#')) return directive;
        for (line = text::Trim(line.substr(1)); !line.empty();) {
            const bool quoted = line[0] == '"';
            // Without a closing quote or a further blank the search gives npos, and the word runs
            // to the end of the line.
            const size_t end = std::min(quoted ? line.find('"', 1) : line.find_first_of(" \t"), line.size());
            directive.words.push_back(line.substr(quoted, end - quoted));
            line = text::Trim(line.substr(std::min(end + 1, line.size())));
        }
        return directive;
    }

    std::string_view Name() const { return words.empty() ? "" : words[0]; }
    size_t Count() const { return words.size() - 1; }
    std::string_view operator[](size_t index) const {
        if (index >= Count()) throw Error(Format("#{0} needs more values", Name()));
        return words[index + 1];
    }

    std::vector<std::string_view> words;
};

// A name gives its index in the list, so Back in kCullModes gives 2. Failing that, the word must
// be a number.
float NumberOf(std::string_view word, Names names = {}) {
    if (const auto found = std::ranges::find(names, word); found != names.end()) return float(found - names.begin());
    if (const auto number = text::ParseFloat(word)) return *number;
    throw Error(Format("\"{0}\" is not a value that can stand here", word));
}

// Takes a name, a name with a number to add, or a number alone: Transparent-100 gives 2900, and
// Overlay2000 is clamped from 6000 to 5000.
int QueueOf(std::string_view word) {
    using namespace render_queue;
    for (const auto& [name, queue] : {std::pair<std::string_view, int>{"Background", kBackground},
                                      {"Geometry", kGeometry},
                                      {"AlphaTest", kAlphaTest},
                                      {"Transparent", kTransparent},
                                      {"Overlay", kOverlay}}) {
        if (word == name) return queue;
        if (word.starts_with(name)) return Clamp(TruncateToInt(queue + NumberOf(word.substr(name.size()))), 0, kLast);
    }
    return Clamp(TruncateToInt(NumberOf(word)), 0, kLast);
}

// Splits at everything but letters, digits and underscores: defined(A)&&!B2 gives defined, A and
// B2, as views into the text.
std::vector<std::string_view> IdentifiersOf(std::string_view text) {
    const auto isWordly = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    std::vector<std::string_view> identifiers;
    for (auto start = text.begin(); (start = std::find_if(start, text.end(), isWordly)) != text.end();) {
        const auto end = std::find_if_not(start, text.end(), isWordly);
        // Letters and the underscore come after '9' in ASCII, so a run that starts with a digit,
        // such as 0x1F, is dropped whole.
        if (*start > '9') identifiers.emplace_back(start, end);
        start = end;
    }
    return identifiers;
}

class ShaderParser {
public:
    explicit ShaderParser(const ShaderSource::IncludeReader& readInclude) : m_ReadInclude(readInclude) {}

    ShaderSource Parse(std::string_view file) {
        int number = 0;
        for (const std::string& line : text::Lines(file)) {
            ++number;
            try {
                if (!TakeDirective(Directive::Of(line))) m_Text[m_Section].append(line).push_back('\n');
            } catch (const Error& fault) {
                throw Error(Format("Line {0}: {1}", number, fault.what()));
            }
        }
        // No further #pass line ends the last pass, so it is ended here.
        FinishPass();
        if (m_Source.name.empty()) throw Error("The shader has no #shader line");
        if (m_Source.passes.empty()) throw Error("The shader has no #pass");
        CollectKeywords();
        // True if some pass may reject by depth. A pass without #ztest counts, as its state starts
        // with LessEqual.
        m_Source.testsDepth = std::ranges::any_of(m_Source.passes, [](const ShaderPass& pass) {
            // A test that a material's property chooses may be any.
            const auto chosen = [](const ShaderPass::StateBinding& binding) {
                return binding.apply == &SetState<&RenderState::depthTest, Comparison::Always>;
            };
            return (pass.state.depthTest != Comparison::Disabled && pass.state.depthTest != Comparison::Always) ||
                   std::ranges::any_of(pass.stateBindings, chosen);
        });
        return std::move(m_Source);
    }

private:
    // These index m_Text. Shared is what stands before the first #pass, and PassShared what
    // follows a #pass up to its #vertex or #fragment.
    enum Section { Shared, PassShared, Vertex, Fragment };

    // Gives false for a line that is not a directive of the parser's own, so that Parse keeps it
    // as GLSL. This is how #if, #define and #include reach Expand.
    bool TakeDirective(const Directive& line) {
        const std::string_view name = line.Name();
        if (name == "shader") {
            m_Source.name = line[0];
        } else if (name == "queue") {
            m_Source.queue = QueueOf(line[0]);
        } else if (name == "detail") {
            m_Source.detail = TruncateToInt(NumberOf(line[0]));
        } else if (name == "fallback") {
            m_Source.fallback = line[0];
        } else if (name == "fade") {
            m_Source.fade = PropertyId(line[0]);
        } else if (name == "property") {
            AddProperty(line);
        } else if (name == "instanced") {
            AddInstanced(line);
        } else if (name == "pass") {
            // Must come before the new pass is added, since FinishPass writes to the latest one.
            FinishPass();
            m_Source.passes.push_back({line.Count() > 0 ? line[0] : "", shader_ids::kForwardTag});
            m_Section = PassShared;
        } else if (name == "vertex" || name == "fragment") {
            // Called only to throw when there is no pass yet.
            Pass();
            m_Section = name == "vertex" ? Vertex : Fragment;
        } else if (name == "tag") {
            Pass().tag = line[0];
        } else {
            return TakeState(line);
        }
        return true;
    }

    bool TakeState(const Directive& line) {
        const std::string_view name = line.Name();
        if (name == "blend") {
            TakeBlend(line);
        } else if (name == "blendop") {
            Set(line[0], kBlendOps, SetState<&RenderState::blendOp, BlendOp::Max>);
        } else if (name == "ztest") {
            Set(line[0], kComparisons, SetState<&RenderState::depthTest, Comparison::Always>);
        } else if (name == "zwrite") {
            Set(line[0], kSwitch, SetState<&RenderState::depthWrite, true>);
        } else if (name == "cull") {
            Set(line[0], kCullModes, SetState<&RenderState::cull, CullMode::Back>);
        } else if (name == "colormask") {
            TakeColorMask(line[0]);
        } else if (name == "offset") {
            Set(line[0], {}, [](RenderState& state, float value) { state.offsetFactor = value; });
            Set(line[1], {}, [](RenderState& state, float value) { state.offsetUnits = value; });
        } else if (name == "stencil") {
            TakeStencil(line);
        } else {
            return false;
        }
        return true;
    }

    void TakeBlend(const Directive& line) {
        constexpr BlendFactor kLast = BlendFactor::OneMinusSrcAlpha;
        // Off leaves the state alone; a new pass starts with One and Zero, by which the source
        // replaces what is there.
        if (line[0] == "Off") return;
        // With two factors alpha takes the same ones; with four it takes the third and fourth.
        // Three throw, as the fourth is then asked for.
        const size_t alpha = line.Count() > 2 ? 2 : 0;
        Set(line[0], kBlendFactors, SetState<&RenderState::source, kLast>);
        Set(line[1], kBlendFactors, SetState<&RenderState::destination, kLast>);
        Set(line[alpha], kBlendFactors, SetState<&RenderState::sourceAlpha, kLast>);
        Set(line[alpha + 1], kBlendFactors, SetState<&RenderState::destinationAlpha, kLast>);
    }

    void TakeColorMask(std::string_view word) {
        if (word.find_first_not_of("RGBA") != word.npos) {
            return Set(word, {}, SetState<&RenderState::colorMask, uint8_t{15}>);
        }
        Pass().state.colorMask = 0;
        // The place in "ABGR" is the bit, in step with the constants of RenderState: RGB gives 8 +
        // 4 + 2 = 14.
        for (const char channel : word) Pass().state.colorMask |= 1 << std::string_view("ABGR").find(channel);
    }

    // Reference, test and operation are required; a mask that is left out stays 255.
    void TakeStencil(const Directive& line) {
        constexpr uint8_t kAll = 255;
        Set(line[0], {}, SetStencil<&StencilState::reference, kAll>);
        Set(line[1], kComparisons, SetStencil<&StencilState::test, Comparison::Always>);
        Set(line[2], kStencilOps, SetStencil<&StencilState::onPass, StencilOp::Invert>);
        if (line.Count() > 3) Set(line[3], {}, SetStencil<&StencilState::readMask, kAll>);
        if (line.Count() > 4) Set(line[4], {}, SetStencil<&StencilState::writeMask, kAll>);
    }

    // A word such as [_Cull] stores the property's name with the setter, to be given a value
    // later, and leaves the pass's state as it is. Other words are read and set at once.
    void Set(std::string_view word, Names names, StateSetter setter) {
        if (word.starts_with('[') && word.ends_with(']')) {
            Pass().stateBindings.push_back({word.substr(1, word.size() - 2), setter});
        } else {
            setter(Pass().state, NumberOf(word, names));
        }
    }

    void AddProperty(const Directive& line) {
        using enum PropertyBlock::Kind;
        ShaderProperty& property = m_Source.properties.emplace_back(line[0]);
        if (line[1] == "texture") {
            property.kind = Texture;
            // The index in this list becomes the DefaultTexture, so its order matters: normal
            // gives 2. Without a word it is 0.
            const float fallback = line.Count() > 2 ? NumberOf(line[2], {"white", "black", "normal"}) : 0;
            Assign(property.texture, fallback, ShaderProperty::DefaultTexture::Normal);
        } else if (line[1] == "float") {
            property.value.x = NumberOf(line[2]);
        } else if (line[1] == "vector" || line[1] == "color") {
            property.kind = line[1] == "color" ? Color : Vector;
            property.value = {NumberOf(line[2]), NumberOf(line[3]), NumberOf(line[4]), NumberOf(line[5])};
        } else {
            throw Error(Format("\"{0}\" is not float, vector, color or texture", line[1]));
        }
    }

    void AddInstanced(const Directive& line) {
        const std::string_view kind = line[1];
        if (kind != "float" && kind != "vector" && kind != "color" && kind != "matrix")
            throw Error(Format("\"{0}\" is not float, vector, color or matrix", kind));
        if (std::ranges::find(m_Source.instanced, PropertyId(line[0]), &InstancedValue::id) != m_Source.instanced.end())
            throw Error(Format("\"{0}\" is instanced already", line[0]));
        m_Source.instanced.push_back({PropertyId(line[0]), kind == "matrix" ? 4 : 1});
    }

    ShaderPass& Pass() {
        if (m_Source.passes.empty()) throw Error("This belongs after a #pass line");
        return m_Source.passes.back();
    }

    // Does nothing at the first #pass, when there is no pass to end. The Shared text is not
    // cleared, as it goes into the stages of each pass.
    void FinishPass() {
        if (m_Source.passes.empty()) return;
        Pass().vertex = Stage(Vertex);
        Pass().fragment = Stage(Fragment);
        for (const Section section : {PassShared, Vertex, Fragment}) m_Text[section].clear();
    }

    // Joins Shared, PassShared and the stage's own text, in that order. The set of includes starts
    // empty, since a stage is a text of its own and needs its own copy of each.
    std::string Stage(Section section) {
        std::string glsl;
        m_Included.clear();
        Expand(m_Text[Shared] + m_Text[PassShared] + m_Text[section], "", glsl);
        // Shared text may hold a whole stage.
        if (m_Text[section].empty() && !text::Contains(glsl, "main("))
            throw Error("A pass needs #vertex and #fragment");
        return glsl;
    }

    /// `folder` is that of the file that the text comes from, seen from the shader.
    void Expand(std::string_view file, const std::filesystem::path& folder, std::string& glsl) {
        for (const std::string& line : text::Lines(file)) {
            const Directive directive = Directive::Of(line);
            if (directive.Name() == "include") {
                Include(directive[0], folder, glsl);
            } else {
                NoteNames(directive);
                glsl.append(line).push_back('\n');
            }
        }
    }

    // A built-in name wins over a file. Other names are taken from the folder of the including
    // file: ../common.glsl from lib gives common.glsl. Normalising makes two spellings of a path
    // count as one file.
    void Include(std::string_view name, const std::filesystem::path& folder, std::string& glsl) {
        const auto builtIn = BuiltInShaders::FindInclude(name);
        const std::filesystem::path path = builtIn ? name : (folder / name).lexically_normal();
        // Entered before it is expanded, so a file comes once in a stage and files that include
        // each other do not loop.
        if (!m_Included.insert(path).second) return;
        if (!builtIn && !m_ReadInclude) throw Error(Format("There is no include file \"{0}\"", name));
        Expand(builtIn ? std::string(*builtIn) : m_ReadInclude(path.string()), path.parent_path(), glsl);
    }

    // The prefix covers #if, #ifdef and #ifndef. A line "#if defined(A) && B" tests defined, A and
    // B, while "#define A B" defines A alone, as the rest is only its replacement.
    void NoteNames(const Directive& line) {
        const bool tests = line.Name().starts_with("if") || line.Name() == "elif";
        if (!tests && line.Name() != "define") return;
        for (size_t index = 0; index < line.Count(); ++index) {
            for (const std::string_view name : IdentifiersOf(line[index])) {
                (tests ? m_Tested : m_Defined).emplace(name);
                if (!tests) return;
            }
        }
    }

    // A name defined in any pass or stage is no keyword. The set is sorted and holds a name once,
    // so the order of the keywords, and with it their bits, does not depend on where they are
    // tested.
    void CollectKeywords() {
        for (const std::string& name : m_Tested) {
            if (!m_Defined.contains(name) && !name.starts_with("GL_")) m_Source.keywords.emplace_back(name);
        }
        // A variant holds one bit for each keyword in a uint64_t.
        if (m_Source.keywords.size() > 64) throw Error("The shader tests more than 64 keywords");
    }

    const ShaderSource::IncludeReader& m_ReadInclude;
    ShaderSource m_Source;
    Section m_Section = Shared;
    std::array<std::string, 4> m_Text;
    std::set<std::filesystem::path> m_Included;
    std::set<std::string> m_Tested;
    // Names that may be tested without a #define in the text. The operator defined is among them
    // because IdentifiersOf takes it for a name.
    std::set<std::string> m_Defined{"defined", "VERTEX", "FRAGMENT", "__VERSION__"};
};

}  // namespace

ShaderSource ShaderSource::Parse(std::string_view text, const IncludeReader& readInclude) {
    return ShaderParser(readInclude).Parse(text);
}

}  // namespace noxa
