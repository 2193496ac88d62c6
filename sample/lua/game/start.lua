-- Where the game begins, once the scripts are ready and the scene "login" is up.

local Game = {}

function Game.Start()
    GP_Launcher.HideProgressUI()
    print("The game has started")
end

return Game
