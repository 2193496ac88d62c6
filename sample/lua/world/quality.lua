-- The player's choice of how much the world draws: fewer lights, plainer shaders, smaller textures, no shadows and a
-- coarser picture as it goes down.
local Meadow = require "world/meadow"

local Quality = {}

-- In the order of the levels of the package's quality settings; `tier` is the shader tier.
Quality.LEVELS = {
    {name = "Low", tier = 1, lanterns = 0, scale = 0.6, shadows = false, flare = false, mirror = false},
    {name = "Middle", tier = 2, lanterns = 2, scale = 0.8, shadows = true, flare = true, mirror = false},
    {name = "High", tier = 3, lanterns = 4, scale = 1, shadows = true, flare = true, mirror = true},
}

local chosen = #Quality.LEVELS
local shadersReady = false

function Quality.Chosen()
    return chosen
end

--- Applies the level `index` of `Quality.LEVELS`; the meadow calls it again once it is entered.
function Quality.Choose(index)
    local level = assert(Quality.LEVELS[index], "There is no quality level " .. tostring(index))
    chosen = index
    if not shadersReady then
        ShaderManager.Instance:Init()
        shadersReady = true
    end
    RenderQuality.QualityLevel = index - 1
    RenderQuality.ScreenResolution = level.scale
    RenderQuality.RenderLensFlare = level.flare
    RenderQuality.RenderReflection = level.mirror
    RenderQuality.ShadowQuality = level.shadows and 0 or 1
    ShaderManager.Instance:ChangeAllQuality(level.tier)
    Meadow.SetShadows(level.shadows)
    Meadow.LightLanterns(level.lanterns)
    print("Quality: " .. level.name)
end

return Quality
