#include "platform/devtools/debug_manager.h"

#include "engine/core/time.h"
#include "engine/gfx/cameras/camera.h"
#include "engine/gfx/device/screen.h"
#include "engine/gui/controls/input_field.h"
#include "engine/gui/controls/toggle.h"
#include "engine/gui/text/text_graphic.h"
#include "engine/input/input.h"
#include "engine/os/environment.h"
#include "engine/os/files.h"
#include "engine/os/preferences.h"
#include "engine/os/system_random.h"
#include "engine/os/this_process.h"
#include "framework/app_const.h"
#include "framework/lua/lua_script_mgr.h"
#include "launcher/launcher.h"
#include "platform/devtools/console_line.h"
#include "platform/devtools/developer_tools.h"
#include "platform/devtools/remote_debuger.h"
#include "resources/base/patcher_util.h"
#include "ui/sprites/as_image.h"

namespace noxa {

namespace {

constexpr int kFramesBetweenTouchChecks = 4;
constexpr int64_t kMebibyte = 1 << 20;
constexpr size_t kRoomIdRandomBytes = 8;

struct LatestConsole {
    Ref<DebugManager> console;
};

std::string RecordKey(size_t slot) {
    return Format("debug_record_{0}", slot);
}

void Write(const Ref<TextGraphic>& label, std::string words) {
    if (label) label->SetText(std::move(words));
}

Value RunLua(std::string_view script) {
    return LuaScriptMgr::Instance().DoString(script, "LuaScriptManager");
}

std::string Clock(int64_t seconds) {
    return Format("{0:D2}:{1:D2}:{2:D2}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

bool FingerInEachCorner() {
    const Vector2 screen(Screen::Width(), Screen::Height());
    const auto touched = [&](Vector2 corner) {
        const Rect area = Rect::MinMax(screen * corner * 0.75f, screen * (corner * 0.75f + 0.25f));
        return std::ranges::any_of(Input::Touches(), [&](const Touch& touch) { return area.Contains(touch.position); });
    };
    return Input::TouchCount() == 4 && touched({0, 0}) && touched({1, 0}) && touched({0, 1}) && touched({1, 1});
}

/// The time tells a developer which room is whose, and the random part keeps everyone else out of it.
std::string NewRoomId() {
    return Format("KD_{0}_{1}", FormatDate(std::chrono::system_clock::now(), "HH:mm:ss"),
                  ToHex(SystemRandomBytes(kRoomIdRandomBytes)));
}

void FlipLayer(std::string_view name) {
    if (Camera* camera = Camera::Main()) camera->cullingMask.value ^= LayerMask::Of({name}).value;
}

}  // namespace

void DebugManager::Describe(TypeBuilder<DebugManager>& type) {
    using Self = DebugManager;
    constexpr MemberFlags flags = Stored | Scripted;
    type.StaticProperty("Instance", &Instance, Scripted)
        .Field("backImage", &Self::backImage, flags)
        .Field("debugPanel", &Self::debugPanel, flags)
        .Field("scriptInput", &Self::scriptInput, flags)
        .Field("scriptOutput", &Self::scriptOutput, flags)
        .Field("recordToggles", &Self::recordToggles, flags)
        .Field("StatePanel", &Self::StatePanel, flags)
        .Field("StateOutput", &Self::StateOutput, flags)
        .Field("DebugPanel", &Self::DebugPanel, flags)
        .Field("DebugOutput", &Self::DebugOutput, flags)
        .Field("remoteDebugID", &Self::remoteDebugID, flags)
        .Field("alphaTestState", &Self::alphaTestState, flags)
        .Field("localVersionState", &Self::localVersionState, flags)
        .Field("updataInternal", &Self::updataInternal, flags)
        .Field("updateFrame", &Self::updateFrame, flags)
        .Method("OpenMasterTools", &Self::OpenMasterTools, Scripted)
        .Method("TurnDebugPanelState", &Self::TurnDebugPanelState, Scripted)
        .Method("ShowDebugPanel", &Self::ShowDebugPanel, Scripted)
        .Method("DoLuaScrpt", &Self::DoLuaScrpt, Scripted)
        .Method("ClearOutPut", &Self::ClearOutPut, Scripted)
        .Method("ChangeState", &Self::ChangeState, Scripted)
        .Method(
            "BackLauncher", [](Self&) {}, Scripted)
        .Method("ChangeDebugState", &Self::ChangeDebugState, Scripted)
        .Method("StartRemoteDebug", &Self::StartRemoteDebug, Scripted)
        .Method("RemoteDebug_DoLuaScript", &Self::RemoteDebug_DoLuaScript, Scripted)
        .Method("ChangeAlphaTestState", &Self::ChangeAlphaTestState, Scripted)
        .Method("UpdateVersionState", &Self::UpdateVersionState, Scripted)
        .Method("ChangeClientVersion", &Self::ChangeClientVersion, Scripted);
}

DebugManager::DebugManager() {
    Service<LatestConsole>().console = this;
}

DebugManager* DebugManager::Instance() {
    return Service<LatestConsole>().console.Get();
}

void DebugManager::OnCreate() {
    m_Allowed = DeveloperToolsAllowed();
}

void DebugManager::Start() {
    if (!m_Allowed) return Show(false);
    ShowAlphaTestState();
    UpdateVersionState();
    LoadRecords();
}

void DebugManager::Update() {
    if (!m_Allowed) return;
    if (!AppConst::GlassesFree3D) Environment::Get().IsMobile() ? WatchTouches() : WatchKeys();
    if (m_ShowState) UpdateStatistics();
    if (m_ShowDebugData) UpdateDebugData();
}

void DebugManager::Show(bool shown) {
    if (shown && !m_Allowed) return Log::Error("The console stays closed: this package does not allow developer tools");
    m_ShowDebug = shown;
    if (backImage) backImage->SetEnabled(shown);
    if (debugPanel) debugPanel->Owner().SetActive(shown);
}

void DebugManager::LoadRecords() {
    for (size_t slot = 0; slot < recordToggles.size(); ++slot) {
        m_RecordStrings.push_back(Preferences::GetString(RecordKey(slot)));
        if (!recordToggles[slot]) continue;
        recordToggles[slot]->onValueChanged.Connect(this, [this, slot](bool on) {
            if (on) SelectRecord(slot);
        });
    }
    if (recordToggles.empty()) return;
    if (scriptInput) scriptInput->SetText(m_RecordStrings[0]);
    if (recordToggles[0]) recordToggles[0]->SetIsOn(true);
}

void DebugManager::SelectRecord(size_t slot) {
    if (!scriptInput) return;
    m_RecordStrings[std::exchange(m_SelectRecords, slot)] = scriptInput->GetText();
    scriptInput->SetText(m_RecordStrings[slot]);
}

void DebugManager::WatchTouches() {
    if (Time::FrameCount() % kFramesBetweenTouchChecks != 0) return;
    if (Input::TouchCount() == 0) {
        m_TouchLock = false;
        m_TouchTime.reset();
    }
    if (m_TouchLock || !FingerInEachCorner()) return;
    if (!m_TouchTime) m_TouchTime = Time::RealTime();
    if (Time::RealTime() - *m_TouchTime <= 1) return;
    m_TouchLock = true;
    m_TouchTime.reset();
    TurnDebugPanelState();
}

void DebugManager::WatchKeys() {
    if (Input::GetKeyUp(KeyCode::Home)) return TurnDebugPanelState();
    if (Input::GetKeyUp(KeyCode::F5)) return void(RunLua("require(\"mobdebug\").start()"));
    if (Input::GetKeyUp(KeyCode::F1)) return OpenMasterTools();
    if (Input::GetKeyUp(KeyCode::F2)) return SwitchInterfaceCamera();
    if (Input::GetKeyUp(KeyCode::F3)) return FlipLayer("HUD");
    if (Input::GetKeyUp(KeyCode::F4)) return FlipLayer("Player");
    if (Input::GetKeyUp(KeyCode::F6)) return FlipLayer("Default");
}

void DebugManager::SwitchInterfaceCamera() {
    const SceneObject* holder = SceneObject::Find("UICamera");
    Camera* camera = holder ? holder->GetComponent<Camera>() : nullptr;
    if (!camera) return;
    if (m_OldUIMask) {
        camera->cullingMask = *std::exchange(m_OldUIMask, std::nullopt);
    } else {
        m_OldUIMask = std::exchange(camera->cullingMask.value, 0);
    }
}

void DebugManager::OpenMasterTools() {
    RunLua("TogglePanel('MasterTool')");
}

void DebugManager::DoLuaScrpt() {
    if (!LuaScriptMgr::Instance().Inited()) return Write(scriptOutput, "LuaManager尚未初始化！");
    const std::string line = scriptInput ? scriptInput->GetText() : "";
    Preferences::SetString(RecordKey(m_SelectRecords), line);
    Preferences::Save();
    if (line.empty()) return;

    const std::string now = Clock(TruncateToInt(Time::RealTime()));
    const Stopwatch watch;
    const ConsoleResult result = RunConsoleScript(ExpandConsoleLine(line));
    constexpr int64_t kTicksPerSecond = 10'000'000;
    const auto ticks = static_cast<int64_t>(watch.Seconds() * kTicksPerSecond);
    Write(scriptOutput,
          Format("<color={0}>{1}>>    RunTime>>{2}.{3:D7}     Result>>\n{4}</color>", result.failed ? "red" : "white",
                 now, Clock(ticks / kTicksPerSecond), ticks % kTicksPerSecond, result.text));
}

void DebugManager::ClearOutPut() {
    Write(scriptOutput, "");
}

void DebugManager::ChangeState() {
    m_ShowState = !m_ShowState;
    if (StatePanel) StatePanel->SetActive(m_ShowState);
}

void DebugManager::UpdateStatistics() {
    ++m_Frames;
    const float now = Time::RealTime();
    if (now <= m_LastInterval + updataInternal) return;
    const float fps = static_cast<float>(std::exchange(m_Frames, 0)) / (now - std::exchange(m_LastInterval, now));

    // The script heap has no spare room to tell apart, so its size is what it uses.
    const int luaHeap = LuaScriptMgr::Instance().GetMemoryCount() / 1024;
    const int64_t reserved = this_process::HeapBytesReserved();
    Write(StateOutput,
          Format("FPS:{0:000.0}\tLua:{1:000.00}MB|{1:000.00}MB    Reserved:{2:000.00}MB|{3:000.00}MB    ", fps, luaHeap,
                 reserved / kMebibyte, (reserved - this_process::HeapBytesInUse()) / kMebibyte));
}

void DebugManager::ChangeDebugState() {
    m_ShowDebugData = !m_ShowDebugData;
    if (DebugPanel) DebugPanel->SetActive(m_ShowDebugData);
    Write(DebugOutput, "None");
}

void DebugManager::UpdateDebugData() {
    if (Time::FrameCount() % std::max(updateFrame, 1) != 0) return;
    const Value data = RunLua(" return _Debug_GetData()");
    Write(DebugOutput, data.IsNil() ? "None" : data.ToString());
}

void DebugManager::StartRemoteDebug(bool publicNetwork, std::optional<std::string> id) {
    if (!id) id = NewRoomId();
    Write(remoteDebugID, "RemoteID: " + *id);
    NoxaRemoteDebuger::Start(NoxaRemoteDebuger::RelayHost(publicNetwork), NoxaRemoteDebuger::kWebSocketPath,
                             NoxaRemoteDebuger::kUploadPath, *id,
                             [](const std::string& script) { return RunConsoleScript(script).text; });
}

std::string DebugManager::RemoteDebug_DoLuaScript(const std::string& script) {
    return RunConsoleScript(script).text;
}

void DebugManager::ChangeAlphaTestState() {
    GP_Prefs::SetAlphaTest(!GP_Prefs::AlphaTest());
    ShowAlphaTestState();
}

void DebugManager::ShowAlphaTestState() {
    Write(alphaTestState, GP_Prefs::AlphaTest() ? "AlphaTest: true" : "AlphaTest: false");
}

void DebugManager::UpdateVersionState() {
    Write(localVersionState,
          Format("Version状态：{0}", FileExists(GP_Util::Cache().VersionFilePath) ? "true" : "false"));
}

void DebugManager::ChangeClientVersion(bool state) {
    const std::string& path = GP_Util::Cache().VersionFilePath;
    if (!state) {
        std::filesystem::remove(path);
    } else if (const auto* launcher = SceneObject::FindAny<GP_Launcher>(); launcher && launcher->ClientVersion()) {
        launcher->ClientVersion()->SaveToFile(path, /*autoCreateDirectory=*/true);
    }
    UpdateVersionState();
}

}  // namespace noxa
