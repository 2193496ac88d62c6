-- The player's bag: a grid of slots. A tap describes an item, and a drag moves it to another slot.

local Back = require "ui/back"
local Panels = require "ui/panels"

local Inventory = {}

local LAYER = 1
local SLOT_COUNT = 30
local OUT_BACK = 27

local ABOUT = {
    Sword = "An old blade, but a sharp one.",
    Shield = "It bears the valley's crest.",
    Potion = "Closes wounds.",
    Elixir = "Clears the mind.",
    Gem = "It hums near the standing stones.",
    Coin = "Good in every market.",
    Bread = "Baked this morning.",
    Herb = "Grows on the meadow's north side.",
}

-- By slot, from 0.
Inventory.items = {
    [0] = {kind = "Sword"}, {kind = "Shield"}, {kind = "Potion", count = 5}, {kind = "Elixir", count = 2},
    {kind = "Gem"}, {kind = "Coin", count = 120}, {kind = "Bread", count = 3}, [8] = {kind = "Herb", count = 14},
}

local window, slots

local function ShowSlot(index)
    local item, icon = Inventory.items[index], slots:GetActiveItemByIndex(index):Find("Icon")
    icon.gameObject:SetActive(item ~= nil)
    if not item then return end
    icon:GetComponent("AS_Image").spriteId = "Item_" .. item.kind
    icon:Find("Count"):GetComponent("SdfText").text = tostring(item.count or "")
end

-- The tapped item turns in the corner, drawn from its model.
local function ShowPreview(kind)
    local preview = window:Find("Preview"):GetComponent("UIRenderTextureRenderer")
    LuaHelper.GetResManager():CreateSceneObject("prefabs/items", "Item_" .. kind, function(model)
        if not model then return end
        if not Engine.IsAlive(preview) then return model:Destroy() end
        local old = preview.model
        preview.model = model
        model:SetActive(true)
        if old then old:Destroy() end
    end)
end

local function OnTap(icon, _, index)
    local kind = Inventory.items[index].kind
    ShowPreview(kind)
    window:Find("Details"):GetComponent("SdfText").text = ("<color=#f2d28a>%s</color>\n%s"):format(kind, ABOUT[kind])
    TweenHelper.DoPunchScale(icon.transform, 1, 0.3, 0.25)
end

local function OnDragBegin(_, index)
    return "Item_" .. Inventory.items[index].kind
end

local function OnDragEnd(_, target, from)
    while target and target.parent ~= slots.transform do target = target.parent end
    if not target then return end
    local items, to = Inventory.items, target:GetSiblingIndex()
    items[from], items[to] = items[to], items[from]
    ShowSlot(from)
    ShowSlot(to)
end

local function SetUpSlot(slot, index)
    local icon = slot:Find("Icon")
    icon:GetComponent("UIMiniTouchComponent"):AddTouchMiniEventCallBack(EnTouchEventType.Click, OnTap, index)
    local drag = icon:GetComponent("UIDragComponent")
    drag:SetDragBeginCallback(OnDragBegin)
    drag:SetDragEndCallback(OnDragEnd)
    drag:SetDragCallBackParam(index)
    ShowSlot(index)
end

local function Show()
    window.parent.gameObject:SetActive(true)
    slots:SetActiveItemNumEx(SLOT_COUNT, SetUpSlot)
    TweenHelper.SetEase(TweenHelper.DoScale(window, 0.8, 1, 0.25), OUT_BACK)
end

local wanted, creating -- Whether the bag is to be seen, and whether its panel is still being made.

local function OnCreated(panel)
    creating = false
    window = panel.transform:Find("Window")
    slots = window:Find("View/Slots"):GetComponent("UIWidgetList")
    panel:GetComponent("LuaBehaviour"):AddClick("Window/Close", Inventory.Close)
    Panels.FitNotch(panel)
    if wanted then Show() else window.parent.gameObject:SetActive(false) end
end

function Inventory.Open()
    Back.Opened(Inventory.Close)
    wanted = true
    if window and Engine.IsAlive(window) then return Show() end
    if creating then return end
    creating = true
    LuaHelper.GetPanelManager():CreatePanel("Inventory", LAYER, true, OnCreated)
end

function Inventory.Close()
    Back.Closed(Inventory.Close)
    wanted = false
    if window and Engine.IsAlive(window) then window.parent.gameObject:SetActive(false) end
end

return Inventory
