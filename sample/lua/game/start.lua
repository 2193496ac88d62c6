-- Where the game begins, once the scripts are ready and the scene "login" is up.

local Login = require "world/login"
local Meadow = require "world/meadow"
local Panels = require "ui/panels"
local Play = require "game/play"

local Game = {}

-- From the login screens into the meadow, and back on leaving it.
local function Welcome()
    Login.Start(function(role)
        Meadow.Enter(function()
            Play.Start(role, function() Meadow.Leave(Welcome) end)
        end, Login.LookOf(role))
    end)
end

-- The launch view, which the game manager has shown over the launcher's screen, stays up while the interface comes
-- in. The launcher's screen hears the same messages, so it goes last.
local function ShowLaunch(message, progress)
    LuaHelper.SendMessageCommand("ShowMessage", message)
    LuaHelper.SendMessageCommand("ChangeProgress", progress)
end

function Game.Start()
    ShowLaunch("Lighting the lanterns… ", 0.4)
    Panels.WhenReady(function()
        ShowLaunch("The valley awaits. ", 1)
        Frame.Run(function()
            Frame.Wait(1.5) -- Long enough to read a tip.
            LuaHelper.SendMessageCommand("ShowLaunchPanel", false)
            GP_Launcher.HideProgressUI()
            Welcome()
            print("The game has started")
        end)
    end)
end

return Game
