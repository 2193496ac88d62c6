-- Hale's stall: three goods, each bought through the game server, which keeps the player's coins.

local Back = require "ui/back"
local Panels = require "ui/panels"
local Server = require "net/server"
local Strings = require "ui/strings"

local Shop = {}

local GOODS = {"Herb", "Bread", "Potion"}

local shown -- The opening of the panel, from when it is asked for until it is closed.
local coins -- The last count that the server told of; nil before the first purchase.

local function ShowCoins(window, note)
    local line = Strings.Get("Shop_Coins") .. ": " .. (coins and tostring(coins) or "?")
    window:Find("Coins"):GetComponent("SdfText").text = note and (line .. "   " .. note) or line
end

--- The server's answer to a purchase: `item` and the `coins` left, or `refused` with the reason.
local function OnBought(body)
    if body.coins then coins = body.coins end
    print(("Shop: %s %s, %s coins left"):format(body.refused and "refused" or "sold", body.item, tostring(coins)))
    if not (shown and shown.panel) then return end
    -- The server names goods by their ids; the player reads them in the panel's language.
    local note = body.refused and Strings.Get("Shop_Refused"):format(body.refused)
        or Strings.Get("Shop_Bought"):format(Strings.Get("Item_" .. body.item))
    ShowCoins(shown.panel.transform:Find("Window"), note)
end

function Shop.Open()
    if shown then return end
    Back.Opened(Shop.Close)
    Server.On(Server.Bought, OnBought)
    shown = Panels.Open("Shop", Panels.Windows, function(panel, behaviour)
        behaviour:AddClick("Window/Close", Shop.Close)
        for _, item in ipairs(GOODS) do
            behaviour:AddClick("Window/Items/" .. item .. "/Buy", function() Server.Send(Server.Buy, {item = item}) end)
        end
        ShowCoins(panel.transform:Find("Window"))
    end, function() shown = nil end)
end

function Shop.Close()
    Back.Closed(Shop.Close)
    if shown then Panels.Close(shown) end
    shown = nil
end

return Shop
