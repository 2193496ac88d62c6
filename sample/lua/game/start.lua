-- Where the game begins, once the scripts are ready and the scene "login" is up.

local Login = require "world/login"
local Meadow = require "world/meadow"
local Play = require "game/play"

local Game = {}

function Game.Start()
    Login.Start(function(role)
        Meadow.Enter(function() Play.Start(role) end)
    end)
    GP_Launcher.HideProgressUI()
    print("The game has started")
end

return Game
