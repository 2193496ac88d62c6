-- Work that is spread over frames: functions that run in every frame, and routines that wait.
--
--     Frame.Run(function()
--         Frame.Until(function() return level.isLoaded end)
--         Frame.Wait(0.5)
--     end)

local Frame = {}

local updates, lateUpdates = {}, {}

local function Report(problem)
    Util.LogError(debug.traceback(tostring(problem), 2))
end

local function Add(listeners, action)
    local listener = {action = action}
    listeners[#listeners + 1] = listener
    return function() listener.action = nil end
end

-- One listener's error does not stop the others, and one that is added meanwhile waits for the next frame.
local function Fire(listeners, ...)
    for i = 1, #listeners do
        local action = listeners[i].action
        if action then xpcall(action, Report, ...) end
    end
    for i = #listeners, 1, -1 do
        if not listeners[i].action then table.remove(listeners, i) end
    end
end

-- Both return the function that takes the listener off again. An update listener gets the frame's seconds.
function Frame.OnUpdate(action) return Add(updates, action) end
function Frame.OnLateUpdate(action) return Add(lateUpdates, action) end

-- Runs `body` up to its first wait, and from then on once a frame. Returns the function that stops it.
function Frame.Run(body, ...)
    local routine = coroutine.create(body)
    local stop
    local function Resume(...)
        local ok, problem = coroutine.resume(routine, ...)
        if not ok then Util.LogError(debug.traceback(routine, tostring(problem))) end
        if coroutine.status(routine) == "dead" then stop() end
    end
    stop = Frame.OnUpdate(Resume)
    Resume(...)
    return stop
end

-- The waits of a routine. Without seconds, `Wait` lasts until the next frame.
function Frame.Wait(seconds)
    local left = seconds or 0
    repeat
        left = left - coroutine.yield()
    until left <= 0
end

function Frame.Until(condition)
    while not condition() do coroutine.yield() end
end

function Frame.Update(seconds) Fire(updates, seconds) end
function Frame.LateUpdate() Fire(lateUpdates) end

return Frame
