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

-- Each thing read off the engine is a call through the binding, which costs far more than the arithmetic here: the
-- camera's matrices are read once a frame, and each plate reads its node's place and its layout's size, and no more.

-- The rows of a matrix that a point is multiplied by, as plain numbers.
local function Rows(matrix, ...)
    local columns = {matrix.column0, matrix.column1, matrix.column2, matrix.column3}
    local rows = {}
    for _, axis in ipairs({...}) do
        rows[#rows + 1] = {columns[1][axis], columns[2][axis], columns[3][axis], columns[4][axis]}
    end
    return rows
end

local function Apply(row, x, y, z) return row[1] * x + row[2] * y + row[3] * z + row[4] end

-- The camera's view of the frame: where a point of the world lands on the screen, in pixels from its corner, and its
-- depth along the camera's view.
local function ViewOf(camera)
    local toCamera = camera.worldToCameraMatrix
    local clip = Rows(camera.projectionMatrix * toCamera, "x", "y", "w")
    return {x = clip[1], y = clip[2], w = clip[3], depth = Rows(toCamera, "z")[1],
            width = camera.pixelWidth, height = camera.pixelHeight}
end

local function OnScreen(view, x, y, z)
    local w = Apply(view.w, x, y, z)
    if w == 0 then return view.width / 2, view.height / 2, -Apply(view.depth, x, y, z) end
    return (Apply(view.x, x, y, z) / w * 0.5 + 0.5) * view.width, (Apply(view.y, x, y, z) / w * 0.5 + 0.5) * view.height,
        -Apply(view.depth, x, y, z)
end

-- The plate's rectangle on the screen when it stands over its node: the layout's column grows up from that point.
-- `unit` is the pixels per unit of the layout, which the plate keeps at every depth. The box is the place's own table,
-- filled anew each frame.
local function Box(view, unit, plate, place)
    local node = place.node.position
    local atX, atY, depth = OnScreen(view, node.x, node.y + place.height, node.z)
    if depth <= 0 then return nil end -- Behind the camera.
    local size = place.layout.bounds.extents
    local halfWidth, halfHeight = size.x, size.y
    if halfWidth <= 0 then return nil end -- Not laid out yet.
    place.plate, place.depth, place.unit = plate, depth, unit
    place.left, place.right = atX - halfWidth * unit, atX + halfWidth * unit
    place.bottom, place.top = atY, atY + (2 * halfHeight + GAP) * unit
    place.start = atY
    return place
end

local function Lower(a, b)
    if a.bottom ~= b.bottom then return a.bottom < b.bottom end
    return a.depth < b.depth
end

-- Lifts each plate, from the lowest up, above any of those placed below it that it would cover. A plate only rises,
-- so only those placed below it that share some of its columns can ever be in its way.
local function Spread(boxes)
    table.sort(boxes, Lower)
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
    local view = ViewOf(camera)
    local eye = camera.transform
    local up, ahead = eye.up, eye.position + eye.forward
    local upX, upY, upZ = up.x, up.y, up.z
    -- The same for every plate, since a plate grows with its depth as the view shrinks with it.
    local aheadX, aheadY, aheadZ = ahead.x, ahead.y, ahead.z
    local _, low = OnScreen(view, aheadX, aheadY, aheadZ)
    local _, high = OnScreen(view, aheadX + upX * SCALE, aheadY + upY * SCALE, aheadZ + upZ * SCALE)
    local unit = high - low
    local boxes = {}
    for plate, place in pairs(plates) do
        if not Alive(plate) or not Alive(place.node) then
            plates[plate] = nil
        else
            boxes[#boxes + 1] = Box(view, unit, plate, place)
        end
    end
    Spread(boxes)
    for _, box in ipairs(boxes) do
        -- From pixels back to the world, at the plate's depth.
        local lift = (box.bottom - box.start) / box.unit * SCALE * box.depth
        -- Most plates stand where `Add` put them: only those lifted, or let down just now, are placed anew.
        if lift ~= 0 or box.lifted then
            box.plate:SetBindInfo(box.node, Vector3.New(upX * lift, box.height + upY * lift, upZ * lift))
            box.lifted = lift ~= 0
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
