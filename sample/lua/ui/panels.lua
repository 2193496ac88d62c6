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

--- Calls `action` once the interface and its text styles are in.
function Panels.WhenReady(action)
    if ready == nil then Prepare() end
    Frame.Run(function()
        Frame.Until(function() return ready end)
        action()
    end)
end

-- `fill` gets the panel and its behaviour just before it shows.
function Panels.Open(name, layer, fill)
    if ready == nil then Prepare() end
    Frame.Run(function()
        Frame.Until(function() return ready end)
        LuaHelper.GetPanelManager():CreatePanel(name, layer, true, function(panel)
            local styles = panel:GetComponentsInChildren("TextStyleNew", true)
            for i = 0, styles.Count - 1 do styles[i]:UpdateText() end
            if fill then fill(panel, panel:GetComponent("LuaBehaviour")) end
            panel:SetActive(true)
        end)
    end)
end

function Panels.Close(panel)
    panel:GetComponent("LuaBehaviour").canvas.sceneObject:Destroy()
end

return Panels
