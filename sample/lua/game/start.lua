-- Where the game begins, once the scripts are ready and the scene "login" is up.

local Login = require "world/login"
local Meadow = require "world/meadow"
local Play = require "game/play"

local Game = {}

-- From the login screens into the meadow, and back on leaving it.
local function Welcome()
    Login.Start(function(role)
        Meadow.Enter(function()
            Play.Start(role, function() Meadow.Leave(Welcome) end)
        end)
    end)
end

function Game.Start()
    Welcome()
    GP_Launcher.HideProgressUI()
    print("The game has started")
end

return Game
