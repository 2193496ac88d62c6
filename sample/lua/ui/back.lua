-- The phone's back button (Escape on a desktop): it closes the panel opened last, and with none open asks before the
-- game is left.

local Panels = require "ui/panels"

local Back = {}

local closers = {} -- Of the open panels, the last opened last.

--- `close` is what the button does while this panel is the last one open.
function Back.Opened(close)
    Back.Closed(close)
    table.insert(closers, close)
end

function Back.Closed(close)
    for i = #closers, 1, -1 do
        if closers[i] == close then table.remove(closers, i) end
    end
end

local asking -- The opening of the question's panel, from when it is asked for until it is closed.

local function StopAsking()
    Back.Closed(StopAsking)
    if asking then Panels.Close(asking) end
    asking = nil
end

local function AskBeforeLeaving()
    if asking then return end
    Back.Opened(StopAsking)
    asking = Panels.Open("Leave", Panels.Dialogs, function(panel, behaviour)
        behaviour:AddClick("Window/Stay", StopAsking)
        behaviour:AddClick("Window/Leave", function()
            print("The player leaves the game")
            GameManager.QuitApplication()
        end)
    end)
end

function GameManager.OnEscape()
    local close = closers[#closers]
    if close then
        Back.Closed(close)
        close()
    else
        AskBeforeLeaving()
    end
end

return Back
