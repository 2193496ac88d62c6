-- The login scene's three screens: the account, creating a role, and choosing one. Roles are kept for this run only.

local Login = {}

local PROFESSIONS = {
    [11] = {name = "Ranger", look = "Hero", motto = "The ranger knows every path in the valley."},
    [21] = {name = "Warden", look = "Warden", motto = "The warden stands where others run."},
    [31] = {name = "Scout", look = "Scout", motto = "The scout is gone before you look."},
}
local NAMES = {"Wren", "Alder", "Tansy", "Rowan", "Sorrel"}

--- The player's template that a role's profession wears.
function Login.LookOf(role)
    return PROFESSIONS[role.profession].look
end

--- Shows the account screen. `onEnter` gets the role, {name, profession}, with which the player enters the game.
function Login.Start(onEnter)
    local flow = LoginManager_Lunvar.GetCurrInstance()
    local screens = flow.transform:Find("Screens")
    local role

    local function Find(path) return screens:Find(path).gameObject end
    local function SetLabel(path, text) Find(path .. "/Label"):GetComponent("Text").text = text end
    local function OnClick(path, label, action)
        SetLabel(path, label)
        Find(path):GetComponent("Button").onClick:AddListener(action)
    end
    local function OnChosen(path, action)
        Find(path .. "/Mark"):GetComponent("Image").enabled = true
        Find(path):GetComponent("Toggle").onValueChanged:AddListener(function(isOn)
            if isOn then action(flow, Find(path)) end
        end)
    end

    local function ShowCreation()
        flow:StartCreateRole()
        local parts = flow.createPanel.transform
        for i = 0, parts.childCount - 1 do parts:GetChild(i).gameObject:SetActive(true) end
        flow:OnCreateRolePrepared()
    end

    LoginManager = {
        ReqVerifyLogin = ShowCreation,
        RandomName = function() flow:SetCreateName(NAMES[math.random(#NAMES)]) end,
        ShowNoNameError = function() SetLabel("Caption", "Your hero needs a name.") end,
        ReqCreateRole = function(profession, name)
            role = {name = name, profession = profession}
            SetLabel("Roles/1", name .. ", " .. PROFESSIONS[profession].name)
            SetLabel("Caption", "The meadow awaits you.")
            flow:StartSelRole()
            flow:OnSelRolePrepared()
        end,
        ReqEnterGame = function()
            flow.selRolePanel:SetActive(false)
            onEnter(role)
        end,
    }
    function TriggerScript(profession) SetLabel("Caption", PROFESSIONS[profession].motto) end

    OnClick("Account/LogIn", "Log in", function() flow:OnClickLoginButton(Find("Account/InputField/Label")) end)
    OnClick("Create/Dice", "Another name", function() flow:OnClickCreatePanel_RandomName(nil) end)
    OnClick("Create/Confirm", "Create", function() flow:OnClickCreatePanel_Create(nil) end)
    OnClick("Roles/NewRole", "New role", ShowCreation)
    OnClick("Roles/Play", "Enter the game", function() flow:OnClickSelRolePanel_LoginGame(nil) end)
    OnChosen("Roles/1", flow.OnClickSelRolePanel_Role)
    for code, profession in pairs(PROFESSIONS) do
        SetLabel("Create/" .. code, profession.name)
        OnChosen("Create/" .. code, flow.OnClickCreatePanel_Pro)
    end

    SetLabel("Caption", "Welcome to Noxa. Who goes there?")
    Find("Account/InputField"):GetComponent("InputField").text = "Traveller"
    flow:StartLogin()
end

return Login
