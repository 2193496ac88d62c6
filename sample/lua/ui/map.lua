-- The map of the meadow: its ground as seen from above, with a mark where the hero stands.

local Back = require "ui/back"
local Panels = require "ui/panels"

local Map = {}

local MEADOW_SIZE = 96 -- Metres along each side, from 0.

local shown -- The opening of the panel, from when it is asked for until it is closed.

--- `hero` is the hero's object, whose place the mark shows.
function Map.Open(hero)
    if shown then return end
    Back.Opened(Map.Close)
    shown = Panels.Open("Map", Panels.Windows, function(panel, behaviour)
        local ground = panel.transform:Find("Window/Ground")
        local side, place = ground.sizeDelta.x, hero.transform.position
        ground:Find("Hero").anchoredPosition =
            Vector2.New((place.x / MEADOW_SIZE - 0.5) * side, (place.z / MEADOW_SIZE - 0.5) * side)
        behaviour:AddClick("Window/Close", Map.Close)
    end, function() shown = nil end)
end

function Map.Close()
    Back.Closed(Map.Close)
    if shown then Panels.Close(shown) end
    shown = nil
end

return Map
