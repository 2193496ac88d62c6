#pragma once

#include "engine/core/log.h"
#include "engine/os/java/java.h"
#include "engine/scene/scene_object.h"
#include "framework/lua/lua_script_mgr.h"

namespace noxa {

class Animator;
class GridLayoutGroup;
class NavMeshAgent;
class SimpleGameConfig;
class Sprite;
class Text;

/// The library of the scripts, and of game code. Failures are thrown unless a comment says otherwise. Only the hashes
/// and the compression may be used off the main thread. What only scripts can call is described in the source files.
class Util {
public:
    /// The app's Java class that lets the player pick a picture.
    static constexpr const char* kFileReadPlugin = "com.base.FileReadPlugin";

    static void Describe(TypeBuilder<Util>& type);

    // Calls into Lua (util_lua.cpp). A missing function and a script's error are logged, and give none.

    /// Calls "module.func", with every "(Clone)" left out so that a copied object's name still names its table.
    template <class... Args>
    static LuaResults CallMethod(std::string_view module, std::string_view func, Args&&... args) {
        return CallMethodWith(module, func, std::array<Value, sizeof...(Args)>{ToValue(std::forward<Args>(args))...});
    }
    static LuaResults CallMethodWith(std::string_view module, std::string_view func, Varargs args);
    /// Calls a global or dotted name as it stands.
    template <class... Args>
    static LuaResults CallMethodFullName(std::string_view fullName, Args&&... args) {
        return LuaScriptMgr::Instance().CallLuaFunction(
            fullName, std::array<Value, sizeof...(Args)>{ToValue(std::forward<Args>(args))...});
    }
    template <class... Args>
    static LuaResults CallMethodCacheFunc(std::string_view fullName, Args&&... args) {
        return CallMethodFullName(fullName, std::forward<Args>(args)...);
    }
    /// Gives the text's first result; none for an empty text.
    static LuaResults DoString(std::string_view str);
    static void ReDoFile(std::string_view fileName);
    /// A file that lies with the scripts; one that is missing is logged and reads as empty.
    static std::string GetFileBuffer(std::string_view relativePath);
    static std::string GetRuntimeLuaPath();
    static std::string GetRuntimeDownloadPath();
    /// From now on the Lua function of that name gets the text of each exception that is logged.
    static void RegisterLogCallBack(std::string callBackFuncName);
    static void NoxaLogCallBack(const std::string& message, const std::string& stackTrace, LogType logType);

    // Texts and numbers (util_text.cpp).

    template <class... Parts>
    static std::string StringConcat(const Parts&... parts) {
        std::string text;
        (text.append(parts), ...);
        return text;
    }
    /// Of a number or a text. Ties round to the even side.
    static int Int(const Value& value);
    static int64_t Long(const Value& value);
    /// Rounded to two decimals.
    static float Float(const Value& value);
    /// What follows the last "_".
    static std::string Uid(std::string_view text);
    /// Milliseconds since 1970.
    static int64_t GetTime();
    /// Base64.
    static std::string Encode(std::string_view text);
    static std::string Decode(std::string_view text);
    /// Not empty, and only characters that Unicode calls numbers.
    static bool IsNumeric(std::string_view text);
    /// Nothing but the digits 0 to 9.
    static bool IsNumber(std::string_view text);
    /// The smallest that is not below the value, up to 2^30.
    static int IntToPowerOfTwo(int value);
    /// Escaped for an address, and then all in upper case.
    static std::string PCURLEncode(std::string_view text);

    static void Log(std::string_view text) { noxa::Log::Info(text); }
    static void LogWarning(std::string_view text) { noxa::Log::Warning(text); }
    static void LogError(std::string_view text) { noxa::Log::Error(text); }

    // Hashes and compression (util_coding.cpp). The container is that of `GP_LZMACoder`.

    static std::string md5(std::string_view text);
    static std::string md5file(const std::string& file);
    /// A text's characters count as one byte each if they all fit one, and by their UTF-8 bytes otherwise.
    static uint64_t CRC32(std::string_view text);
    static uint64_t CRC32(ByteSpan bytes);
    /// Equal for paths that differ in case, in the kind of slash, or in slashes and spaces at their ends.
    static uint64_t RelativePathToHash(std::string_view path);
    static uint64_t FullPathToHash(std::string_view path, std::string_view root);
    static Bytes LzmaCompressData(ByteSpan rawBuffer);
    static void LzmaCompressDataToFile(ByteSpan rawBuffer, const std::string& filePath);
    static void LzmaCompressFileToFile(const std::string& inFile, const std::string& outFile);
    /// These throw `DecodeLimitError` rather than decode more than `GP_Coder::ScriptDecodeLimit()`.
    static Bytes LzmaDecompressData(ByteSpan buffer);
    static void LzmaDecompressDataToFile(ByteSpan buffer, const std::string& outFile);
    static void LzmaDecompressFileToFile(const std::string& inFile, const std::string& outFile);
    /// An archive whose one entry, `zipName`, is the file `srcPath`.
    static void ZipFile(const std::string& zipPath, const std::string& srcPath, const std::string& zipName);

    // Folders (util_paths.cpp).

    /// The game's data folder; on a phone, the one that the updater writes to.
    static std::string DataPath();
    static std::string GetRelativePath();
    static std::string GetWWWRelativePath();
    /// The installed package.
    static std::string AppContentPath();
    /// The folder "Assets" of a project that is being edited, which is the working folder.
    static std::string ProjectAssetPath();
    /// The file of a script's name: "System.Main" gives "system/main.lua".
    static std::string LuaPath(std::string_view name);
    /// A list of folders that the scripts keep; nothing searches it.
    static void AddLuaPath(std::string folder);
    static void RemoveLuaPath(const std::string& folder);
    static const std::vector<std::string>& LuaPaths();
    /// In an editor, -2 while the folder of the bindings is empty; 0 otherwise.
    static int CheckRuntimeFile();

    // Files, preferences and settings (util_files.cpp).

    /// Empty for a missing file.
    static std::string GetFileText(const std::string& path);
    static void SetFileText(const std::string& path, std::string_view content);
    static std::string GetFileName(std::string_view path);
    /// In the folder and all below it; none if there is no such folder.
    static std::optional<std::vector<std::string>> SearchFilesInDir(const std::string& folder,
                                                                    std::string_view pattern);
    /// Deletes the file, or makes its folder.
    static void MakeSureCanSaveToPath(const std::string& path);
    /// The path follows the persistent data folder's directly, so it starts with "/".
    static void WriteUserDataFile(std::string_view path, std::string_view data);
    static std::optional<std::string> ReadUserDataFile(std::string_view path);
    static void DeleteUserDataFile(std::string_view path);
    /// The preference key of the present user for a key.
    static std::string GetKey(std::string_view key);
    /// Preferences of no user, under the key `extra` + `key`. A change is saved at once.
    static bool SetAppPersistData(const std::string& key, std::string_view value, const std::string& extra);
    static std::optional<std::string> GetAppPersistData(const std::string& key, const std::string& extra);
    static void DeleteAppPersistData(const std::string& key, const std::string& extra);
    /// "config.ini" in the data folder.
    static const std::shared_ptr<SimpleGameConfig>& SystemConfig();
    static std::string GetSystemConfig(std::string_view key);
    static void SetSystemConfig(std::string_view key, std::string_view value);
    /// Returns at once; the callback later gets whether it worked, and the path.
    static void DownloadFile(std::string url, std::string savePath, Function callback);

    // The device, memory and reports (util_device.cpp; the phone's Java side in util_java.cpp).

    static JavaRef GetAndroidActivity();
    static JavaRef GetAndroidAppContext();
    /// Saves the sprite's whole texture among the device's pictures, or else in the data folder, and returns its path.
    static std::string SaveSpriteToAlbum(const Sprite& sprite, const std::string& fileName);
    static bool isApplePlatform();
    static bool CheckEnvironment() { return true; }
    static void ClearLuaMemory();
    static void ClearResources();
    /// Returns how deep it went: 2 on every hundredth call, 1 on every tenth, else 0.
    static int ClearCSMemory();
    static void ClearMemory();
    /// Sends an analytics record to the app's native layer. A failure is dropped.
    static void ReportSdkData(const std::string& methodName, const std::string& jsonStr,
                              std::string_view className = {});
    static void ReportFatalError(const std::string& title, const std::string& content);
    static void StartRemoteDebug(const std::string& host, const std::string& id);

    // Scene objects (util_scene.cpp).

    /// By a name or an "a/b" path from the object, and from its parent.
    static SceneObject* Child(const SceneObject& object, std::string_view subnode);
    static SceneObject* Peer(const SceneObject& object, std::string_view subnode);
    /// The children go at the end of the frame.
    static void ClearChild(const Ref<Transform>& transform);
    /// Depth first, starting with the root itself.
    static Transform* FindChildRecursive(const Ref<Transform>& root, std::string_view name);
    static std::string GetTransPath(const Ref<Transform>& transform);
    /// Active, and not parked far above the screen.
    static bool GetUIObjectActive(const Ref<SceneObject>& object);
    /// Both go through inactive objects too; the second changes only those with a component of that class.
    static void SetAllLayer(SceneObject& object, int layer);
    static void SetAllLayerByType(const Ref<SceneObject>& object, int layer, std::string_view filterType);
    /// An estimate, character by character, of the room that `str` takes in lines of at most `max_x` (0: any width).
    static Vector2 CalculateTextSize(Text& text, std::string_view str, int max_x);
    /// Throws the object up and lets it fall for so long; `curve` holds the a, b and c of its height a t² + b t + c.
    static void SimulateGravity(SceneObject& object, float lifeTime, std::optional<Vector3> curve = {});
    static void StopSimulateGravity(SceneObject& object);
    /// Whether the agent's path, `maxDistance` ahead, is on an area of `layerMask`, and has ended there or not as
    /// `needReachable` says.
    static bool IsOnSpecialNavMeshLayer(const Ref<NavMeshAgent>& agent, int areaMask, float maxDistance, int layerMask,
                                        bool needReachable);
    static Vector3 GetTouchPosition();

    /// Replaces the object's components of that type with a new one.
    template <class T>
    static T* Add(SceneObject* object) {
        if (!object) return nullptr;
        for (T* old : object->GetComponents<T>()) old->Destroy();
        return &object->AddComponent<T>();
    }
    template <class T>
    static T* Add(Transform* transform) {
        return Add<T>(transform ? &transform->Owner() : nullptr);
    }
    /// The component of a descendant.
    template <class T>
    static T* Get(const SceneObject* object, std::string_view subnode) {
        const SceneObject* child = object ? Child(*object, subnode) : nullptr;
        return child ? child->GetComponent<T>() : nullptr;
    }
    template <class T>
    static T* Get(const Component* component, std::string_view subnode) {
        return Get<T>(component ? &component->Owner() : nullptr, subnode);
    }

    /// An object counts as hidden from half this height on.
    static inline int _hidePosY = 10000;
    static inline std::optional<std::string> _luaLogCallBackFunc;
    /// The text that that function was last given.
    static inline std::optional<std::string> _logInfo;

private:
    static void DescribeLuaCalls(TypeBuilder<Util>& type);
    static void DescribeText(TypeBuilder<Util>& type);
    static void DescribeCoding(TypeBuilder<Util>& type);
    static void DescribePaths(TypeBuilder<Util>& type);
    static void DescribeFiles(TypeBuilder<Util>& type);
    static void DescribeDevice(TypeBuilder<Util>& type);
    static void DescribeJava(TypeBuilder<Util>& type);
    static void DescribeScene(TypeBuilder<Util>& type);
};

}  // namespace noxa
