-- The quest that greets a new player.

local Panels = require "ui/panels"

local Journal = {}

HyperlinkManager = {}

-- A link's command is data from whoever wrote the text: it is looked at, never run.
function HyperlinkManager.OnLinkClick(command)
    print("Link followed: " .. command)
end

function Journal.Open(onAccepted)
    Panels.Open("Journal", Panels.Windows, function(panel, behaviour)
        behaviour:AddClick("Window/Accept", function()
            Panels.Close(panel)
            if onAccepted then onAccepted() end
        end)
    end)
end

return Journal
