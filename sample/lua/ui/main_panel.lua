-- What is always on the screen in the world: the buttons, the minimap and the flying chat.

local Panels = require "ui/panels"

local MainPanel = {}

local PIXELS_PER_METRE = 4
local CHAT_ROWS, CHAT_ROW_HEIGHT = 3, 36

local map, chat, shown, stopFollowing

--- `actions` holds what each button does, by its name.
function MainPanel.Open(hero, actions, onShown)
    shown = Panels.Open("Main", Panels.Hud, function(panel, behaviour)
        for name, action in pairs(actions) do behaviour:AddClick(name, action) end

        local parts = panel.transform
        local rows = parts:Find("Comments"):GetComponent("GridLayoutGroup")
        chat = BulletScreenDisplayer.Create(BulletScreenDisplayerInfo.New(
            parts, parts:Find("Comment").sceneObject, rows, CHAT_ROWS, CHAT_ROW_HEIGHT, "Frame"))

        map = parts:Find("Map"):GetComponent("TinyMapPosUpdater")
        map:SetPixelInfo(PIXELS_PER_METRE, PIXELS_PER_METRE)
        map:SetMyself(hero)
        MainPanel.Mark(hero):GetComponent("Image").color = Color.New(1, 1, 1, 1)
        stopFollowing = Frame.OnUpdate(function() map:SetFocus(hero.position.x, hero.position.z) end)
        onShown()
    end)
end

--- Returns the dot that stands for a figure on the minimap.
function MainPanel.Mark(figure)
    local dot = SceneObject.Instantiate(map.transform:Find("Dot").sceneObject, map.transform)
    dot:SetActive(true)
    map:Add(figure, dot.transform)
    return dot
end

function MainPanel.Close()
    if stopFollowing then stopFollowing() end
    if shown then Panels.Close(shown) end
    shown, map, chat, stopFollowing = nil, nil, nil, nil
end

function MainPanel.Say(text)
    if chat then chat:AddBulletEx(text) end
end

return MainPanel
