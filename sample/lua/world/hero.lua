-- The player's figure, which keeps to the navigation mesh.

local Hero = {}
Hero.__index = Hero

local REACH = 2 -- How far from a point the ground is looked for.
local MOVING = Engine.Animator.StringToHash("moving")
local flatShadows = true
local heroes = {} -- The figures in the game, in the order in which they came.
local updating = false

local function OnGround(point)
    local hit = Engine.NavMesh.SamplePosition(point, REACH)
    return hit and hit.position
end

function Hero.New(object, start)
    local hero = setmetatable({
        transform = object.transform,
        walker = object:GetComponent("LiteNavMeshAngent"),
        animator = object:GetComponentInChildren("Animator"),
    }, Hero)
    hero.transform.position = OnGround(start) or start
    -- The model's own nodes come on the default layer; the whole figure stands on the figure's.
    object:SetLayerRecursively(object.layer)
    -- Each figure lays its flat shadow on the ground at its own feet, so it draws with a material of its own.
    local skin = object:GetComponentInChildren("SkinnedMeshRenderer")
    local shadow = object:GetComponent("UpdatePlaneShadowPosY")
    shadow._matList = {skin.material}
    shadow:SetMaterialPassEnable("PlanarShadow", flatShadows)
    -- Held by the figure itself: a proxy that only a weak table knew of would go with the next collection.
    hero.shadow = shadow
    heroes[#heroes + 1] = hero
    -- All figures move on in one late update: a listener and a read of the clock each would cost more than most
    -- figures' own work.
    if not updating then
        Frame.OnLateUpdate(Hero.UpdateAll)
        updating = true
    end
    return hero
end

local current = 0 -- The place of the figure that is being moved on.

local function MoveOnFrom(first, seconds)
    for i = first, #heroes do
        current = i
        heroes[i]:Update(seconds)
    end
end

--- Moves every figure on; one that fails is reported and does not hold up the others. A protected call for each
--- would cost more than what most of them do.
function Hero.UpdateAll()
    local seconds = Time.deltaTime
    local first = 1
    repeat
        local ok, problem = xpcall(MoveOnFrom, debug.traceback, first, seconds)
        if not ok then Util.LogError(problem) end
        first = current + 1
    until ok
end

--- Shows or hides the flat shadows of all figures, also of those still to come.
function Hero.SetShadows(on)
    flatShadows = on
    for _, hero in ipairs(heroes) do
        if Engine.IsAlive(hero.shadow) then hero.shadow:SetMaterialPassEnable("PlanarShadow", on) end
    end
end

--- Takes the figure out of the game; its object goes with its scene, or `destroy` takes it at once.
function Hero:Remove(destroy)
    for i = #heroes, 1, -1 do
        if heroes[i] == self then table.remove(heroes, i) end
    end
    if destroy and Engine.IsAlive(self.transform) then self.transform.sceneObject:Destroy() end
end

-- Only these move the figure's walker: it walks from a `WalkTo` until it says that it has stopped, and asking it
-- more often than that would cost a call into the host for each figure that stands in every frame.
function Hero:WalkTo(point)
    self.walker:SetTargetPoint(point)
    self.walking = true
end

--- Up on the stick is away from a camera that looks along `yaw`.
function Hero:Steer(stick, yaw)
    self.heading = stick.magnitude > 0.1 and Quaternion.Euler(0, yaw + math.deg(math.atan2(stick.x, stick.y)), 0) or nil
end

function Hero:Stop()
    self.heading = nil
    self.walker:ResetPath()
    self.walking = false
end

function Hero:Update(seconds)
    local walking = self.walking == true and self.walker.moving
    self.walking = walking
    -- The walker goes straight from corner to corner, through any hill between them.
    local moving = self.heading ~= nil or walking
    if moving then
        local transform = self.transform
        local goal = transform.position
        if self.heading then
            transform.rotation = Quaternion.Slerp(transform.rotation, self.heading, 15 * seconds)
            goal = goal + transform.forward * (self.walker.speed * seconds)
        end
        local ground = OnGround(goal)
        if ground then transform.position = ground end
    end
    -- Told every frame while it walks, since the animator forgets its parameters whenever the figure is switched off
    -- and then stands; told once when it stops.
    if moving or self.moving then self.animator:SetBool(MOVING, moving) end
    self.moving = moving
end

return Hero
