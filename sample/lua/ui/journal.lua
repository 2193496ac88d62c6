-- The quest that greets a new player.

local Back = require "ui/back"
local Panels = require "ui/panels"

local Journal = {}

HyperlinkManager = {}

-- A link's command is data from whoever wrote the text: it is looked at, never run.
function HyperlinkManager.OnLinkClick(command)
    print("Link followed: " .. command)
end

local shown -- The opening of the panel, from when it is asked for until it is closed.

function Journal.Open(onAccepted)
    if shown then return end
    Back.Opened(Journal.Close)
    shown = Panels.Open("Journal", Panels.Windows, function(panel, behaviour)
        behaviour:AddClick("Window/Accept", function()
            Journal.Close()
            if onAccepted then onAccepted() end
        end)
    end, function() shown = nil end)
end

function Journal.Close()
    Back.Closed(Journal.Close)
    if shown then Panels.Close(shown) end
    shown = nil
end

return Journal
