-- The phone's notch: the controls at the screen's sides keep clear of it, on whichever side it is as the phone turns.

local cjson = require "cjson"

local Notch = {}

--- The notch's width in pixels, as the phone's native side tells it; 0 without one.
function Notch.Pixels()
    if not NativeProxy or not MsgCMD then return 0 end -- Played without the phone's bridge.
    local ok, reply = pcall(cjson.decode, NativeProxy.Instance:GameToNative(MsgCMD.APP_GET_NOTCH_HEIGHT))
    return ok and type(reply) == "table" and tonumber(reply.Param0) or 0
end

--- Moves the elements that `fit` (a `ScreenNotchFit`) holds clear of the notch, in the units of `canvas`.
function Notch.Fit(fit, canvas)
    local scale = canvas.scaleFactor
    fit.NotchHeight = scale > 0 and Notch.Pixels() / scale or 0
end

return Notch
