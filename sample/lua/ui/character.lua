-- The player's figure, which turns when it is dragged, and the choice of how finely the world is drawn.

local Back = require "ui/back"
local Panels = require "ui/panels"
local Quality = require "world/quality"

local Character = {}

local shown -- The opening of the panel, from when it is asked for until it is closed.

function Character.Open(name)
    if shown then return end
    Back.Opened(Character.Close)
    shown = Panels.Open("Character", Panels.Windows, function(panel, behaviour)
        local window = panel.transform:Find("Window")
        window:Find("Title"):GetComponent("SimpleSdfText").text = name
        window:Find("Figure"):GetComponent("UIModelView"):SetRenderModelByPath(
            "actor/player", "Figure", Vector3.New(0, -0.95, 0), Vector3.New(0, 160, 0), 0.88, nil)
        behaviour:AddClick("Window/Close", Character.Close)
        local choices = window:Find("Quality")
        local function Show()
            for index, level in ipairs(Quality.LEVELS) do
                local lit = index == Quality.Chosen() and 1 or 0.55
                choices:Find(level.name):GetComponent("AS_Image").color = Color.New(lit, lit, lit, 1)
            end
        end
        for index, level in ipairs(Quality.LEVELS) do
            behaviour:AddClick("Window/Quality/" .. level.name, function()
                Quality.Choose(index)
                Show()
            end)
        end
        Show()
    end, function() shown = nil end)
end

function Character.Close()
    Back.Closed(Character.Close)
    if shown then Panels.Close(shown) end
    shown = nil
end

return Character
