-- The interface's layers, and the opening and closing of the panels on them.

local Notch = require "ui/notch"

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

local function Report(problem)
    Util.LogError(debug.traceback(tostring(problem), 2))
end

--- Moves what a panel keeps clear of the notch (its `ScreenNotchFit`, if it has one).
function Panels.FitNotch(panel)
    local fit = panel:GetComponent("ScreenNotchFit")
    if fit then Notch.Fit(fit, panel:GetComponent("LuaBehaviour").canvas) end
end

--- Takes down a panel, or the opening that `Panels.Open` returned; an opening that has not shown yet never shows.
function Panels.Close(panel)
    if type(panel) == "table" then
        if not panel.panel then
            panel.closed = true
            return
        end
        panel = panel.panel
    end
    panel:GetComponent("LuaBehaviour").canvas.sceneObject:Destroy()
end

-- `fill` gets the panel and its behaviour just before it shows. Should it fail, the error is logged, the panel is
-- taken down again and `onFailed` runs, so that whatever opens the panel can open it once more. Returns the opening,
-- whose `panel` is set once it shows, and which `Panels.Close` takes down also while it still opens.
function Panels.Open(name, layer, fill, onFailed)
    if ready == nil then Prepare() end
    local opening = {}
    Frame.Run(function()
        Frame.Until(function() return ready end)
        if opening.closed then return end
        LuaHelper.GetPanelManager():CreatePanel(name, layer, true, function(panel)
            if opening.closed then return Panels.Close(panel) end
            local styles = panel:GetComponentsInChildren("TextStyleNew", true)
            for i = 0, styles.Count - 1 do styles[i]:UpdateText() end
            if fill and not xpcall(fill, Report, panel, panel:GetComponent("LuaBehaviour")) then
                Panels.Close(panel)
                if onFailed then onFailed() end
                return
            end
            Panels.FitNotch(panel)
            opening.panel = panel
            panel:SetActive(true)
        end)
    end)
    return opening
end

return Panels
