-- The quest that greets a new player.

local Panels = require "ui/panels"

local Journal = {}

HyperlinkManager = {}

-- A link's command is data from whoever wrote the text: it is looked at, never run.
function HyperlinkManager.OnLinkClick(command)
    print("Link followed: " .. command)
end

local shown

function Journal.Open(onAccepted)
    if shown then return end
    shown = true
    Panels.Open("Journal", Panels.Windows, function(panel, behaviour)
        shown = panel
        behaviour:AddClick("Window/Accept", function()
            Journal.Close()
            if onAccepted then onAccepted() end
        end)
    end, function() shown = nil end)
end

function Journal.Close()
    if shown and shown ~= true then
        Panels.Close(shown)
        shown = nil
    end
end

return Journal
