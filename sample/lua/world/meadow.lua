-- The outdoor level: it streams in around the hero, who walks by joystick or to where the ground is tapped.
local Hero = require "world/hero"
local Notch = require "ui/notch"

local Meadow = {}

local START = Vector3.New(48, 2, 38)
Meadow.lanterns = 4

-- Waits for an active clone of one of the player's templates.
local function Spawn(name, bundle)
    local clone
    LuaHelper.GetResManager():CreateSceneObject(bundle or "actor/player", name,
        function(object) clone = object or false end)
    Frame.Until(function() return clone ~= nil end)
    assert(clone, "There is no template " .. name):SetActive(true)
    return clone
end

-- The stick's throw and the place to which it goes back, for the canvas's scale and the notch.
local STICK_THROW, STICK_REST_X = 60, 6

-- While the level is being entered or left there is no hero to steer, or only one that has been removed: the stick and
-- taps on the world do nothing.
local function IgnoreControls()
    local nothing = function() end
    JoyStickPanel = {OnMoveStart = nothing, OnMove = nothing, OnMoveEnd = nothing}
    MainCameraManager = {
        OnPickNavMesh = nothing, OnCameraDistanceScale = nothing, OnFocusDistanceChanged = nothing,
        OnPickActor = nothing, AddShowActorList = nothing, DoShowActorListPanel = nothing,
    }
end

local function ListenToControls(hero, rig, stick)
    JoyStickPanel = {
        OnMoveStart = function()
            -- The stick goes back where it stands now, clear of the notch: it is released before it is told.
            local canvas, area = stick:GetComponent("Canvas"), stick.transform:Find("Stick")
            local joystick = area:GetComponent("VirtualJoystick")
            joystick.customSpacing_X = STICK_REST_X + area.anchoredPosition.x * canvas.scaleFactor * 100 / Engine.Screen.width
            joystick.radius = STICK_THROW * area.lossyScale.x
            hero:Stop()
        end,
        OnMove = function(stick) hero:Steer(stick, rig.transform.eulerAngles.y) end,
        OnMoveEnd = function() hero:Stop() end,
    }
    MainCameraManager = {
        OnPickNavMesh = function(point) hero:WalkTo(point) end,
        OnCameraDistanceScale = function(change)
            rig:SetDistanceScale(math.min(math.max(rig:GetDistanceScale() + change, 0.4), 2))
        end,
        OnFocusDistanceChanged = function() end,
        DoShowActorListPanel = function() end,
    }
    SoundManager = SoundManager or {}
    SoundManager.GetFinalSoundVolume = SoundManager.GetFinalSoundVolume or function() return 0.4 end
end

--- Lends the level's point lights to the first `count` lanterns; the others only glow.
function Meadow.LightLanterns(count)
    Meadow.lanterns = count
    local lights, lanterns = NoxaPointLightManager.Instance, SceneObject.Find("Lanterns")
    if not lights or not lanterns then return end
    lights:SetAllPointLightingDisable(lanterns)
    lights:SetMaxActorLightNum(count)
    lights:SetAllPointLightingEnable(lanterns)
end

--- Switches the sun's shadows and the figures' flat ones.
function Meadow.SetShadows(on)
    local sun = SceneObject.Find("Directional light")
    if sun then sun:GetComponent("Light").shadows = on and Engine.LightShadows.Soft or Engine.LightShadows.None end
    Hero.SetShadows(on)
end

--- Loads the level. `onReady` is called once the scenery is up and the player has control. The hero wears `look`,
--- one of the player's templates ("Hero" when none is given).
function Meadow.Enter(onReady, look)
    Frame.Run(function()
        IgnoreControls()
        -- Until the ground around the hero is in, the player sees a picture of the valley and not a half-built world.
        local cover = Spawn("LoadingCover", "ui/common")
        cover:KeepAcrossScenes()
        local levels = LuaHelper.GetLevelLoadManager()
        DS_SceneManager.IsCameraReady = false
        -- While it is on, bundles that nobody holds any more close at once rather than some time later.
        GP_Launcher.IsLoadingLevel = true
        levels:LoadLevelAsync("meadow")
        Frame.Until(function() return levels:GetLevelInfo("meadow").isLoaded end)
        GP_Launcher.IsLoadingLevel = false

        Meadow.LightLanterns(Meadow.lanterns)
        Meadow.rig = Meadow.rig or Spawn("CameraRig"):GetComponent("MainCameraController")
        Meadow.hero = Spawn(look or "Hero")
        local hero = Hero.New(Meadow.hero, START)
        Meadow.figure = hero
        Meadow.rig:SetFocusTarget(Meadow.hero.transform)
        -- A cottage between the camera and the hero fades while it is in the way.
        Meadow.rig._mainCamera:GetComponent("CameraOcclusionTrans"):SetPlayerTrans(Meadow.hero.transform)

        local streamer = SceneObject.Find("Streamer"):GetComponent("DS_SceneManager")
        DS_SceneManager.AutoUnloadInstances = true
        DS_SceneManager.ViewCamera = Meadow.rig._mainCamera
        DS_SceneManager.IsCameraReady = true
        Frame.Until(function() return not streamer.IsLoading end)
        cover:Destroy()

        -- The stick is drawn by the interface's camera, where there is one, behind every panel, so that an open
        -- panel's blurred back covers it as it covers the world.
        local stick, interface = Spawn("JoyStickPanel"):GetComponent("Canvas"), SceneObject.Find("UICamera")
        if interface then
            stick.worldCamera = interface:GetComponent("Camera")
            stick.sortingLayerName = "UI"
            stick.renderMode = Engine.RenderMode.ScreenSpaceCamera
            stick.planeDistance = stick.worldCamera.farClipPlane
        end
        Notch.Fit(stick:GetComponent("ScreenNotchFit"), stick)
        ListenToControls(hero, Meadow.rig, stick.sceneObject)
        print("Entered the meadow")
        if onReady then onReady() end
    end)
end

--- Goes back to the login scene, which takes the level and all in it away. `onLeft` is called once it is up.
function Meadow.Leave(onLeft)
    Frame.Run(function()
        IgnoreControls()
        Meadow.figure:Remove()
        DS_SceneManager.IsCameraReady = false
        local levels = LuaHelper.GetLevelLoadManager()
        GP_Launcher.IsLoadingLevel = true
        levels:LoadLevelAsync("login")
        Frame.Until(function() return levels:GetLevelInfo("login").isLoaded end)
        levels:CloseLevelAsync("meadow")
        -- What the level made for itself, such as the colliders' meshes, has nobody left to hold it.
        Util.ClearMemory()
        Frame.Wait() -- The loader's next step closes what the level held.
        GP_Launcher.IsLoadingLevel = false
        Meadow.hero, Meadow.figure = nil, nil -- The camera rig outlives scenes, and serves the next visit.
        print("Left the meadow")
        onLeft()
    end)
end

return Meadow
