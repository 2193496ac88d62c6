-- Names, with an icon and a health bar, that float above figures in the world.

local NamePlates = {}

local ACTORS, NAME_PLATE = 0, 0

local hud

--- Calls `onReady` once plates can be added. They face `camera`.
function NamePlates.Load(camera, onReady)
    LuaHelper.GetResManager():CreateSceneObject("hud/plates", "Hud", function(object)
        object:SetActive(true)
        hud = object:GetComponent("HudController")
        hud.GameCamera = camera
        onReady()
    end)
end

--- Returns the plate; its `RemoveSelf` takes it away.
function NamePlates.Add(node, height, name, icon)
    local plate
    hud:CreateStruct(ACTORS, NAME_PLATE, function(_, _, marker) plate = marker end)
    plate:SetBindInfo(node, Vector3.New(0, height, 0))
    plate.transform:Find("Row/Name"):GetComponent("HudTextMesh").text = name
    plate.transform:Find("Row/Icon"):GetComponent("HudImageMesh").imageId = "Item_" .. icon .. "@uires/item"
    NamePlates.SetHealth(plate, 1)
    return plate
end

function NamePlates.SetHealth(plate, share)
    plate.transform:Find("Health"):GetComponent("HudImageMesh").percent = share
end

return NamePlates
