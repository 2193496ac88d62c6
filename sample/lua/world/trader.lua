-- Hale, who keeps a stall by the well. A tap on him opens his shop.
--
-- A figure is picked through its collider on the layer "Player" and its `ActorTag`: a tap whose ray meets only the
-- figure calls `MainCameraManager.OnPickActor` with the tag's numbers; one that meets the ground as well calls
-- `MainCameraManager.AddShowActorList` for each figure and then `MainCameraManager.DoShowActorListPanel`.

local NamePlates = require "ui/name_plates"
local Shop = require "ui/shop"

local Trader = {}

local TRADER = 2 -- The `_actorType` of the template "Trader".
local PLACE = Vector3.New(70.2, 2.25, 33.6) -- Beside the well.
local TURN = Vector3.New(0, 125, 0) -- Towards the way from the village.
local PLATE_HEIGHT = 2.1

local figure, plate
local visit -- A table for each stay in the meadow, so that a clone that comes after the player has left is dropped.
local listed -- The figures that the tap in progress met, by `_actorType`.

local function OnPicked(actorType)
    if actorType == TRADER then Shop.Open() end
end

-- The pickers are added to the table of the level's controls, which the level makes as it is entered.
local function ListenToPicks()
    local manager = MainCameraManager
    manager.OnPickActor = OnPicked
    manager.AddShowActorList = function(actorType)
        listed = listed or {}
        listed[actorType] = true
    end
    manager.DoShowActorListPanel = function()
        local met = listed or {}
        listed = nil
        if met[TRADER] then OnPicked(TRADER) end
    end
end

--- Puts Hale by the well, under his name plate. Call it once the plates are loaded.
function Trader.Place()
    ListenToPicks()
    if visit then return end -- Placed already.
    local this = {}
    visit = this
    LuaHelper.GetResManager():CreateSceneObject("actor/player", "Trader", function(object)
        if not object then return end
        if visit ~= this then return object:Destroy() end
        figure = object
        object.transform.position = PLACE
        object.transform.eulerAngles = TURN
        object:SetActive(true)
        plate = NamePlates.Add(object.transform, PLATE_HEIGHT, "Hale", "Coin")
    end)
end

function Trader.Remove()
    Shop.Close()
    if plate and Engine.IsAlive(plate) then plate:RemoveSelf() end
    if figure and Engine.IsAlive(figure) then figure:Destroy() end
    figure, plate, visit = nil, nil, nil
end

return Trader
