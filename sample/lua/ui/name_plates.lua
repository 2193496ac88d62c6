-- Names, with an icon and a health bar, that float above figures in the world.
--
-- Plates keep one size on the screen, so two figures that stand close, or one behind the other, would put their names
-- over each other. Once a frame the plates are laid out on the screen: from the lowest up, a plate that would cover one
-- below it is lifted above that one, along the camera's up, and it sinks back when the figures part.

local Frame = require "system/frame"

local NamePlates = {}

local ACTORS, NAME_PLATE = 0, 0
-- The plate's world size per unit of its layout, per unit of the camera's depth; and the room between lifted plates, in
-- units of the layout.
local SCALE, GAP = 0.0016, 4

local hud
local plates = {} -- The plates shown, each with {node, height}.
local stopLayout

local function Alive(object) return object ~= nil and Engine.IsAlive(object) end

-- The plate's rectangle on the screen when it stands over its node: the layout's column grows up from that point.
-- `unit` is the pixels per unit of the layout, which the plate keeps at every depth.
local function Box(camera, unit, plate, place)
    local anchor = place.node.position + Vector3.New(0, place.height, 0)
    local at = camera:WorldToScreenPoint(anchor)
    if at.z <= 0 then return nil end -- Behind the camera.
    local size = place.layout.bounds.extents
    if size.x <= 0 then return nil end -- Not laid out yet.
    return {plate = plate, place = place, anchor = anchor, depth = at.z, unit = unit,
            left = at.x - size.x * unit, right = at.x + size.x * unit,
            bottom = at.y, top = at.y + (2 * size.y + GAP) * unit}
end

-- Lifts each plate, from the lowest up, above any of those placed below it that it would cover. A plate only rises,
-- so only those placed below it that share some of its columns can ever be in its way.
local function Spread(boxes)
    table.sort(boxes, function(a, b)
        if a.bottom ~= b.bottom then return a.bottom < b.bottom end
        return a.depth < b.depth
    end)
    local inTheWay = {}
    for i, box in ipairs(boxes) do
        local count = 0
        for j = 1, i - 1 do
            local below = boxes[j]
            if box.left < below.right and below.left < box.right then
                count = count + 1
                inTheWay[count] = below
            end
        end
        local moved = true
        while moved do
            moved = false
            for k = 1, count do
                local below = inTheWay[k]
                if box.bottom < below.top and below.bottom < box.top then
                    box.top, box.bottom = box.top + below.top - box.bottom, below.top
                    moved = true
                end
            end
        end
    end
end

local function Layout()
    -- The plates' layer goes with the level; the next level's plates load another.
    if not Alive(hud) then return end
    local camera = hud.GameCamera
    if not Alive(camera) then return end
    local eye = camera.transform
    local up = eye.up
    -- The same for every plate, since a plate grows with its depth as the view shrinks with it.
    local ahead = eye.position + eye.forward
    local unit = camera:WorldToScreenPoint(ahead + up * SCALE).y - camera:WorldToScreenPoint(ahead).y
    local boxes = {}
    for plate, place in pairs(plates) do
        if not Alive(plate) or not Alive(place.node) then
            plates[plate] = nil
        else
            local box = Box(camera, unit, plate, place)
            if box then
                box.start = box.bottom
                boxes[#boxes + 1] = box
            end
        end
    end
    Spread(boxes)
    for _, box in ipairs(boxes) do
        -- From pixels back to the world, at the plate's depth.
        local lift = (box.bottom - box.start) / box.unit * SCALE * box.depth
        local place = box.place
        -- Most plates stand where `Add` put them: only those lifted, or let down just now, are placed anew.
        if lift ~= 0 or place.lifted then
            box.plate:SetBindInfo(place.node, Vector3.New(0, place.height, 0) + up * lift)
            place.lifted = lift ~= 0
        end
    end
end

--- Calls `onReady` once plates can be added. They face `camera`.
function NamePlates.Load(camera, onReady)
    LuaHelper.GetResManager():CreateSceneObject("hud/plates", "Hud", function(object)
        object:SetActive(true)
        hud = object:GetComponent("HudController")
        hud.GameCamera = camera
        if not stopLayout then stopLayout = Frame.OnLateUpdate(Layout) end
        onReady()
    end)
end

--- Returns the plate; its `RemoveSelf` takes it away.
function NamePlates.Add(node, height, name, icon)
    local plate
    hud:CreateStruct(ACTORS, NAME_PLATE, function(_, _, marker) plate = marker end)
    plate:SetBindScale(SCALE)
    plate:SetBindInfo(node, Vector3.New(0, height, 0))
    plate.transform:Find("Row/Name"):GetComponent("HudTextMesh").text = name
    plate.transform:Find("Row/Icon"):GetComponent("HudImageMesh").imageId = "Item_" .. icon .. "@uires/item"
    NamePlates.SetHealth(plate, 1)
    plates[plate] = {node = node, height = height, layout = plate:GetComponent("HudLayout")}
    return plate
end

function NamePlates.SetHealth(plate, share)
    plate.transform:Find("Health"):GetComponent("HudImageMesh").percent = share
end

return NamePlates
