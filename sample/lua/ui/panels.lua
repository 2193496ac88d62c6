-- The interface's layers, and the opening and closing of the panels on them.

local Panels = {Hud = 0, Windows = 1, Dialogs = 2}

local ready

-- Brings in "UIRoot", "UICamera" and the text styles, which then outlive every scene.
local function Prepare()
    ready = false
    LuaHelper.GetResManager():CreateSceneObject("ui/common", "Interface", function(interface)
        interface:KeepAcrossScenes()
        interface:SetActive(true)
        TextStyleManager.Instance():LoadTextStyleInfos("ui/common", "TextStyles")
        Frame.Run(function()
            Frame.Until(function() return TextStyleManager.GetTextStyleInfo(1).id == 1 end)
            ready = true
        end)
    end)
end

local function Report(problem)
    Util.LogError(debug.traceback(tostring(problem), 2))
end

function Panels.Close(panel)
    panel:GetComponent("LuaBehaviour").canvas.sceneObject:Destroy()
end

-- `fill` gets the panel and its behaviour just before it shows. Should it fail, the error is logged, the panel is
-- taken down again and `onFailed` runs, so that whatever opens the panel can open it once more.
function Panels.Open(name, layer, fill, onFailed)
    if ready == nil then Prepare() end
    Frame.Run(function()
        Frame.Until(function() return ready end)
        LuaHelper.GetPanelManager():CreatePanel(name, layer, true, function(panel)
            local styles = panel:GetComponentsInChildren("TextStyleNew", true)
            for i = 0, styles.Count - 1 do styles[i]:UpdateText() end
            if fill and not xpcall(fill, Report, panel, panel:GetComponent("LuaBehaviour")) then
                Panels.Close(panel)
                if onFailed then onFailed() end
                return
            end
            panel:SetActive(true)
        end)
    end)
end

return Panels
