-- The functions that the client calls by name.

function MainInit()
    print("Scripts booted, data in " .. Util.DataPath)
end

-- One frame after MainInit.
function InitGame()
    GameManager.luaInited = true
    GameManager.instance:SetInitialized()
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

function GameManager.OnLowMemory()
    ConfigManager.ClearConfigs()
    Util.ClearMemory()
end
