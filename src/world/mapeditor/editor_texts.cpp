/*
 * Gives the editor's messages for their keys from a fixed table of Chinese texts. `Tr` searches it
 * from the top and falls back to the key itself, so a lookup always yields some text.
 */
#include "world/mapeditor/editor_texts.h"

namespace noxa {
namespace {

// Keys are compared letter for letter, so one must be spelled the same here and in the call that
// uses it. The numbers in braces follow the order of the caller's arguments: in
// "SameKeyInLoading", {0} is the path, {1} the line and {2} the key. Reordering a call's arguments
// means renumbering its text.
constexpr std::pair<std::string_view, std::string_view> kChinese[] = {
    {"OK", "确定"},
    {"Cancel", "取消"},
    {"Error", "错误"},
    {"Prompt", "提示"},
    {"Warning", "警告"},
    {"Exception", "异常"},
    {"StartEdit", "开始编辑"},
    {"EndEdit", "结束编辑"},
    {"Settings", "设置"},
    {"MapSelect", "选择地图"},
    {"SaveScenesWarning", "请先保存当前场景。"},
    {"NoLayerForEditMode", "缺少编辑模式所需的层。"},
    {"FailedLoadTemplate", "加载配置模板失败！\n文件路径：{0}异常信息：{1}"},
    {"FailedSaveTemplate", "保存配置模板失败！\n文件路径：{0}异常信息：{1}"},
    {"TemplateFolder", "模板目录"},
    {"MapBaseFolder", "地图配置目录"},
    {"NpcUnitFolder", "NPC单位配置目录"},
    {"NpcTypeFolder", "NPC类型配置目录"},
    {"FileNotExist", "文件不存在。"},
    {"MakesureFileExist", "请确认文件存在。"},
    {"MakesureFolderExist", "请确认目录存在。"},
    {"ConfigTemplateError", "配置模板有误。"},
    {"SaveDefaultTemplate", "保存默认模板"},
    {"TemplateInstruction", "模板说明"},
    {"TemplateInstructionInfo", "模板描述表格各列的名称、类型和主键。"},
    {"FailedLoadConfig", "加载文件失败！\tPath = {0}\tException = {1}"},
    {"FailedSaveConfig", "保存文件失败！\tPath = {0}\tException = {1}"},
    {"SameKeysInConfig", "配置中存在相同的主键。"},
    {"SameKeyInLoading", "解析配置异常, 主键冲突！\tPath = {0}\tLineNum = {1}\tKey = {2}"},
    {"ParseFieldException", "配置字段{0}转换失败，请核对配置和模板{1}中字段{2}类型是否一致! "},
    {"ConfigTemplateIndexOut", "配置模板的列号超出范围。"},
    {"ConfigTemplateIndexesError", "配置模板{0}中字段{1}的Indexes数量错误，请核对后重试!"},
    {"UnsupportConfigTemplateType", "配置模板{0}存在不支持的类型{1}!"},
    {"LoadingMapBaseConfigs", "正在加载地图配置"},
    {"LoadingNPCTypeConfigs", "正在加载NPC类型配置"},
    {"LoadingNPCUnitConfigs", "正在加载NPC单位配置"},
    {"EditingNPCProxy", "正在编辑NPC"},
    {"EditingNPCPatrol", "正在编辑巡逻路线"},
    {"ErrorInOperation", "操作出错。"},
    {"CanotFindNewNPCUnitID", "找不到可用的NPC单位ID。"},
    {"CanotFindCreateTemplate", "找不到创建模板。"},
    {"CanotSupportMultiEditPatrol", "不能同时编辑多条巡逻路线。"},
    {"ShowSelectingMapPanel", "显示地图列表"},
    {"HideSelectingMapPanel", "隐藏地图列表"},
};

}  // namespace

std::string ME_L10N::Tr(std::string_view key) {
    for (const auto& [name, text] : kChinese) {
        // Texts exist only for `Index` 0; with any other value each key comes back unchanged, even
        // one that is in the table.
        if (name == key && Index == 0) return std::string(text);
    }
    return std::string(key);
}

}  // namespace noxa
