#pragma once

#include "framework/facade/view.h"

namespace noxa {

class AS_Image;
class InputFieldBase;
class TextGraphic;
class Toggle;

/// The developer's console. Home opens it on a desktop, and on a phone a finger held in each corner for a second. The
/// content gives it its controls, any of which may be left out, and wires their clicks to its operations. Where the
/// package does not allow developer tools, it stays hidden and watches for nothing.
class DebugManager final : public View {
public:
    static void Describe(TypeBuilder<DebugManager>& type);

    DebugManager();
    /// The latest that was made, or null.
    static DebugManager* Instance();

    void TurnDebugPanelState() { Show(!m_ShowDebug); }
    void ShowDebugPanel() { Show(true); }
    void OpenMasterTools();
    /// Saves the input in its slot, runs it and shows what came of it.
    void DoLuaScrpt();
    void ClearOutPut();
    /// These two switch the statistics line and the scripts' "_Debug_GetData" line.
    void ChangeState();
    void ChangeDebugState();

    /// Without an id, one is made of "KD_", the time of day and 16 hexadecimal digits from the system's random source,
    /// so that nobody else finds the room; the console shows it.
    void StartRemoteDebug(bool publicNetwork, std::optional<std::string> id = {});
    std::string RemoteDebug_DoLuaScript(const std::string& script);

    void ChangeAlphaTestState();
    void UpdateVersionState();
    /// Writes the cached version file, which then hides the package's, or deletes it.
    void ChangeClientVersion(bool state);

    Ref<AS_Image> backImage;
    Ref<Transform> debugPanel;  ///< The console itself.
    Ref<InputFieldBase> scriptInput;
    Ref<TextGraphic> scriptOutput;
    std::vector<Ref<Toggle>> recordToggles;  ///< One for each slot of saved input.
    Ref<SceneObject> StatePanel;
    Ref<TextGraphic> StateOutput;
    Ref<SceneObject> DebugPanel;  ///< Holds the scripts' debug data.
    Ref<TextGraphic> DebugOutput;
    Ref<TextGraphic> remoteDebugID;
    Ref<TextGraphic> alphaTestState;
    Ref<TextGraphic> localVersionState;
    float updataInternal = 0.2f;  ///< Seconds between two statistics lines.
    int updateFrame = 3;          ///< Frames between two lines of debug data.

private:
    void OnCreate() override;
    void Start() override;
    void Update() override;

    void Show(bool shown);
    void ShowAlphaTestState();
    void LoadRecords();
    void SelectRecord(size_t slot);
    void WatchTouches();
    void WatchKeys();
    void SwitchInterfaceCamera();
    void UpdateStatistics();
    void UpdateDebugData();

    bool m_Allowed = false;  // The package's settings do not change while it runs.
    bool m_ShowDebug = false;
    bool m_ShowState = false;
    bool m_ShowDebugData = false;
    bool m_TouchLock = false;  // From an opening until every finger is lifted.
    std::optional<float> m_TouchTime;
    std::optional<int32_t> m_OldUIMask;  // Set while the interface is hidden.
    std::vector<std::string> m_RecordStrings;
    size_t m_SelectRecords = 0;
    int m_Frames = 0;
    float m_LastInterval = 0;
};

}  // namespace noxa
