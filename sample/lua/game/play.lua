-- Life in the meadow: the interface, the hero's skill, and the figures that the game server tells of.

local Character = require "ui/character"
local Hero = require "world/hero"
local Inventory = require "ui/inventory"
local Journal = require "ui/journal"
local MainPanel = require "ui/main_panel"
local Map = require "ui/map"
local Meadow = require "world/meadow"
local NamePlates = require "ui/name_plates"
local Quality = require "world/quality"
local Server = require "net/server"
local Trader = require "world/trader"

local Play = {}

local PLATE_HEIGHT = 2.1
local REPORT_SECONDS = 0.2
local LANTERN_CHAT = "I will light the lantern! &1 <color=#7fe0a8><href=Join(lantern)>Come along</href>"

local others = {} -- By name.
local origin      -- The server counts positions from where players enter.
local stopReports
local playing -- A table for each stay in the meadow, from `Play.Start` to `Play.Stop`.

local function CastNova()
    LuaHelper.GetResManager():CreateSceneObject("effect/skills", "Nova", function(nova)
        nova.transform.position = Meadow.hero.transform.position + Vector3.New(0, 0.2, 0)
        nova:SetActive(true)
        nova:Destroy(2)
        -- The air shivers outwards from the hero, and the light turns cold for a moment.
        local look = SceneObject.Find("Weather"):GetComponent("PostProcessController")
        look:PlayRipple(0.8, true)
        look:PlayColorMask(0.15, 0.5, 0.9, Color.New(0.55, 0.9, 1, 0.35), true)
    end)
end

local VILLAGERS = {"Villager", "Miller"} -- Their looks; a name always wears the same.

local function Appear(name, other)
    local look = VILLAGERS[#name % #VILLAGERS + 1]
    LuaHelper.GetResManager():CreateSceneObject("actor/player", look, function(object)
        if others[name] ~= other then return object:Destroy() end -- The player has left meanwhile.
        object.transform.position = other.goal
        object:SetActive(true)
        other.figure = Hero.New(object, other.goal)
        NamePlates.Add(object.transform, PLATE_HEIGHT, name, "Herb")
        MainPanel.Mark(object.transform)
        print(name .. " appears")
    end)
end

local function OnActors(actors)
    for _, actor in ipairs(actors) do
        local goal = origin + Vector3.New(actor.x, 0, actor.z)
        local other = others[actor.name]
        if not other then
            others[actor.name] = {goal = goal}
            Appear(actor.name, others[actor.name])
        elseif other.figure then
            other.figure:WalkTo(goal)
        end
    end
end

local function GoOnline(name)
    -- A deployment that has a game server names it in its settings; without one the meadow is played alone.
    local port = AppConst.SocketPort
    if port == 0 then return end
    Server.On(Server.Welcome, function(body) MainPanel.Say(body.text) end)
    Server.On(Server.Chat, function(body) MainPanel.Say(body.name .. ": " .. body.text) end)
    Server.On(Server.Actors, OnActors)
    Server.Connect(AppConst.SocketAddress ~= "" and AppConst.SocketAddress or "127.0.0.1", port, name)
    stopReports = Frame.Run(function()
        while true do
            local place = Meadow.hero.transform.position - origin
            Server.Send(Server.Move, {x = place.x, z = place.z})
            Frame.Wait(REPORT_SECONDS)
        end
    end)
end

--- Call it once the meadow has been entered. `onLeave` is what the button "Leave" does after `Play.Stop`.
function Play.Start(role, onLeave)
    local hero = Meadow.hero.transform
    origin = hero.position
    Quality.Choose(Quality.Chosen())
    local actions = {
        Nova = CastNova,
        Bag = Inventory.Open,
        Hero = function() Character.Open(role.name) end,
        MapButton = function() Map.Open(Meadow.hero) end,
        Journal = function()
            Journal.Open(function() Server.Send(Server.Chat, {text = LANTERN_CHAT}) end)
        end,
        Leave = function()
            Play.Stop()
            onLeave()
        end,
    }
    -- The panel and the plates load while the player may already be leaving: what comes after that is dropped.
    local this = {}
    playing = this
    MainPanel.Open(hero, actions, function()
        if playing ~= this then return end
        NamePlates.Load(Meadow.rig._mainCamera, function()
            if playing ~= this then return end
            NamePlates.Add(hero, PLATE_HEIGHT, role.name, "Sword")
            Trader.Place()
            GoOnline(role.name)
        end)
    end)
end

--- Goes offline, and takes the interface and the other figures away.
function Play.Stop()
    playing = nil
    if stopReports then stopReports() end
    stopReports = nil
    Server.Disconnect()
    Trader.Remove()
    for _, other in pairs(others) do
        if other.figure then other.figure:Remove(true) end
    end
    others = {}
    Inventory.Close()
    Character.Close()
    Journal.Close()
    Map.Close()
    MainPanel.Close()
end

return Play
