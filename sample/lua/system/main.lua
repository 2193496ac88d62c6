-- The functions that the client calls by name.

function MainInit()
    print("Scripts booted, data in " .. Util.DataPath)
end

-- One frame after MainInit.
function InitGame()
    GameManager.luaInited = true
    GameManager.instance:SetInitialized()
    -- The phone's notices, such as its back button's, go to the bridge's object, which comes with its first use.
    local _ = NativeProxy.Instance
    require("ui/back")
    require("game/start").Start()
    require("game/news").Print()
end

function MainUpdate(seconds, unscaledSeconds)
    Frame.Update(seconds)
end

function MainFixedUpdate(physicsTime)
end

function MainLateUpdate()
    Frame.LateUpdate()
end

function GameManager.OnApplicationFocus(hasFocus)
end

function GameManager.OnApplicationPause(isPaused)
end

function GameManager.OnApplicationQuit()
    print("Goodbye")
end

local function LetGoOfCaches()
    ConfigManager.ClearConfigs()
    Util.ClearMemory()
end

GameManager.OnLowMemory = LetGoOfCaches

-- The phone's own warning, through the native bridge.
function GameManager.OnMemoryWarning()
    print("Memory runs short: the data tables and unused assets go")
    LetGoOfCaches()
end
